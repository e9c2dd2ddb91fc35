#include "frontend/viewer/viewer_layout.h"

#include <gtest/gtest.h>

namespace dravlin::frontend {
namespace {

const ViewerLayout kLayout{
    616,
    400,
    {8, 8, 600, 325},    // text
    {30, 349, 56, 41},   // exit
    {100, 349, 56, 41},  // parameters
    {171, 362, 98, 16},  // always on top
};

TEST(LayOutViewer, TheTextFieldGrowsAndTheRowBelowMovesDown) {
    const ViewerLayout taller = LayOutViewer(kLayout, 616, 500);
    EXPECT_EQ(taller.width, 616);
    EXPECT_EQ(taller.height, 500);
    EXPECT_EQ(taller.text, (PixelRect{8, 8, 600, 425}));
    EXPECT_EQ(taller.exitButton, (PixelRect{30, 449, 56, 41}));
    EXPECT_EQ(taller.parameters, (PixelRect{100, 449, 56, 41}));
    EXPECT_EQ(taller.onTop, (PixelRect{171, 462, 98, 16}));

    // Width alone: only the text field changes; the buttons keep their x.
    const ViewerLayout wider = LayOutViewer(kLayout, 716, 400);
    EXPECT_EQ(wider.text, (PixelRect{8, 8, 700, 325}));
    EXPECT_EQ(wider.exitButton, kLayout.exitButton);
    EXPECT_EQ(wider.parameters, kLayout.parameters);
    EXPECT_EQ(wider.onTop, kLayout.onTop);

    // Smaller in both directions, then back: the same layout as before.
    const ViewerLayout smaller = LayOutViewer(kLayout, 300, 150);
    EXPECT_EQ(smaller.text, (PixelRect{8, 8, 284, 75}));
    EXPECT_EQ(smaller.exitButton.y, 99);
    EXPECT_EQ(LayOutViewer(smaller, 616, 400), kLayout);
}

TEST(LayOutViewer, AZeroWidthOrHeightChangesNothing) {
    EXPECT_EQ(LayOutViewer(kLayout, 0, 500), kLayout);
    EXPECT_EQ(LayOutViewer(kLayout, 700, 0), kLayout);
    // ...so the next real size is measured from the last one.
    const ViewerLayout afterMinimised = LayOutViewer(LayOutViewer(kLayout, 0, 0), 616, 450);
    EXPECT_EQ(afterMinimised.text.height, 375);
}

TEST(ViewerPlacement, SavedAndRestoredThroughTheSettings) {
    AppSettings settings;
    EXPECT_EQ(SavedViewerRect(settings), std::nullopt);  // x -1 by default

    SaveViewerPlacement(settings, {40, 30, 600, 420}, true);
    EXPECT_EQ(SavedViewerRect(settings), (PixelRect{40, 30, 600, 420}));
    EXPECT_TRUE(settings.viewerOnTop);
    EXPECT_EQ(settings.windowPositions[kViewerPosition], (WindowPosition{40, 30, 600, 420}));

    // The other windows' entries stay as they were.
    for (size_t i = 0; i < settings.windowPositions.size(); ++i) {
        if (i != kViewerPosition) {
            EXPECT_EQ(settings.windowPositions[i], WindowPosition{}) << i;
        }
    }

    SaveViewerPlacement(settings, {0, 0, 300, 150}, false);
    EXPECT_EQ(SavedViewerRect(settings), (PixelRect{0, 0, 300, 150}));
    EXPECT_FALSE(settings.viewerOnTop);

    // A left edge that happens to stand at -1 (or further off) is a place, kept as the settings
    // file keeps it, never "no position".
    SaveViewerPlacement(settings, {-1, -1, 500, 300}, false);
    EXPECT_EQ(SavedViewerRect(settings), (PixelRect{0, 0, 500, 300}));
    SaveViewerPlacement(settings, {-40, 40000, 500, 300}, false);
    EXPECT_EQ(SavedViewerRect(settings), (PixelRect{0, 32767, 500, 300}));
}

TEST(WindowPosition, ARecordedPlaceIsAlwaysAPosition) {
    WindowPosition position{-1, 0, 7, 9};
    EXPECT_FALSE(position.HasPosition());
    position.Record(-1, 12);
    EXPECT_TRUE(position.HasPosition());
    EXPECT_EQ(position, (WindowPosition{0, 12, 7, 9}));  // the size is not the place's
}

}  // namespace
}  // namespace dravlin::frontend
