#include "frontend/viewer/viewer_layout.h"

namespace dravlin::frontend {
namespace {

PixelRect MovedDown(PixelRect rect, int dy) {
    rect.y += dy;
    return rect;
}

}  // namespace

ViewerLayout LayOutViewer(const ViewerLayout& layout, int newWidth, int newHeight) {
    // Going on would subtract the full window size and could leave the text field with a negative
    // width or height.
    if (newWidth == 0 || newHeight == 0) return layout;
    // From 640 x 480 to 700 x 450, dx is 60 and dy is -30: the text grows wider and shorter, and
    // the controls move up.
    const int dx = newWidth - layout.width;
    const int dy = newHeight - layout.height;
    ViewerLayout laidOut = layout;
    laidOut.width = newWidth;
    laidOut.height = newHeight;
    laidOut.text.width += dx;
    laidOut.text.height += dy;
    laidOut.exitButton = MovedDown(layout.exitButton, dy);
    laidOut.parameters = MovedDown(layout.parameters, dy);
    laidOut.onTop = MovedDown(layout.onTop, dy);
    return laidOut;
}

std::optional<PixelRect> SavedViewerRect(const AppSettings& settings) {
    const WindowPosition& saved = settings.windowPositions[kViewerPosition];
    if (!saved.HasPosition()) return std::nullopt;
    return PixelRect{saved.x, saved.y, saved.width, saved.height};
}

void SaveViewerPlacement(AppSettings& settings, const PixelRect& window, bool onTop) {
    WindowPosition& kept = settings.windowPositions[kViewerPosition];
    kept.Record(window.x, window.y);
    kept.width = window.width;
    kept.height = window.height;
    settings.viewerOnTop = onTop;
}

}  // namespace dravlin::frontend
