#include "frontend/viewer/viewer_layout.h"

#include <gtest/gtest.h>

namespace dravlin::frontend {
namespace {

const ViewerControls kControls{
    {8, 8, 600, 325},   // text
    {30, 349, 56, 41},  // exit
    {100, 349, 56, 41}, // parameters
    {171, 362, 98, 16}, // always on top
};

TEST(LayOutViewer, TheTextFieldGrowsAndTheRowBelowMovesDown) {
    const ViewerControls taller = LayOutViewer(kControls, 616, 400, 616, 500);
    EXPECT_EQ(taller.text, (PixelRect{8, 8, 600, 425}));
    EXPECT_EQ(taller.exitButton, (PixelRect{30, 449, 56, 41}));
    EXPECT_EQ(taller.parameters, (PixelRect{100, 449, 56, 41}));
    EXPECT_EQ(taller.onTop, (PixelRect{171, 462, 98, 16}));

    // Width alone: only the text field changes; the buttons keep their x.
    const ViewerControls wider = LayOutViewer(kControls, 616, 400, 716, 400);
    EXPECT_EQ(wider.text, (PixelRect{8, 8, 700, 325}));
    EXPECT_EQ(wider.exitButton, kControls.exitButton);
    EXPECT_EQ(wider.parameters, kControls.parameters);
    EXPECT_EQ(wider.onTop, kControls.onTop);

    // Smaller in both directions, then back: the same controls as before.
    const ViewerControls smaller = LayOutViewer(kControls, 616, 400, 300, 150);
    EXPECT_EQ(smaller.text, (PixelRect{8, 8, 284, 75}));
    EXPECT_EQ(smaller.exitButton.y, 99);
    EXPECT_EQ(LayOutViewer(smaller, 300, 150, 616, 400), kControls);
}

TEST(LayOutViewer, AZeroWidthOrHeightChangesNothing) {
    EXPECT_EQ(LayOutViewer(kControls, 616, 400, 0, 500), kControls);
    EXPECT_EQ(LayOutViewer(kControls, 616, 400, 700, 0), kControls);
    EXPECT_EQ(LayOutViewer(kControls, 616, 400, 616, 400), kControls);
}

TEST(ViewerPlacement, SavedAndRestoredThroughTheSettings) {
    AppSettings settings;
    EXPECT_EQ(SavedViewerRect(settings), std::nullopt);  // x -1 by default

    SaveViewerPlacement(settings, {40, 30, 600, 420}, true);
    EXPECT_EQ(SavedViewerRect(settings), (PixelRect{40, 30, 600, 420}));
    EXPECT_EQ(settings.viewerOnTop, 1);
    EXPECT_EQ(settings.windowPositions[kViewerPosition].width, 600);
    EXPECT_EQ(settings.windowPositions[kViewerPosition].height, 420);

    // The other windows' entries stay as they were.
    for (size_t i = 0; i < settings.windowPositions.size(); ++i) {
        if (i != kViewerPosition) {
            EXPECT_EQ(settings.windowPositions[i].x, -1) << i;
        }
    }

    SaveViewerPlacement(settings, {0, 0, 300, 150}, false);
    EXPECT_EQ(SavedViewerRect(settings), (PixelRect{0, 0, 300, 150}));
    EXPECT_EQ(settings.viewerOnTop, 0);
}

}  // namespace
}  // namespace dravlin::frontend
