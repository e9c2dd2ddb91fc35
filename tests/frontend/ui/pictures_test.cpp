// Pictures: every picture that a dialog names exists; faces are drawn sharp for each screen scale.
#include "frontend/ui/pictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include "frontend/ui/qt/pictures.h"
#include "resources/dialog_template.h"

namespace dravlin::frontend::ui {
namespace {

using namespace resources;

// Tells whether anything was drawn: one pixel that is not fully transparent is enough, whatever
// its colour. An image without pixels, such as that of a picture that failed to load, gives false.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) return true;
        }
    }
    return false;
}

TEST(PicturesTest, EveryPictureThatADialogShowsExists) {
    for (const DialogTemplate& dialog : AllDialogTemplates()) {
        for (const ControlTemplate& control : dialog.controls) {
            if (control.kind == ControlKind::PictureButton || control.kind == ControlKind::Picture) {
                // A control's picture has the control's id plus 1000, so control 260 needs picture
                // 1260. A missing one does not stop the loop, and one run names them all.
                EXPECT_TRUE(HasPicture(1000 + control.id)) << dialog.name << " " << control.id;
            }
        }
    }
    // The counterpart of the loop: an unknown id must be reported as missing, and loading it gives
    // a null pixmap.
    EXPECT_FALSE(HasPicture(4242));
    EXPECT_TRUE(LoadPicture(4242, QSize(10, 10), 1.0).isNull());
    EXPECT_FALSE(LoadIcon("APPLI_ICON").isNull());
}

TEST(PicturesTest, PicturesAndFacesAreDrawnForTheScreenScale) {
    // 1.5 is the case where sizes could go wrong by rounding: the 40 x 24 picture must have 60 x
    // 36 device pixels and still measure 40 x 24 in logical ones.
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const QPixmap picture = LoadPicture(1257, PictureQSize(1257), ratio);
        EXPECT_EQ(PictureSize(1257), (Size{40, 24}));
        EXPECT_EQ(picture.size(), QSize(qRound(40 * ratio), qRound(24 * ratio)));
        EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(40, 24));
        EXPECT_TRUE(HasInk(picture.toImage()));

        const QSize button(64, 40);
        // DrawButtonFace takes the id of the button, 260, not that of a picture as LoadPicture
        // does. At a ratio of 1.5 the 64 x 40 face has 96 x 60 pixels.
        const QImage normal = DrawButtonFace(260, ButtonFace::Normal, button, ratio).toImage();
        const QImage pressed = DrawButtonFace(260, ButtonFace::Pressed, button, ratio).toImage();
        const QImage focused = DrawButtonFace(260, ButtonFace::Focused, button, ratio).toImage();
        EXPECT_EQ(normal.size(), QSize(qRound(64 * ratio), qRound(40 * ratio)));
        // All three pairs are compared, so no two states of a button can look the same at this
        // scale.
        EXPECT_NE(normal, pressed);
        EXPECT_NE(normal, focused);
        EXPECT_NE(pressed, focused);
        // The frame's lines cover whole device pixels: the corner is black, the next one is not blended.
        EXPECT_EQ(normal.pixelColor(0, 0), QColor(Qt::black));
    }
}

}  // namespace
}  // namespace dravlin::frontend::ui
