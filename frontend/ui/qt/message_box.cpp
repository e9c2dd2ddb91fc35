#include "frontend/ui/message_box.h"

#include <QMessageBox>

#include "frontend/ui/qt/dialog_window.h"

namespace dravlin::frontend::ui {

int ShowMessageBox(const Dialog* parent, std::string_view title, std::string_view text, MessageIcon icon,
                   MessageButtons buttons) {
    QMessageBox box(parent != nullptr ? &WidgetOf(*parent) : nullptr);
    box.setObjectName("messageBox");
    box.setWindowTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
    box.setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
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
    switch (box.exec()) {
        case QMessageBox::Yes: return kIdYes;
        case QMessageBox::No: return kIdNo;
        case QMessageBox::Ok: return kIdOk;
        default: return kIdCancel;  // Cancel, Escape, or the box closed from its frame
    }
}

}  // namespace dravlin::frontend::ui
