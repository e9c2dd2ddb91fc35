#include "frontend/ui/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "frontend/ui/beep.h"
#include "frontend/ui/strings.h"

namespace dravlin::frontend::ui {

int ShowMessage(QWidget* parent, const QString& text, MessageIcon icon, MessageButtons buttons, MessageTitle title,
                MessageSound sound) {
    QMessageBox box(parent);
    box.setObjectName("messageBox");
    box.setWindowTitle(title == MessageTitle::Attention ? LoadString(kAttentionTitle) : QString());
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
        case MessageIcon::Stop: box.setIcon(QMessageBox::Critical); break;
        case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (buttons) {
        case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    if (sound == MessageSound::Beep) Beep();
    switch (box.exec()) {
        case QMessageBox::Yes: return kIdYes;
        case QMessageBox::No: return kIdNo;
        case QMessageBox::Ok: return kIdOk;
        default: return kIdCancel;  // Cancel, Escape, or the box closed from its frame
    }
}

int ShowMessage(QWidget* parent, int stringId, MessageIcon icon, MessageButtons buttons, MessageTitle title) {
    return ShowMessage(parent, LoadString(stringId), icon, buttons, title);
}

}  // namespace dravlin::frontend::ui
