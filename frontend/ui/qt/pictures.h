// The pictures as Qt draws them: rendered from their vector files for the device's scale.
//
//   QPixmap folder = ui::LoadPicture(40, ui::PictureQSize(40), widget->devicePixelRatioF());
//   ui::DrawPicture(painter, 70, QPoint(rect.left() + 2, rect.top() + 2));   // at its own size
//   QPixmap face = ui::DrawButtonFace(260, ui::ButtonFace::Pressed, button->size(), dpr);
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QSize>

#include "frontend/ui/pictures.h"

class QPainter;

namespace dravlin::frontend::ui {

enum class ButtonFace { Normal, Pressed, Focused, Disabled };

QSize PictureQSize(int pictureId);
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
