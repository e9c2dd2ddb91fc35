#include "frontend/viewer/viewer_layout.h"

namespace dravlin::frontend {
namespace {

PixelRect MovedDown(PixelRect rect, int dy) {
    rect.y += dy;
    return rect;
}

}  // namespace

ViewerControls LayOutViewer(const ViewerControls& controls, int oldWidth, int oldHeight, int newWidth,
                            int newHeight) {
    if (newWidth == 0 || newHeight == 0) return controls;
    const int dx = newWidth - oldWidth;
    const int dy = newHeight - oldHeight;
    ViewerControls laidOut = controls;
    laidOut.text.width += dx;
    laidOut.text.height += dy;
    laidOut.exitButton = MovedDown(controls.exitButton, dy);
    laidOut.parameters = MovedDown(controls.parameters, dy);
    laidOut.onTop = MovedDown(controls.onTop, dy);
    return laidOut;
}

std::optional<PixelRect> SavedViewerRect(const AppSettings& settings) {
    const WindowPosition& saved = settings.windowPositions[kViewerPosition];
    if (!saved.HasPosition()) return std::nullopt;
    return PixelRect{saved.x, saved.y, saved.width, saved.height};
}

void SaveViewerPlacement(AppSettings& settings, const PixelRect& window, bool onTop) {
    settings.windowPositions[kViewerPosition] = {window.x, window.y, window.width, window.height};
    settings.viewerOnTop = onTop;
}

}  // namespace dravlin::frontend
