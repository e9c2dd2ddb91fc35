// The viewer window's geometry rules, in pixels and without a window system: how its controls
// follow the window when it is resized, and the placement it keeps in the settings between two
// viewers. (Its smallest size is the one that the settings file accepts: kMinViewerWidth and
// kMinViewerHeight.)
#pragma once

#include <optional>

#include "frontend/shell/app_settings.h"
#include "resources/resource_ids.h"

namespace dravlin::frontend {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The controls that move when the viewer is resized, and the window size they are placed for.
struct ViewerLayout {
    int width = 0;
    int height = 0;
    PixelRect text;        // 1001
    PixelRect exitButton;  // 259
    PixelRect parameters;  // 266
    PixelRect onTop;       // 1002
    bool operator==(const ViewerLayout&) const = default;
};

// The layout for a new window size: the text field keeps its place and takes the whole change
// of width and height; the buttons and the check box below it keep their x and move down by the
// change of height. A size with a zero width or height (a window being minimised) changes nothing.
ViewerLayout LayOutViewer(const ViewerLayout& layout, int newWidth, int newHeight);

// The viewer's window rectangle kept in the settings (entry 3 of the window positions), or
// nothing when none was kept.
std::optional<PixelRect> SavedViewerRect(const AppSettings& settings);

// Keeps the window rectangle and the always-on-top state for the next viewer.
void SaveViewerPlacement(AppSettings& settings, const PixelRect& window, bool onTop);

}  // namespace dravlin::frontend
