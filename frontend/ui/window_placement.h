// Restoring a saved window position. Screens change between runs (another monitor, another
// scale), and a window off screen cannot be reached: a restored window is moved, with its size,
// wholly onto the screen that holds the most of it.
//
//   ui::RestoreWindowPosition(*this, {saved.x, saved.y});
//   ui::RestoreWindowGeometry(viewer, {saved.x, saved.y, saved.width, saved.height});
#pragma once

#include <vector>

#include "frontend/ui/geometry.h"

namespace dravlin::frontend::ui {

class Dialog;

// The frame moved as little as it takes to lie wholly on the screen (of `screens`, their
// available areas) that holds the most of it, or the nearest screen when none holds any; made
// as small as that screen where it is larger (a window saved at another scale or on a larger
// screen). Unchanged without screens.
Rect MovedOntoScreen(const Rect& frame, const std::vector<Rect>& screens);

// The available areas of the screens, as the window system reports them.
std::vector<Rect> ScreenAreas();

// Moves the frame of the window that holds the dialog (its own, or the frame window's around
// it) to topLeft, then onto the screens as above; a window larger than its screen is made
// smaller, as far as its minimum size lets it. Given before the window is first shown, the
// point is taken as the frame's, wherever the window system puts its frame.
void RestoreWindowPosition(Dialog& dialog, Point topLeft);
// The same for a window whose frame keeps its size too (a window with a sizing frame); answers
// the frame as placed. Where the window system tells the frame's size only once the window is
// on the screen, the inner size is corrected then, so that the frame keeps the size restored.
Rect RestoreWindowGeometry(Dialog& dialog, const Rect& frame);

}  // namespace dravlin::frontend::ui
