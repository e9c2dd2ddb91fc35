// The ids of the front end's resources, each named once: the controls of every dialog template
// and the numbers of the string table. The templates in resources/dialogs, the string table and
// the code that finds a control or loads a string all use these names, so a number changes in
// one place and a control or string cannot be looked up under a number that nothing defines.
//
// A control's id is also the number of its hint (kHintFirst + id) and, for a picture button,
// of its pictures (1000 + id normal, 3000 + id pressed, 5000 + id focused): ids that share a
// meaning across dialogs (OK, Cancel, Help, the view button, exit) share their number.
#pragma once

namespace dravlin::resources {
inline namespace ids {

// Buttons that every dialog uses alike, with the stock OK, Cancel and Help faces.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdHelp = 998;

// "DLG_MAIN", the main dialog.
inline constexpr int kIdAddSources = 257;
inline constexpr int kIdChooseDestination = 258;
inline constexpr int kIdExit = 259;
inline constexpr int kIdRun = 260;
inline constexpr int kIdAbout = 263;
inline constexpr int kIdRemoveSources = 264;
inline constexpr int kIdSources = 1001;
inline constexpr int kIdDestination = 1002;
inline constexpr int kIdLeftMargin = 1003;
inline constexpr int kIdLineLength = 1004;
inline constexpr int kIdAnsi = 1005;
inline constexpr int kIdOem = 1006;
inline constexpr int kIdGenerateMessage = 1007;
inline constexpr int kIdGenerateHeader = 1008;
inline constexpr int kIdMaximumHeader = 1009;
inline constexpr int kIdMessageMap = 1010;
inline constexpr int kIdDatabaseExport = 1011;
inline constexpr int kIdIntoSingleFile = 1012;
inline constexpr int kIdIntoMultipleFiles = 1013;
inline constexpr int kIdSameNames = 1014;
inline constexpr int kIdOtherExtension = 1015;
inline constexpr int kIdSingleFileName = 1016;
inline constexpr int kIdHintLine = 1017;
inline constexpr int kIdExtension = 1018;
inline constexpr int kIdAppend = 1019;
inline constexpr int kIdLineWrap = 1020;
inline constexpr int kIdCabinetSelector = 1021;
inline constexpr int kIdClassicSelector = 1022;

// "DLG_STATUS", the status dialog of a run.
inline constexpr int kStatusList = 1001;
inline constexpr int kStatusProcessed = 1002;
inline constexpr int kStatusTotal = 1003;
inline constexpr int kStatusErrors = 1004;

// "DLG_BROWSER", the classic file selector.
inline constexpr int kBrowserView = 265;
inline constexpr int kBrowserPath = 1001;
inline constexpr int kBrowserDirectories = 1002;
inline constexpr int kBrowserFiles = 1003;
inline constexpr int kBrowserDrives = 1004;
inline constexpr int kBrowserTypeGroup = 1005;
inline constexpr int kBrowserFileType = 1006;
inline constexpr int kBrowserFilesGroup = 1007;
inline constexpr int kBrowserDrivesGroup = 1008;

// "DLG_CABINET", the cabinet inspector.
inline constexpr int kInspectorView = kBrowserView;
inline constexpr int kInspectorFolders = 1001;
inline constexpr int kInspectorMessages = 1002;
inline constexpr int kInspectorOwner = 1003;
inline constexpr int kInspectorDate = 1004;
inline constexpr int kInspectorType = 1005;

// "DLG_VIEWER", the file viewer.
inline constexpr int kViewerExit = kIdExit;
inline constexpr int kViewerParameters = 266;
inline constexpr int kViewerText = 1001;
inline constexpr int kViewerOnTop = 1002;

// "DLG_PARAM_VIEWER", the viewer's parameters: the main dialog's ids for the controls of the same
// meaning.
inline constexpr int kParamViewerLineLength = kIdLineLength;
inline constexpr int kParamViewerFixedFont = 1005;
inline constexpr int kParamViewerVariableFont = 1006;
inline constexpr int kParamViewerMessage = kIdGenerateMessage;
inline constexpr int kParamViewerHeader = kIdGenerateHeader;
inline constexpr int kParamViewerMaxHeader = kIdMaximumHeader;
inline constexpr int kParamViewerMessageMap = kIdMessageMap;
inline constexpr int kParamViewerWrap = kIdLineWrap;

// "DLG_ABOUT", the about box: the two credit pictures.
inline constexpr int kAboutEngineFlag = 261;
inline constexpr int kAboutInterfaceFlag = 262;

// The string table.
inline constexpr int kProgramCaption = 1001;
inline constexpr int kMsgSourcesMissing = 1002;
inline constexpr int kMsgDestinationMissing = 1003;
inline constexpr int kAttentionTitle = 1004;  // the title of every message box
inline constexpr int kMsgNotEnoughMemory = 1005;
inline constexpr int kMsgNoSourceFile = 1006;
inline constexpr int kMsgDestinationNotFound = 1007;
inline constexpr int kMsgBadLineLength = 1008;
inline constexpr int kMsgBadMargin = 1009;
inline constexpr int kMsgRemoveInvalidSources = 1010;  // question: Yes/No/Cancel
inline constexpr int kMsgExportNameMissing = 1011;
inline constexpr int kMsgExtensionMissing = 1012;  // question: Yes/No
inline constexpr int kMsgAbortQuestion = 1013;     // question: Yes/No
inline constexpr int kDestinationSelectorCaption = 1014;
inline constexpr int kSourceSelectorCaption = 1015;
inline constexpr int kViewerOneFileText = 1018;  // shown by the viewer when several files are picked
inline constexpr int kViewerNoFileText = 1019;
inline constexpr int kMsgWrongEngineVersion = 1020;  // formatted with the major and minor version found
inline constexpr int kMsgMissingKeyFile = 1021;
inline constexpr int kMsgDamagedKeyFile = 1022;
inline constexpr int kCabinetChooserCaption = 1023;
// Status texts of the conversion run, "code|text", one per status code.
inline constexpr int kStatusTextFirst = 2001;
inline constexpr int kStatusTextLast = 2007;
inline constexpr int kDestinationRefusedText = 2008;  // the line of a destination that the engine refused
// The keys of the settings file's lines.
inline constexpr int kSourceFilesKey = 3000;
inline constexpr int kDestinationPathKey = 3001;
inline constexpr int kParametersKey = 3002;
inline constexpr int kViewerParametersKey = 3004;
inline constexpr int kCabinetKey = 3005;
inline constexpr int kWindowPositionsKey = 3006;
// The file type table, one "shown text|pattern|label|FileType" string per message file type,
// and a last row "All files (*.*)" with a pattern only.
inline constexpr int kFileTypeFirst = 4000;
inline constexpr int kFileTypeLast = 4004;
inline constexpr int kFileTypeAllFiles = 4005;
// The hint of a control is string kHintFirst + its id.
inline constexpr int kHintFirst = 10000;

}  // namespace ids
}  // namespace dravlin::resources

// The front end names them as its own.
namespace dravlin::frontend {
using namespace resources::ids;
}  // namespace dravlin::frontend
