// Every value that the front end keeps between runs of the program. Part of it is shown by the
// main dialog's controls (the dialog loads it into them and reads it back from them at exit),
// the rest the main dialog holds as plain fields that the selectors and the viewer read and write.
// A default-constructed AppSettings holds the defaults that a start without a settings file shows.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace dravlin::frontend {

// singleFile: radio buttons 1012 / 1013.
inline constexpr int kIntoSingleFile = 1;
inline constexpr int kIntoMultipleFiles = 2;
// naming: radio buttons 1014 / 1015.
inline constexpr int kSameNames = 1;
inline constexpr int kOtherExtension = 2;
// characterSet: radio buttons 1005 / 1006.
inline constexpr int kCharacterSetAnsi = 1;
inline constexpr int kCharacterSetOem = 2;
// selectorMode: radio buttons 1022 / 1021.
inline constexpr int kClassicFileSelector = 0;
inline constexpr int kCabinetInspector = 1;

// Only the first sources of a longer list are saved.
inline constexpr size_t kMaxSavedSources = 100;

// Input limits of the main dialog's texts, in characters.
inline constexpr int kDestinationPathLimit = 256;  // 1002
inline constexpr int kSingleFileNameLimit = 12;    // 1016
inline constexpr int kExtensionLimit = 3;          // 1018
inline constexpr int kLeftMarginLimit = 2;         // 1003
inline constexpr int kLineLengthLimit = 3;         // 1004
inline constexpr int kCabinetPathLimit = 256;

// Where a window last stood. An x of -1 means no saved position: the window opens where the
// system puts it. width and height are recorded for the viewer only; the others keep 0.
struct WindowPosition {
    int x = -1;
    int y = 0;
    int width = 0;
    int height = 0;

    bool HasPosition() const { return x != -1; }
    bool operator==(const WindowPosition&) const = default;
};

// The entries of AppSettings::windowPositions.
enum WindowPositionIndex : size_t {
    kMainWindowPosition = 0,        // the frame: x, y, recorded by ExitProgram
    kFileSelectorPosition = 1,      // x, y, recorded when the classic file selector closes
    kCabinetInspectorPosition = 2,  // x, y, recorded when the cabinet inspector closes
    kViewerPosition = 3,            // x, y, width, height of the viewer's window rectangle
    kWindowPositionCount = 4,
};

struct AppSettings {
    // Shown by the main dialog's controls (the control's id after each).
    std::vector<std::string> sourceList;   // 1001, in list order
    std::string destinationPath;           // 1002
    int singleFile = kIntoMultipleFiles;   // 1012 / 1013
    std::string singleFileName;            // 1016
    std::string extension;                 // 1018
    int naming = kSameNames;               // 1014 / 1015
    bool append = true;                    // 1019
    std::string leftMargin = "0";          // 1003, as the box holds it: checked on reading only
    std::string lineLength = "80";         // 1004, likewise
    int characterSet = kCharacterSetAnsi;  // 1005 / 1006
    bool generateMessage = true;           // 1007
    bool generateHeader = true;            // 1008
    bool maximumHeader = false;            // 1009
    bool messageMap = false;               // 1010
    bool databaseExport = false;           // 1011
    bool lineWrap = true;                  // 1020

    // Fields of the main dialog.
    int viewerLineLength = 80;
    bool viewerFixedFont = false;  // true: the fixed font, false: the variable font
    bool viewerMessage = true;
    bool viewerHeader = true;
    bool viewerWrap = true;
    bool viewerMaxHeader = false;
    bool viewerMessageMap = false;
    bool viewerOnTop = false;              // the viewer stays above other windows
    int selectorMode = kCabinetInspector;  // shown by 1021 / 1022
    std::string cabinetPath;
    std::array<WindowPosition, kWindowPositionCount> windowPositions{};

    bool operator==(const AppSettings&) const = default;
};

}  // namespace dravlin::frontend
