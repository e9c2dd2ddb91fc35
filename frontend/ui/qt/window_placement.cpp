#include "frontend/ui/window_placement.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include "frontend/ui/qt/dialog_window.h"
#include "frontend/ui/qt/list_widgets.h"

namespace dravlin::frontend::ui {
namespace {

// The window's frame placed at frame's top-left corner with frame's size, moved onto the screens.
QRect PlaceFrame(QWidget& window, const QRect& frame) {
    std::vector<Rect> screens = ScreenAreas();
    const QMargins margins = WindowFrameMargins(window);
    const QRect placed = ToQRect(MovedOntoScreen(FromQRect(frame), screens));
    window.resize(WithoutFrame(placed.size(), margins));
    window.move(placed.topLeft());
    return QRect(placed.topLeft(), window.size().grownBy(margins));
}

}  // namespace

std::vector<Rect> ScreenAreas() {
    std::vector<Rect> screens;
    for (const QScreen* screen : QApplication::screens()) screens.push_back(FromQRect(screen->availableGeometry()));
    return screens;
}

QMargins WindowFrameMargins(const QWidget& window) {
    const QMargins own = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    if (!own.isNull()) return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && other->windowHandle()) {
            return other->windowHandle()->frameMargins();
        }
    }
    return {};
}

QSize WithoutFrame(QSize outer, const QMargins& frame) {
    return outer.shrunkBy(frame).expandedTo(QSize(1, 1));
}

Rect RestoreWindowGeometry(Dialog& dialog, const Rect& frame) {
    DialogWindow& window = dialog.Window();
    const QRect placed = PlaceFrame(window, ToQRect(frame));
    window.KeepFrameSize(placed.size());
    return FromQRect(placed);
}

void RestoreWidgetPosition(QWidget& window, QPoint topLeft) {
    PlaceFrame(window, QRect(topLeft, window.size().grownBy(WindowFrameMargins(window))));
}

void RestoreWindowPosition(Dialog& dialog, Point topLeft) {
    RestoreWidgetPosition(*dialog.Window().window(), QPoint(topLeft.x, topLeft.y));
}

}  // namespace dravlin::frontend::ui
