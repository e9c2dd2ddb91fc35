/*
 * Paints picture buttons and picture controls with GDI. DrawPictureControl takes the owner-draw
 * request, FaceOf turns its state bits into one face, and DrawButtonFace paints that face from the
 * outside in: frame, picture, then focus dots. Each measure is a multiple of `line`, the device
 * pixels of one frame line, so the proportions hold at each DPI. Nothing is kept between calls:
 * the picture is loaded for each paint and released at its end.
 */
#include "frontend/ui/win32/button_faces.h"

#include <algorithm>
#include <cmath>

#include "frontend/ui/win32/picture_resources.h"

namespace dravlin::frontend::ui::win32 {
namespace {

constexpr COLORREF kFace = RGB(192, 192, 192), kLight = RGB(255, 255, 255), kShadow = RGB(128, 128, 128),
                   kBlack = RGB(0, 0, 0), kPictureShadow = RGB(64, 64, 64);
// The opacity of the pressed face's shadow and of a disabled button's picture, of 255.
constexpr BYTE kShadowOpacity = 89, kDisabledOpacity = 102;

// The stock DC_BRUSH takes its colour from the DC, so no brush is created here and none has to be
// deleted. FillRect leaves out the right and bottom edges.
void Fill(HDC dc, RECT rect, COLORREF color) {
    SetDCBrushColor(dc, color);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

RECT Inset(RECT rect, int dx, int dy) {
    return {rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy};
}

// One line of `width` pixels around the inside of `rect`: the top and left in one colour, the
// bottom and right in the other.
void Band(HDC dc, RECT rect, int width, COLORREF topLeft, COLORREF bottomRight) {
    // The bottom and right are filled last, so the corners at the bottom left and top right take
    // `bottomRight`.
    Fill(dc, {rect.left, rect.top, rect.right, rect.top + width}, topLeft);
    Fill(dc, {rect.left, rect.top, rect.left + width, rect.bottom}, topLeft);
    Fill(dc, {rect.left, rect.bottom - width, rect.right, rect.bottom}, bottomRight);
    Fill(dc, {rect.right - width, rect.top, rect.right, rect.bottom}, bottomRight);
}

void DrawFrame(HDC dc, RECT outer, int line, bool sunken) {
    // The whole face is filled first, which wipes the earlier picture and dots when the state
    // changes. A raised frame is three lines thick, a sunken one two.
    Fill(dc, outer, kFace);
    Band(dc, outer, line, kBlack, kBlack);
    const RECT inner = Inset(outer, line, line);
    if (sunken) {
        Band(dc, inner, line, kShadow, kShadow);
    } else {
        Band(dc, inner, line, kLight, kShadow);
        Band(dc, Inset(inner, line, line), line, kLight, kShadow);
    }
}

// AC_SRC_ALPHA makes AlphaBlend expect a 32-bit bitmap with premultiplied alpha; `opacity` then
// scales that alpha once more. The bitmap stays the caller's, and is selected out before the
// memory DC is deleted.
void Blend(HDC dc, HBITMAP bitmap, POINT at, BYTE opacity) {
    const SIZE size = BitmapSize(bitmap);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA};
    AlphaBlend(dc, at.x, at.y, size.cx, size.cy, source, 0, 0, size.cx, size.cy, blend);
    SelectObject(source, previous);
    DeleteDC(source);
}

// Squares of one line's width with gaps as wide, along the edges of `rect`.
void DottedFrame(HDC dc, RECT rect, int line) {
    for (LONG x = rect.left; x < rect.right; x += 2 * line) {
        Fill(dc, {x, rect.top, x + line, rect.top + line}, kBlack);
        Fill(dc, {x, rect.bottom - line, x + line, rect.bottom}, kBlack);
    }
    for (LONG y = rect.top; y < rect.bottom; y += 2 * line) {
        Fill(dc, {rect.left, y, rect.left + line, y + line}, kBlack);
        Fill(dc, {rect.right - line, y, rect.right, y + line}, kBlack);
    }
}

}  // namespace

ButtonFace FaceOf(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_BUTTON) return ButtonFace::Normal;
    // Several bits can be set together, so the order decides: a disabled item stays faded, and a
    // pressed button that also has the focus shows as pressed.
    if (item.itemState & ODS_DISABLED) return ButtonFace::Disabled;
    if (item.itemState & ODS_SELECTED) return ButtonFace::Pressed;
    if (item.itemState & ODS_FOCUS) return ButtonFace::Focused;
    return ButtonFace::Normal;
}

void DrawButtonFace(HDC dc, const RECT& rect, int buttonId, ButtonFace face, UINT dpi, bool defaultButton) {
    // Rounded to the nearest whole pixel, at least 1: 120 DPI gives 1, 144 DPI gives 2.
    const int line = std::max(1, int(std::lround(dpi / 96.0)));
    const bool pressed = face == ButtonFace::Pressed;
    if (defaultButton) {
        Fill(dc, rect, kBlack);
        DrawFrame(dc, Inset(rect, line, line), line, pressed);
    } else {
        DrawFrame(dc, rect, line, pressed);
    }
    // The label area: inside the frame, with room for the focus frame around the picture.
    const int inset = defaultButton ? line : 0;
    // At 96 DPI an 80 x 40 button that is not the default has a 72 x 34 label area; a 32 x 32
    // picture then stands at (24, 4), or at (26, 6) when pressed, with its shadow at (27, 7).
    RECT label = Inset(rect, 4 * line + inset, 3 * line + inset);
    if (label.right <= label.left || label.bottom <= label.top) return;
    const UniqueBitmap picture =
        LoadPictureToFit(1000 + buttonId, {label.right - label.left, label.bottom - label.top});
    if (picture) {
        const SIZE size = BitmapSize(picture.get());
        POINT at{label.left + (label.right - label.left - size.cx) / 2,
                 label.top + (label.bottom - label.top - size.cy) / 2};
        if (pressed) {
            at.x += 2 * line;
            at.y += 2 * line;
            // The shadow is blended before the picture, so that the picture covers it; without a
            // tinted copy it is left out.
            if (const UniqueBitmap shadow = TintedCopy(picture.get(), kPictureShadow)) {
                Blend(dc, shadow.get(), {at.x + line, at.y + line}, kShadowOpacity);
            }
        }
        Blend(dc, picture.get(), at, face == ButtonFace::Disabled ? kDisabledOpacity : 255);
    }
    if (face == ButtonFace::Focused) {
        // This lies two lines inside the frame's outer edge on each side, over the inner band of
        // the raised frame. It is drawn even when no picture was found.
        DottedFrame(dc, {label.left - 2 * line, label.top - line, label.right + 2 * line, label.bottom + line}, line);
    }
}

void DrawPictureControl(const DRAWITEMSTRUCT& item, UINT dpi, bool defaultButton) {
    DrawButtonFace(item.hDC, item.rcItem, static_cast<int>(item.CtlID), FaceOf(item), dpi,
                   defaultButton && item.CtlType == ODT_BUTTON);
}

}  // namespace dravlin::frontend::ui::win32
