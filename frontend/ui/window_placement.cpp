#include "frontend/ui/window_placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>

namespace dravlin::frontend::ui {
namespace {

long long Area(const QRect& rect) {
    return rect.isEmpty() ? 0 : (long long)rect.width() * rect.height();
}

// How far the rectangle lies from the screen: 0 when they meet.
long long Distance(const QRect& frame, const QRect& screen) {
    const long long dx = std::max({0, screen.left() - frame.right(), frame.left() - screen.right()});
    const long long dy = std::max({0, screen.top() - frame.bottom(), frame.top() - screen.bottom()});
    return dx * dx + dy * dy;
}

// The position along one axis: inside [low, high - length], the low edge when it does not fit.
int Clamp(int position, int length, int low, int high) {
    return std::max(low, std::min(position, high - length));
}

}  // namespace

QRect MovedOntoScreen(const QRect& frame, const QList<QRect>& screens) {
    if (screens.isEmpty()) return frame;
    const QRect* best = &screens.front();
    long long bestArea = -1, bestDistance = LLONG_MAX;
    for (const QRect& screen : screens) {
        const long long area = Area(frame.intersected(screen));
        const long long distance = Distance(frame, screen);
        if (area > bestArea || (area == bestArea && distance < bestDistance)) {
            best = &screen;
            bestArea = area;
            bestDistance = distance;
        }
    }
    QRect moved(frame.topLeft(), frame.size().boundedTo(best->size()));
    moved.moveTo(Clamp(frame.left(), moved.width(), best->left(), best->left() + best->width()),
                 Clamp(frame.top(), moved.height(), best->top(), best->top() + best->height()));
    return moved;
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

QRect RestoreWindowGeometry(QWidget& window, const QRect& frame) {
    QList<QRect> screens;
    for (const QScreen* screen : QApplication::screens()) screens.append(screen->availableGeometry());
    const QMargins margins = WindowFrameMargins(window);
    const QRect placed = MovedOntoScreen(frame, screens);
    window.resize(WithoutFrame(placed.size(), margins));
    window.move(placed.topLeft());
    return QRect(placed.topLeft(), window.size().grownBy(margins));
}

void RestoreWindowPosition(QWidget& window, QPoint topLeft) {
    RestoreWindowGeometry(window, QRect(topLeft, window.size().grownBy(WindowFrameMargins(window))));
}

}  // namespace dravlin::frontend::ui
