// The front end's pictures as the program carries them: each resources/pictures/<number>.svg is
// rendered at build time to PNG at 100 %, 150 % and 200 % of its own size (resource types
// PICTURE100, PICTURE150, PICTURE200, by the picture's number) and decoded here by the Windows
// Imaging Component into 32-bit bitmaps with premultiplied alpha, ready for AlphaBlend:
//
//   UniqueBitmap folder = LoadPicture(40, GetDpiForWindow(list));    // drawn at its own size
//   UniqueBitmap face = LoadPictureToFit(1001, {labelWidth, labelHeight});
//
// PNG keeps the linked program small and WIC converts it to premultiplied BGRA itself, so no
// build tool of our own stands between the pictures and the program.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <type_traits>

namespace dravlin::frontend::ui::win32 {

// The scales, in percent of a picture's own size, that every picture is rendered at.
inline constexpr int kPictureScales[] = {100, 150, 200};

struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// The rendering nearest to a screen of `dpi` (96 is 100 %); halfway, the larger one, which
// stays sharp when it is reduced.
int PictureScaleForDpi(UINT dpi);

// The picture's size at 100 %, in pixels; none when the program has no such picture.
std::optional<SIZE> PictureSize(int pictureId);

// The picture's rendering at `scalePercent` (one of kPictureScales) as a top-down 32-bit DIB
// section with premultiplied alpha; null when there is no such picture or rendering.
UniqueBitmap LoadPictureAtScale(int pictureId, int scalePercent);

// The picture at the scale nearest to a screen of `dpi`.
UniqueBitmap LoadPicture(int pictureId, UINT dpi);

// The picture as large as fits into `box` with its proportions kept, taken from the smallest
// rendering at least that large and reduced by averaging, so it is never blurred by enlarging;
// when even the largest rendering is smaller, that rendering as it is.
UniqueBitmap LoadPictureToFit(int pictureId, SIZE box);

// A copy of a picture's bitmap in one colour, its transparency kept: the shadow of a pressed face.
UniqueBitmap TintedCopy(HBITMAP picture, COLORREF color);

// The size of a bitmap in pixels.
SIZE BitmapSize(HBITMAP bitmap);

}  // namespace dravlin::frontend::ui::win32
