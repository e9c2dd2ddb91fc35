#include "frontend/ui/window_placement.h"

#include <algorithm>
#include <climits>

namespace dravlin::frontend::ui {
namespace {

Rect Intersection(const Rect& a, const Rect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
    return {left, top, right - left, bottom - top};
}

long long Area(const Rect& rect) {
    return rect.IsEmpty() ? 0 : (long long)rect.width * rect.height;
}

// How far the rectangle lies from the screen: 0 when they meet.
long long Distance(const Rect& frame, const Rect& screen) {
    const long long dx = std::max({0, screen.x - (frame.Right() - 1), frame.x - (screen.Right() - 1)});
    const long long dy = std::max({0, screen.y - (frame.Bottom() - 1), frame.y - (screen.Bottom() - 1)});
    return dx * dx + dy * dy;
}

// The position along one axis: inside [low, high - length], the low edge when it does not fit.
int Clamp(int position, int length, int low, int high) {
    return std::max(low, std::min(position, high - length));
}

}  // namespace

Rect MovedOntoScreen(const Rect& frame, const std::vector<Rect>& screens) {
    if (screens.empty()) return frame;
    const Rect* best = &screens.front();
    long long bestArea = -1, bestDistance = LLONG_MAX;
    for (const Rect& screen : screens) {
        const long long area = Area(Intersection(frame, screen));
        const long long distance = Distance(frame, screen);
        if (area > bestArea || (area == bestArea && distance < bestDistance)) {
            best = &screen;
            bestArea = area;
            bestDistance = distance;
        }
    }
    const int width = std::min(frame.width, best->width), height = std::min(frame.height, best->height);
    return {Clamp(frame.x, width, best->x, best->Right()), Clamp(frame.y, height, best->y, best->Bottom()), width,
            height};
}

}  // namespace dravlin::frontend::ui
