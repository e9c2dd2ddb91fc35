/*
 * Holds the program's texts in one constant array of numbers and literals and finds a text by
 * binary search on its number. The search depends on the array being in ascending order, which is
 * checked when the file is compiled. Strings with several fields are stored whole, bars included;
 * the file type and status text loaders, which use this lookup by default, split them afterwards.
 * Nothing here changes at run time, so lookups need no set-up and may come in any order.
 */
#include "resources/string_table.h"

#include <algorithm>
#include <iterator>

#include "engine/version.h"
#include "resources/resource_ids.h"

namespace dravlin::resources {
namespace {

// One entry of the table. It stays a plain pair of number and pointer so that the whole array can
// be a compile-time constant, which the order check below requires.
struct StringResource {
    // Numbers come from resource_ids.h and may have gaps: 1016, 1017 and 3003 have no entry. A new
    // entry goes where its number falls, not beside related names; the Help hint, 10000 + 998 =
    // 10998, therefore stands between 10264 and 11001.
    int id;
    // Points to a string literal, which lasts as long as the program. The text of
    // kMsgWrongEngineVersion is a format string with two %d fields, for the major and then the
    // minor version, so an edit must keep both in that order.
    const char* text;
};

// Sorted by number.
constexpr StringResource kStrings[] = {
    {kProgramCaption, "Dravlin for Windows " DRAVLIN_VERSION_TEXT},
    {kMsgSourcesMissing, "Source files missing! Please retry..."},
    {kMsgDestinationMissing, "Destination path missing! Please retry..."},
    {kAttentionTitle, "WinDravlin " DRAVLIN_VERSION_TEXT " - Attention !"},
    {kMsgNotEnoughMemory, "Not enough memory..."},
    {kMsgNoSourceFile, "No source file can be found! Please retry..."},
    {kMsgDestinationNotFound, "Destination path doesn't exist! Please retry..."},
    {kMsgBadLineLength, "The line length must be between 65 and 255! Please re-enter a valid number..."},
    {kMsgBadMargin, "The left margin must be between 0 and 20! Please re-enter a valid number..."},
    {kMsgRemoveInvalidSources,
     "Some source files or directories are invalid!\nDo you want to remove them from the list?"},
    {kMsgExportNameMissing, "Export file name missing! Please retry..."},
    {kMsgExtensionMissing, "The file extension is missing! Go on anyway?"},
    {kMsgAbortQuestion, "Do you really want to abort the process?"},
    {kDestinationSelectorCaption, "WinDravlin " DRAVLIN_VERSION_TEXT " - Destination path selector"},
    {kSourceSelectorCaption, "WinDravlin " DRAVLIN_VERSION_TEXT " - Source files selector"},
    {kViewerOneFileText, "I can display only one file at a time..."},
    {kViewerNoFileText, "No file to display..."},
    {kMsgWrongEngineVersion, "Incorrect DRAVLINW.DLL.\nVersion " DRAVLIN_VERSION_TEXT
                             " expected\nVersion %d.%d found!\n\nPlease re-install..."},
    {kMsgMissingKeyFile,
     "I can't find the File Cabinet database! Please locate the directory containing the CABINET.DAT file..."},
    {kMsgDamagedKeyFile,
     "The File Cabinet database is probably corrupted! You'd better first 'rebuild indexes' in CIM program..."},
    {kCabinetChooserCaption, "WinDravlin " DRAVLIN_VERSION_TEXT " - CompuServe path?"},
    {kStatusTextFirst, "0|Ok..."},
    {kStatusTextFirst + 1, "101|Error: File not found..."},
    {kStatusTextFirst + 2, "102|Error: Invalid file format..."},
    {kStatusTextFirst + 3, "103|Error opening file..."},
    {kStatusTextFirst + 4, "104|Error reading message header..."},
    {kStatusTextFirst + 5, "105|Error reading message body..."},
    {kStatusTextLast, "106|Error writing the output file..."},
    {kDestinationRefusedText, "Error creating the output file..."},
    {kSourceFilesKey, "[Source Files]="},
    {kDestinationPathKey, "[Destination Path]="},
    {kParametersKey, "[Parameters]="},
    {kViewerParametersKey, "[Viewer Parameters]="},
    {kCabinetKey, "[CompuServe File Cabinet]="},
    {kWindowPositionsKey, "[Windows Positions]="},
    {kFileTypeFirst, "E-Mail messages (*.plx)|*.plx|E-Mail|1"},
    {kFileTypeFirst + 1, "Forum messages (*.msg)|*.msg|Forum msg|2"},
    {kFileTypeFirst + 2, "Forum messages (*.thd)|*.thd|Forum thrd|3"},
    {kFileTypeFirst + 3, "Display articles (*.art)|*.art|Display art.|5"},
    {kFileTypeLast, "News stories (*.nws)|*.nws|News story|6"},
    {kFileTypeAllFiles, "All files (*.*)|*.*||"},
    // Hints of the main dialog: 10000 + the id of the control under the mouse.
    {kHintFirst + kIdAddSources, "Call the file selector to add new source files..."},
    {kHintFirst + kIdChooseDestination, "Call the directory selector..."},
    {kHintFirst + kIdExit, "Exit Dravlin for Windows " DRAVLIN_VERSION_TEXT "... Thanks!"},
    {kHintFirst + kIdRun, "Launch the conversion process..."},
    {kHintFirst + kIdAbout, "About Dravlin for Windows " DRAVLIN_VERSION_TEXT "..."},
    {kHintFirst + kIdRemoveSources, "Remove the selected items from the source files list..."},
    {kHintFirst + kIdHelp, "More detailed information..."},
    {kHintFirst + kIdSources, "The list of source files to convert..."},
    {kHintFirst + kIdDestination, "Enter the path where converted files will be created..."},
    {kHintFirst + kIdLeftMargin, "Enter the left margin (number of space characters)..."},
    {kHintFirst + kIdLineLength, "Enter the line length (number of characters)..."},
    {kHintFirst + kIdAnsi, "Use the ANSI (Windows mode) character set..."},
    {kHintFirst + kIdOem, "Use the OEM (DOS mode) character set..."},
    {kHintFirst + kIdGenerateMessage, "Extract the message body..."},
    {kHintFirst + kIdGenerateHeader, "Extract the header information..."},
    {kHintFirst + kIdMaximumHeader, "Extract the maximum of information contained in the header..."},
    {kHintFirst + kIdMessageMap, "Extract the message MAP (tree structure)..."},
    {kHintFirst + kIdDatabaseExport, "Create a file in order to be imported into a database..."},
    {kHintFirst + kIdIntoSingleFile, "All files will be converted into a single one..."},
    {kHintFirst + kIdIntoMultipleFiles, "Each file will have its own extracted file..."},
    {kHintFirst + kIdSameNames, "Create converted files using the original file names..."},
    {kHintFirst + kIdOtherExtension, "Use another extension (using the base name of the original file)..."},
    {kHintFirst + kIdSingleFileName, "Enter the name of the file to create or append..."},
    {kHintFirst + kIdExtension, "Enter the extension to use in replacement of original one..."},
    {kHintFirst + kIdAppend, "Append the existing file..."},
    {kHintFirst + kIdLineWrap, "Wrap lines (or not for a use with a word processor)..."},
    {kHintFirst + kIdCabinetSelector, "Use a file cabinet based selector..."},
    {kHintFirst + kIdClassicSelector, "Use a classic file selector..."},
};

// Stops the build when an entry is out of order, for instance when 11019 is placed before 11018;
// without it the binary search could miss strings that are present. Equal neighbours pass the
// check, and the lookup then returns the first of them.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringResource& a, const StringResource& b) { return a.id < b.id; }));

}  // namespace

// Gives the text for a number, or null when the table has no such number, so a caller has to test
// the result before reading it. The text belongs to the table and must not be freed. Hints are
// found by number alone: a control with id 1001 in another dialog would get 11001, the main
// dialog's hint for the source list.
const char* LoadResourceString(int id) {
    // Finds the first entry whose number is not below the wanted one. That is the exact match if
    // there is one, otherwise the next higher entry: asking for 1016 lands on 1018.
    const auto found = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                        [](const StringResource& entry, int wanted) { return entry.id < wanted; });
    // The end test has to come first, because a number above the last entry, 11022, yields the end
    // position, which must not be read. The comparison of numbers then turns a near hit into null,
    // as with 1016 landing on 1018.
    return (found != std::end(kStrings) && found->id == id) ? found->text : nullptr;
}

}  // namespace dravlin::resources
