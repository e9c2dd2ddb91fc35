// The pictures as the backend draws them on the screen: each rendering decoded once and kept,
// since lists draw the same pictures for every item they paint.
#pragma once

#include "frontend/ui/win32/system_headers.h"

namespace dravlin::frontend::ui {

// The DPI of the system's screens (96 is 100 %).
UINT SystemDpi();
// The picture's rendering for a window of `dpi`, owned by the cache; null when there is none.
HBITMAP PictureForScreen(int pictureId, UINT dpi);
// Draws the picture with its alpha at `topLeft`, at its size for `dpi`.
void BlendPicture(HDC dc, int pictureId, POINT topLeft, UINT dpi);

}  // namespace dravlin::frontend::ui
