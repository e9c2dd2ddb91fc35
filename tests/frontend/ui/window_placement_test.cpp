// A restored window comes back wholly onto the screen that holds the most of it.
#include "frontend/ui/window_placement.h"

#include <gtest/gtest.h>

namespace dravlin::frontend::ui {
namespace {

TEST(MovedOntoScreen, AsLittleAsItTakesOnTheScreenThatHoldsMostOfIt) {
    const QList<QRect> two = {QRect(0, 0, 1024, 768), QRect(1024, 0, 1280, 1024)};
    struct Case {
        QRect frame;
        QList<QRect> screens;
        QPoint placed;
    };
    const Case cases[] = {
        {{100, 50, 600, 400}, two, {100, 50}},                  // on screen: unchanged
        {{700, 50, 600, 400}, {{0, 0, 1024, 768}}, {424, 50}},  // past the right edge (a scale of 2)
        {{-300, -20, 600, 400}, two, {0, 0}},                   // past the left and top edges
        {{900, 700, 600, 400}, two, {1024, 624}},               // most of it on the second screen
        {{800, 100, 600, 400}, two, {1024, 100}},
        {{5000, 4000, 600, 400}, two, {1704, 624}},           // on no screen: the nearest
        {{10, 10, 2000, 1000}, {{0, 0, 1024, 768}}, {0, 0}},  // larger than the screen: its top left
        {{5000, 4000, 600, 400}, {}, {5000, 4000}},           // no screens known
    };
    for (const Case& c : cases) {
        const QRect placed = MovedOntoScreen(c.frame, c.screens);
        EXPECT_EQ(placed.topLeft(), c.placed) << c.frame.x() << "," << c.frame.y();
        EXPECT_EQ(placed.size(), c.frame.size());
    }
}

}  // namespace
}  // namespace dravlin::frontend::ui
