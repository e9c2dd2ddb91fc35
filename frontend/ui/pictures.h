// Pictures of the front end, drawn as vector files (resources/pictures/<number>.svg) and rendered
// for the screen's scale, so they stay sharp at 1x, 1.5x and 2x.
//
// A picture button with id N shows picture 1000 + N in one of three faces: normal, pressed and
// focused, numbered 1000 + N, 3000 + N and 5000 + N; the pressed and the focused face are drawn
// from the normal picture, so each button needs one picture and its faces always match. The
// stock OK, Cancel and Help buttons (ids 1, 2, 998) are pictures 1001, 1002 and 1998.
// Owner-drawn items draw pictures with Painter::DrawPicture.
#pragma once

#include "frontend/ui/geometry.h"

namespace dravlin::frontend::ui {

// Window system, both.
bool HasPicture(int pictureId);
// The size in pixels that the picture was drawn for (an empty size when there is no such picture).
Size PictureSize(int pictureId);

}  // namespace dravlin::frontend::ui
