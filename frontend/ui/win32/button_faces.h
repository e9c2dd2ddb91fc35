// The faces of picture buttons and picture controls, drawn in answer to WM_DRAWITEM. A button
// with id N shows picture 1000 + N: normal, a raised frame around the picture; pressed, a
// sunken frame with the picture moved down and right over a grey shadow; focused, a dotted frame
// around the picture; disabled, the picture faded. The default button (the one that Enter
// presses) has a second black line around it. The pressed and focused faces are drawn from the
// normal picture, so each button needs one picture and its faces always match. Frames are drawn
// in whole device pixels, one line per 96 DPI, so they stay sharp at every scale.
//
//   case WM_DRAWITEM: DrawPictureControl(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam), GetDpiForWindow(dialog),
//   isDefault);
#pragma once

#include <windows.h>

namespace dravlin::frontend::ui::win32 {

enum class ButtonFace { Normal, Pressed, Focused, Disabled };

// The face that an item asks for; a picture control (a static one) always shows its normal face.
ButtonFace FaceOf(const DRAWITEMSTRUCT& item);

// Draws the face of button `buttonId` filling `rect` of `dc`, for a screen of `dpi`.
void DrawButtonFace(HDC dc, const RECT& rect, int buttonId, ButtonFace face, UINT dpi, bool defaultButton = false);

// Draws a picture button or picture control of a dialog made from a template.
void DrawPictureControl(const DRAWITEMSTRUCT& item, UINT dpi, bool defaultButton = false);

}  // namespace dravlin::frontend::ui::win32
