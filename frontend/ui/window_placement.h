// Restoring a saved window position. Screens change between runs (another monitor, another
// scale), and a window off screen cannot be reached: a restored window is moved, with its size,
// wholly onto the screen that holds the most of it.
//
//   ui::RestoreWindowPosition(*window(), QPoint(saved.x, saved.y));
//   ui::RestoreWindowGeometry(viewer, QRect(saved.x, saved.y, saved.width, saved.height));
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace dravlin::frontend::ui {

// The frame moved as little as it takes to lie wholly on the screen (of `screens`, their
// available areas) that holds the most of it, or the nearest screen when none holds any; made
// as small as that screen where it is larger (a window saved at another scale or on a larger
// screen). Unchanged without screens.
QRect MovedOntoScreen(const QRect& frame, const QList<QRect>& screens);

// The frame that the window manager puts around the top-level window. Some window systems tell
// it only once the window is on the screen; until then the frame of another shown window
// stands in.
QMargins WindowFrameMargins(const QWidget& window);

// Moves the top-level window's frame to topLeft, then onto the screens as above; a window
// larger than its screen is made smaller, as far as its minimum size lets it. Before the
// window's native window exists, so that the point is taken as the frame's.
void RestoreWindowPosition(QWidget& window, QPoint topLeft);
// The same for a window whose frame keeps its size too; answers the frame as placed.
QRect RestoreWindowGeometry(QWidget& window, const QRect& frame);

// The inner size of a window whose frame has the size given (at least 1 x 1).
QSize WithoutFrame(QSize outer, const QMargins& frame);

}  // namespace dravlin::frontend::ui
