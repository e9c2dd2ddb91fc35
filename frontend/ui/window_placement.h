// Restoring a saved window position. Screens change between runs (another monitor, another
// scale), and a window off screen cannot be reached: a restored window is moved, with its size,
// wholly onto the screen that holds the most of it.
//
//   ui::RestoreWindowPosition(*window(), QPoint(saved.x, saved.y));
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace dravlin::frontend::ui {

// The frame moved as little as it takes to lie wholly on the screen (of `screens`, their
// available areas) that holds the most of it, or the nearest screen when none holds any; on
// that screen's top left edge when the frame is larger than it. Unchanged without screens.
QRect MovedOntoScreen(const QRect& frame, const QList<QRect>& screens);

// The frame that the window manager puts around the top-level window. Some window systems tell
// it only once the window is on the screen; until then the frame of another shown window
// stands in.
QMargins WindowFrameMargins(const QWidget& window);

// Moves the top-level window's frame to topLeft, then onto the screens as above.
void RestoreWindowPosition(QWidget& window, QPoint topLeft);

}  // namespace dravlin::frontend::ui
