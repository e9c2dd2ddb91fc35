// Every value that the front end keeps between runs of the program. Part of it is shown by the
// main dialog's controls (the dialog loads it into them and reads it back from them at exit),
// the rest the main dialog holds as plain fields that the selectors and the viewer read and write.
// A default-constructed AppSettings holds the defaults that a start without a settings file shows.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/parameters.h"

namespace dravlin::frontend {

// The number of decimal digits of a number that is not negative.
constexpr int DecimalDigits(int number) {
    return number < 10 ? 1 : 1 + DecimalDigits(number / 10);
}

// singleFile: radio buttons kIdIntoSingleFile / kIdIntoMultipleFiles.
inline constexpr int kIntoSingleFile = 1;
inline constexpr int kIntoMultipleFiles = 2;
// naming: radio buttons kIdSameNames / kIdOtherExtension.
inline constexpr int kSameNames = 1;
inline constexpr int kOtherExtension = 2;
// characterSet: radio buttons kIdAnsi / kIdOem.
inline constexpr int kCharacterSetAnsi = 1;
inline constexpr int kCharacterSetOem = 2;
// selectorMode: radio buttons kIdClassicSelector / kIdCabinetSelector.
inline constexpr int kClassicFileSelector = 0;
inline constexpr int kCabinetInspector = 1;

// Only the first sources of a longer list are saved.
inline constexpr size_t kMaxSavedSources = 100;

// Input limits of the main dialog's texts, in characters.
inline constexpr int kDestinationPathLimit = 256;  // kIdDestination
inline constexpr int kSingleFileNameLimit = 12;    // kIdSingleFileName
inline constexpr int kExtensionLimit = 3;          // kIdExtension
// The number fields hold the longest number that their limits allow.
inline constexpr int kLeftMarginLimit = DecimalDigits(engine::kMaxMargin);      // kIdLeftMargin
inline constexpr int kLineLengthLimit = DecimalDigits(engine::kMaxLineLength);  // kIdLineLength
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

    // Records where the window's top left corner stands, into 0..32767 as the settings file
    // keeps it: a window whose left edge happens to stand at -1 keeps a position and is not
    // taken for one that never had any.
    void Record(int left, int top) {
        x = std::clamp(left, 0, 32767);
        y = std::clamp(top, 0, 32767);
    }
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
    // Shown by the main dialog's controls (the control after each).
    std::vector<std::string> sourceList;   // kIdSources, in list order
    std::string destinationPath;           // kIdDestination
    int singleFile = kIntoMultipleFiles;   // kIdIntoSingleFile / kIdIntoMultipleFiles
    std::string singleFileName;            // kIdSingleFileName
    std::string extension;                 // kIdExtension
    int naming = kSameNames;               // kIdSameNames / kIdOtherExtension
    bool append = true;                    // kIdAppend
    std::string leftMargin = "0";          // kIdLeftMargin, as the box holds it: checked on reading only
    std::string lineLength = "80";         // kIdLineLength, likewise
    int characterSet = kCharacterSetAnsi;  // kIdAnsi / kIdOem
    bool generateMessage = true;           // kIdGenerateMessage
    bool generateHeader = true;            // kIdGenerateHeader
    bool maximumHeader = false;            // kIdMaximumHeader
    bool messageMap = false;               // kIdMessageMap
    bool databaseExport = false;           // kIdDatabaseExport
    bool lineWrap = true;                  // kIdLineWrap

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
