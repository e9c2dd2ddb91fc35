#include "frontend/ui/qt/picture_button.h"

#include <QPainter>

#include "frontend/ui/qt/pictures.h"

namespace dravlin::frontend::ui {

PictureButton::PictureButton(int id, const QString& text, bool singleFace, QWidget* parent)
    : QPushButton(text, parent), id_(id), singleFace_(singleFace) {
    if (singleFace_) {
        setFocusPolicy(Qt::NoFocus);
        setAutoDefault(false);
    }
}

void PictureButton::paintEvent(QPaintEvent*) {
    ButtonFace face = ButtonFace::Normal;
    if (!singleFace_) {
        if (!isEnabled()) {
            face = ButtonFace::Disabled;
        } else if (isDown() || isChecked()) {
            face = ButtonFace::Pressed;
        } else if (hasFocus()) {
            face = ButtonFace::Focused;
        }
    }
    QPainter painter(this);
    // The scale of the device painted on: the screen's, or a picture's when the dialog is rendered.
    painter.drawPixmap(
        0, 0, DrawButtonFace(id_, face, size(), painter.device()->devicePixelRatioF(), isDefault() && !singleFace_));
}

}  // namespace dravlin::frontend::ui
