/*
 * Puts the front end's application, message loop, beep, wait cursor and main window on top of Qt.
 * An Application must exist before windows are made or the loop runs, since it holds the
 * QApplication. The frame takes the main dialog in as a child, and whichever of the two closes
 * first, the closing callback runs from the frame's close event.
 */
#include "frontend/ui/application.h"

#include <QApplication>
#include <QCloseEvent>

#include "frontend/ui/beep.h"
#include "frontend/ui/qt/dialog_window.h"
#include "frontend/ui/qt/pictures.h"
#include "frontend/ui/wait_cursor.h"

namespace dravlin::frontend::ui {

// QApplication keeps the reference to argc, so argc and argv must outlive it.
struct Application::Host {
    QApplication application;
    Host(int& argc, char** argv) : application(argc, argv) {}
};

Application::Application(int& argc, char** argv, const char* name, const char* iconName)
    : host_(std::make_unique<Host>(argc, argv)) {
    QApplication::setApplicationName(name);
    QApplication::setDesktopFileName(name);
    QApplication::setWindowIcon(LoadIcon(iconName));
}

Application::~Application() = default;

int RunMessageLoop() {
    return QApplication::exec();
}

void DispatchWaitingMessages() {
    // Handlers may run inside this call, so the caller's state can have changed when it returns.
    QCoreApplication::processEvents();
}

bool IsControlKeyDown() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void SoundBeep() {
    QApplication::beep();
}

WaitCursor::WaitCursor() {
    // Override cursors stack: with two nested WaitCursors, the wait cursor stays until the outer
    // one ends.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

// The main window: no title of its own (the application sets it), the main dialog as its client,
// shrunk to the client's size; a fixed size with caption, system menu and minimize box.
class FrameWidget : public QWidget {
public:
    FrameWidget(QWidget& client, std::function<void()> closing)
        : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
          closing_(std::move(closing)) {
        setObjectName("frameWindow");
        client.setParent(this, Qt::Widget);
        client.move(0, 0);
        // Read once, so the client needs its final size beforehand.
        setFixedSize(client.size());  // no sizing border
        // The client's end (ExitProgram, Escape) closes the frame with it.
        if (auto* dialog = dynamic_cast<QDialog*>(&client)) connect(dialog, &QDialog::finished, this, &QWidget::close);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (closing_) closing_();
        event->accept();
    }

private:
    std::function<void()> closing_;
};

FrameWindow::FrameWindow(Dialog& client, std::string_view caption, const char* iconName, std::function<void()> closing)
    : widget_(new FrameWidget(WidgetOf(client), std::move(closing))) {
    widget_->setWindowTitle(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    widget_->setWindowIcon(LoadIcon(iconName));
}

FrameWindow::~FrameWindow() {
    // Qt deletes children with their parent, including the client's widget if it still exists.
    delete widget_;
}

void FrameWindow::Show() {
    widget_->show();
}

QWidget& WidgetOf(const FrameWindow& frame) {
    return frame.Widget();
}

}  // namespace dravlin::frontend::ui
