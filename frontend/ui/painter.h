// What an owner-drawn item is drawn with: texts in the list's font and colour, black lines,
// pictures, a clip. The window system's backend paints through it; the dialogs only call it.
#pragma once

#include <string_view>

#include "frontend/ui/geometry.h"

namespace dravlin::frontend::ui {

class Painter {
public:
    // A line of text (UTF-8) starting at x with its baseline at `baseline`, in the colour that
    // the list set for the item (the highlighted text's when it is selected).
    virtual void DrawText(int x, int baseline, std::string_view text) = 0;
    // A black line one pixel wide from the first point to the second, both included.
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // Picture `pictureId` at its own size with its top-left corner there, sharp at the screen's scale.
    virtual void DrawPicture(int pictureId, Point topLeft) = 0;
    // Nothing is drawn outside the rectangle from now on.
    virtual void ClipTo(const Rect& rect) = 0;

protected:
    ~Painter() = default;
};

}  // namespace dravlin::frontend::ui
