#include "frontend/shell/wdv_appli.h"

#include <QApplication>
#include <QCloseEvent>
#include <filesystem>
#include <system_error>

#include "dravlinw.h"
#include "frontend/shell/wdv_dlg_main.h"
#include "frontend/ui/help_window.h"
#include "frontend/ui/pictures.h"
#include "frontend/ui/strings.h"

namespace dravlin::frontend {

WDVFrameWindow::WDVFrameWindow(WDVDlgMain& client)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      client_(client) {
    setObjectName("frameWindow");
    client_.setParent(this, Qt::Widget);
    client_.move(0, 0);
    setFixedSize(client_.size());  // no sizing border
    // The main dialog's end (ExitProgram, Escape) closes the frame with it.
    connect(&client_, &QDialog::finished, this, &QWidget::close);
}

void WDVFrameWindow::closeEvent(QCloseEvent* event) {
    client_.SaveSettingsOnce();
    // The application's CanClose: help is told to quit again.
    if (client_.State().helpOpened) ui::HelpWindow::Quit();
    event->accept();
}

WDVAppli::WDVAppli(EngineEntryPoints engine) : engine_(engine) {}

WDVAppli::~WDVAppli() = default;

EngineEntryPoints WDVAppli::RealEngine() { return {DRAVLINVER, DRAVLININIT, DRAVLINEXIT}; }

void WDVAppli::InitMainWindow() {
    state_.settingsSaved = false;
    if (startDirectory_.empty()) {
        std::error_code error;
        startDirectory_ = std::filesystem::current_path(error).string();
    }
    mainDialog_ = new WDVDlgMain(*this, engine_);
    mainDialog_->selectors = selectors_;
    frameWindow_ = std::make_unique<WDVFrameWindow>(*mainDialog_);
    frameWindow_->setWindowTitle(ui::LoadString(kProgramCaption));
    frameWindow_->setWindowIcon(ui::LoadIcon("APPLI_ICON"));
}

bool WDVAppli::Start() {
    InitMainWindow();
    // The frame's creation sets the main dialog up; the version check or the engine's
    // initialisation may end the program there.
    if (!mainDialog_->EnsureSetUp()) return false;
    mainDialog_->show();
    frameWindow_->show();
    return true;
}

int WDVAppli::Run() {
    if (!Start()) return 1;  // the version check or the engine's initialisation ended the program
    return QApplication::exec();
}

}  // namespace dravlin::frontend
