// A restored window comes back wholly onto the screen that holds the most of it.
#include "frontend/ui/window_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace dravlin::frontend::ui {
namespace {

TEST(MovedOntoScreen, AsLittleAsItTakesOnTheScreenThatHoldsMostOfIt) {
    const std::vector<Rect> two = {Rect{0, 0, 1024, 768}, Rect{1024, 0, 1280, 1024}};
    struct Case {
        Rect frame;
        std::vector<Rect> screens;
        Rect placed;
    };
    const Case cases[] = {
        {{100, 50, 600, 400}, two, {100, 50, 600, 400}},                  // on screen: unchanged
        {{700, 50, 600, 400}, {{0, 0, 1024, 768}}, {424, 50, 600, 400}},  // past the right edge
        {{-300, -20, 600, 400}, two, {0, 0, 600, 400}},                   // past the left and top edges
        {{900, 700, 600, 400}, two, {1024, 624, 600, 400}},               // most of it on the second screen
        {{800, 100, 600, 400}, two, {1024, 100, 600, 400}},
        {{5000, 4000, 600, 400}, two, {1704, 624, 600, 400}},  // on no screen: the nearest
        // Larger than its screen (saved at a scale of 2): made as small as the screen.
        {{10, 10, 2000, 1000}, {{0, 0, 1024, 768}}, {0, 0, 1024, 768}},
        {{-60, 200, 1404, 700}, {{0, 0, 1280, 1024}}, {0, 200, 1280, 700}},
        {{1100, -30, 600, 1200}, two, {1100, 0, 600, 1024}},
        {{5000, 4000, 600, 400}, {}, {5000, 4000, 600, 400}},  // no screens known
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MovedOntoScreen(c.frame, c.screens), c.placed) << c.frame.x << "," << c.frame.y;
    }
}

}  // namespace
}  // namespace dravlin::frontend::ui
