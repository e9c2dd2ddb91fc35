// Helpers of the GUI suites.
//
//   ui_test::AnswerMessageBox(QMessageBox::Yes);     // the next message box is answered with Yes
//   dialog.Execute();                                 // ...which shows it
//   EXPECT_EQ(ui_test::LastMessageBox().text, "Not enough memory...");
//   ui_test::SaveScreenshot(dialog, "main-dialog");   // screenshots/main-dialog.png
//   ui_test::Click(dialog, 1011);                     // a mouse click in the middle of control 1011
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace dravlin::frontend::ui {
class Dialog;
}

namespace dravlin::frontend::ui_test {

struct SeenMessageBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Answers the next message box (or modal dialog) that opens, by its button; as many answers may
// wait as there will be boxes. `inspect` runs first, with the modal widget.
void AnswerMessageBox(QMessageBox::StandardButton button);
// Runs `act` on the next modal window that opens (a dialog that Execute shows), then lets it be.
void OnNextModal(std::function<void(QWidget*)> act);
// The boxes answered so far, the last one first... and how many.
SeenMessageBox LastMessageBox();
int MessageBoxCount();
void ForgetMessageBoxes();

// The widget's window drawn into screenshots/<name>.png of the build tree at the screen's scale,
// and into <name>@2x.png at twice that; returns the path of the first.
QString SaveScreenshot(QWidget& widget, const QString& name);
// The same for the window that holds the dialog (its own, or the frame window around it).
QString SaveScreenshot(const ui::Dialog& dialog, const QString& name);

// A click with the left button in the middle of the widget.
void Click(QWidget* widget);
// The same on the dialog's control of that id (a failure when the dialog has none).
void Click(const ui::Dialog& dialog, int id);

}  // namespace dravlin::frontend::ui_test
