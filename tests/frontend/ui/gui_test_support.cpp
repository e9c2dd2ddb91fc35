/*
 * Drives dialogs from within a test: clicks controls, saves pictures and answers modal windows
 * that would otherwise block. Answers wait in a first-in, first-out queue, and a chain of 10 ms
 * timers hands the front one to the next visible modal window. An answer must therefore be queued
 * before the action that opens the window. Message boxes answered this way are recorded in a list
 * that lasts for the whole process until a test clears it.
 */
#include "tests/frontend/ui/gui_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>

#include "frontend/ui/qt/dialog_window.h"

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
        // An answered window can still be active at the next poll; without this mark it would use
        // up the answer meant for the window after it.
        modal->setProperty("answeredByTest", true);
        // Taken off the queue before it runs, because the action itself may queue further answers.
        auto act = std::move(PendingModals().front());
        PendingModals().pop_front();
        act(modal);
        if (!PendingModals().empty()) WatchForModal();
    });
}

}  // namespace

void OnNextModal(std::function<void(QWidget*)> act) {
    PendingModals().push_back(std::move(act));
    // A longer queue already has a timer chain running, which restarts itself while answers
    // remain.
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
        // Recorded before the click, which closes the box.
        Seen().push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        if (QAbstractButton* pressed = box->button(button)) {
            pressed->click();
        } else {
            ADD_FAILURE() << "the message box has no such button: " << box->text().toStdString();
            // Closes the box all the same, so the test fails instead of hanging.
            box->reject();
        }
    });
}

SeenMessageBox LastMessageBox() {
    return Seen().empty() ? SeenMessageBox{} : Seen().back();
}
int MessageBoxCount() {
    return int(Seen().size());
}
void ForgetMessageBoxes() {
    Seen().clear();
}

QString SaveScreenshot(QWidget& widget, const QString& name) {
    QDir().mkpath(WDV_SCREENSHOT_DIR);
    const QString path = QStringLiteral(WDV_SCREENSHOT_DIR "/%1.png").arg(name);
    QWidget* window = widget.window();
    window->grab().save(path);
    // The same at twice the scale, as a 2x screen shows it.
    QPixmap doubled(window->size() * 2);
    // Painting stays in window coordinates while the pixmap has twice the pixels: a 300 by 200
    // window gives a 600 by 400 picture.
    doubled.setDevicePixelRatio(2);
    doubled.fill(window->palette().color(QPalette::Window));
    window->render(&doubled);
    doubled.save(QStringLiteral(WDV_SCREENSHOT_DIR "/%1@2x.png").arg(name));
    return path;
}

QString SaveScreenshot(const ui::Dialog& dialog, const QString& name) {
    return SaveScreenshot(ui::WidgetOf(dialog), name);
}

void Click(QWidget* widget) {
    if (!widget) {
        ADD_FAILURE() << "no widget to click";
        return;
    }
    // Check boxes and radio buttons take clicks on their indicator and text only.
    auto* button = qobject_cast<QAbstractButton*>(widget);
    // A wide check box may be blank at its centre, so the click goes 8 pixels in, or to the middle
    // if it is narrower than 16.
    const QPoint where = button && button->isCheckable() && !qobject_cast<QPushButton*>(widget)
                             ? QPoint(qMin(8, widget->width() / 2), widget->height() / 2)
                             : widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, where);
}

void Click(const ui::Dialog& dialog, int id) {
    Click(ui::ControlOf(dialog, id));
}

}  // namespace dravlin::frontend::ui_test
