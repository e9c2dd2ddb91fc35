#include "tests/frontend/ui/gui_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <deque>

namespace dravlin::frontend::ui_test {
namespace {

std::deque<std::function<void(QWidget*)>>& PendingModals() {
    static std::deque<std::function<void(QWidget*)>> pending;
    return pending;
}

std::vector<SeenMessageBox>& Seen() {
    static std::vector<SeenMessageBox> seen;
    return seen;
}

// Polls for a modal window that no answer has been given to yet.
void WatchForModal() {
    QTimer::singleShot(10, [] {
        if (PendingModals().empty()) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("answeredByTest").toBool() || !modal->isVisible()) {
            WatchForModal();
            return;
        }
        modal->setProperty("answeredByTest", true);
        auto act = std::move(PendingModals().front());
        PendingModals().pop_front();
        act(modal);
        if (!PendingModals().empty()) WatchForModal();
    });
}

}  // namespace

void OnNextModal(std::function<void(QWidget*)> act) {
    PendingModals().push_back(std::move(act));
    if (PendingModals().size() == 1) WatchForModal();
}

void AnswerMessageBox(QMessageBox::StandardButton button) {
    OnNextModal([button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            ADD_FAILURE() << "expected a message box, got " << modal->metaObject()->className();
            modal->close();
            return;
        }
        Seen().push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        if (QAbstractButton* pressed = box->button(button)) {
            pressed->click();
        } else {
            ADD_FAILURE() << "the message box has no such button: " << box->text().toStdString();
            box->reject();
        }
    });
}

SeenMessageBox LastMessageBox() { return Seen().empty() ? SeenMessageBox{} : Seen().back(); }
int MessageBoxCount() { return int(Seen().size()); }
void ForgetMessageBoxes() { Seen().clear(); }

QString SaveScreenshot(QWidget& widget, const QString& name) {
    QDir().mkpath(WDV_SCREENSHOT_DIR);
    const QString path = QStringLiteral(WDV_SCREENSHOT_DIR "/%1.png").arg(name);
    widget.window()->grab().save(path);
    return path;
}

void Click(QWidget* widget) {
    if (!widget) {
        ADD_FAILURE() << "no widget to click";
        return;
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

}  // namespace dravlin::frontend::ui_test
