// Pictures of the front end, drawn as vector files (resources/pictures/<number>.svg) and rendered
// for the screen's scale, so they stay sharp at 1x, 1.5x and 2x.
//
// A picture button with id N shows picture 1000 + N in one of three faces: normal, pressed and
// focused, numbered 1000 + N, 3000 + N and 5000 + N; the pressed and the focused face are drawn
// from the normal picture, so each button needs one picture and its faces always match. The
// stock OK, Cancel and Help buttons (ids 1, 2, 998) are pictures 1001, 1002 and 1998.
//
//   QPixmap folder = ui::LoadPicture(40, ui::PictureSize(40), widget->devicePixelRatioF());
//   ui::DrawPicture(painter, 70, QPoint(rect.left() + 2, rect.top() + 2));   // at its own size
//   QPixmap face = ui::DrawButtonFace(260, ui::ButtonFace::Pressed, button->size(), dpr);
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QSize>

class QPainter;

namespace dravlin::frontend::ui {

enum class ButtonFace { Normal, Pressed, Focused, Disabled };

bool HasPicture(int pictureId);

// The size in pixels that the picture was drawn for (an empty size when there is no such picture).
QSize PictureSize(int pictureId);

// The picture scaled to `size` (logical pixels) for a screen of that scale; null when missing.
QPixmap LoadPicture(int pictureId, QSize size, qreal devicePixelRatio);

// Draws the picture at its own size with its top-left corner at `topLeft`, sharp for the
// painter's device.
void DrawPicture(QPainter& painter, int pictureId, QPoint topLeft);

// The face of button `buttonId` (picture 1000 + id) for a button of `size`: a raised frame
// with the picture; pressed, the picture moves down and right with a grey shadow inside a
// sunken frame; focused, a dotted frame surrounds the picture. The default button (the one
// that Enter presses) has a second black line around it.
QPixmap DrawButtonFace(int buttonId, ButtonFace face, QSize size, qreal devicePixelRatio, bool defaultButton = false);

// An icon of resources/icons ("APPLI_ICON"), rendered at the usual icon sizes.
QIcon LoadIcon(const char* name);

}  // namespace dravlin::frontend::ui
