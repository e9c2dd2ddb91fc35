// Points, sizes and rectangles in pixels, as the dialogs and the window system exchange them.
// A rectangle is its top-left corner and its size; its right and bottom edges lie outside it.
#pragma once

namespace dravlin::frontend::ui {

struct Point {
    int x = 0;
    int y = 0;
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Point TopLeft() const { return {x, y}; }
    Size GetSize() const { return {width, height}; }
    int Right() const { return x + width; }    // the first column right of the rectangle
    int Bottom() const { return y + height; }  // the first row below it
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // The edges moved by these many pixels (positive: right and down).
    Rect Adjusted(int left, int top, int right, int bottom) const {
        return {x + left, y + top, width - left + right, height - top + bottom};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The frame that a window system puts around a window's inner area.
struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    friend bool operator==(const Margins&, const Margins&) = default;
};

// A colour of the screen, 8 bits a channel.
struct Color {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace dravlin::frontend::ui
