#include "frontend/ui/win32/system_headers.h"
// (system_headers.h first.)
#include <map>
#include <optional>
#include <utility>

#include "frontend/ui/pictures.h"
#include "frontend/ui/win32/picture_resources.h"
#include "frontend/ui/win32/screen_pictures.h"

namespace dravlin::frontend::ui {

UINT SystemDpi() {
    return GetDpiForSystem();
}

HBITMAP PictureForScreen(int pictureId, UINT dpi) {
    // Kept for the program's life: a few dozen small bitmaps, decoded once each.
    static std::map<std::pair<int, int>, win32::UniqueBitmap> renderings;
    const int scale = win32::PictureScaleForDpi(dpi);
    auto [found, added] = renderings.try_emplace({pictureId, scale});
    if (added) found->second = win32::LoadPictureAtScale(pictureId, scale);
    return found->second.get();
}

void BlendPicture(HDC dc, int pictureId, POINT topLeft, UINT dpi) {
    HBITMAP picture = PictureForScreen(pictureId, dpi);
    if (!picture) return;
    const SIZE size = win32::BitmapSize(picture);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, picture);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, topLeft.x, topLeft.y, size.cx, size.cy, source, 0, 0, size.cx, size.cy, blend);
    SelectObject(source, previous);
    DeleteDC(source);
}

bool HasPicture(int pictureId) {
    return win32::PictureSize(pictureId).has_value();
}

Size PictureSize(int pictureId) {
    // At 100 %, in the pixels that the items' painter takes and scales.
    const std::optional<SIZE> size = win32::PictureSize(pictureId);
    return size ? Size{int(size->cx), int(size->cy)} : Size{};
}

}  // namespace dravlin::frontend::ui
