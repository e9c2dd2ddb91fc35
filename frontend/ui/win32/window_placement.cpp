#include "frontend/ui/win32/system_headers.h"
// (system_headers.h first.)
#include <algorithm>

#include "frontend/ui/win32/dialog_window.h"
#include "frontend/ui/window_placement.h"

namespace dravlin::frontend::ui {
namespace {

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM screens) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& work = info.rcWork;
        reinterpret_cast<std::vector<Rect>*>(screens)->push_back(
            {work.left, work.top, work.right - work.left, work.bottom - work.top});
    }
    return TRUE;
}

// The window's frame placed at frame's top-left corner, moved onto the screens; a window with a
// sizing frame takes frame's size too (not below its smallest), the others keep their own.
Rect PlaceFrame(DialogWindow& dialog, const Rect& frame) {
    HWND window = dialog.TopWindow();
    if (!window) return frame;
    const bool sizable = GetWindowLongPtrW(window, GWL_STYLE) & WS_THICKFRAME;
    Rect wanted = frame;
    if (sizable) {
        const SIZE minimum = dialog.MinimumFrameSize();
        wanted.width = std::max(wanted.width, int(minimum.cx));
        wanted.height = std::max(wanted.height, int(minimum.cy));
    }
    Rect placed = MovedOntoScreen(wanted, ScreenAreas());
    if (sizable) {
        const SIZE minimum = dialog.MinimumFrameSize();
        placed.width = std::max(placed.width, int(minimum.cx));
        placed.height = std::max(placed.height, int(minimum.cy));
    }
    SetWindowPos(window, nullptr, placed.x, placed.y, placed.width, placed.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | (sizable ? 0 : SWP_NOSIZE));
    RECT now;
    GetWindowRect(window, &now);
    return {now.left, now.top, now.right - now.left, now.bottom - now.top};
}

}  // namespace

std::vector<Rect> ScreenAreas() {
    std::vector<Rect> screens;
    EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&screens));
    return screens;
}

void RestoreWindowPosition(Dialog& dialog, Point topLeft) {
    const Rect frame = dialog.FrameGeometry();
    PlaceFrame(dialog.Window(), {topLeft.x, topLeft.y, frame.width, frame.height});
}

Rect RestoreWindowGeometry(Dialog& dialog, const Rect& frame) {
    return PlaceFrame(dialog.Window(), frame);
}

}  // namespace dravlin::frontend::ui
