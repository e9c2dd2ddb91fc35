// A push button that shows its picture faces instead of its text, so the picture says what it
// does. The text still carries the mnemonic: "&R" makes Alt+R press the button.
#pragma once

#include <QPushButton>

namespace dravlin::frontend::ui {

class PictureButton : public QPushButton {
public:
    // `singleFace`: a picture control that only shows picture 1000 + id and takes no focus.
    PictureButton(int id, const QString& text, bool singleFace, QWidget* parent);

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int id_;
    bool singleFace_;
};

}  // namespace dravlin::frontend::ui
