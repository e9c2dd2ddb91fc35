#include "frontend/shell/wdv_appli.h"

#include <filesystem>
#include <system_error>

#include "dravlinw.h"
#include "frontend/shell/wdv_dlg_main.h"
#include "frontend/ui/help_window.h"
#include "frontend/ui/strings.h"

namespace dravlin::frontend {

WDVAppli::WDVAppli(EngineEntryPoints engine) : engine_(engine) {}

WDVAppli::~WDVAppli() = default;

EngineEntryPoints WDVAppli::RealEngine() {
    return {DRAVLINVER, DRAVLININIT, DRAVLINEXIT};
}

void WDVAppli::InitMainWindow() {
    state_.settingsSaved = false;
    if (startDirectory_.empty()) {
        std::error_code error;
        startDirectory_ = std::filesystem::current_path(error).string();
    }
    mainDialog_ = std::make_unique<WDVDlgMain>(*this, engine_);
    mainDialog_->SetSelectors(selectors_);
    frameWindow_ = std::make_unique<ui::FrameWindow>(*mainDialog_, ui::LoadString(kProgramCaption), "APPLI_ICON",
                                                     [this] { FrameClosing(); });
}

void WDVAppli::FrameClosing() {
    mainDialog_->SaveSettingsOnce();
    // The application's CanClose: help is told to quit again.
    if (state_.helpOpened) ui::HelpWindow::Quit();
}

bool WDVAppli::Start() {
    InitMainWindow();
    // The frame's creation sets the main dialog up; the version check or the engine's
    // initialisation may end the program there.
    if (!mainDialog_->EnsureSetUp()) return false;
    mainDialog_->Show();
    frameWindow_->Show();
    return true;
}

int WDVAppli::Run() {
    if (!Start()) return 1;  // the version check or the engine's initialisation ended the program
    return ui::RunMessageLoop();
}

}  // namespace dravlin::frontend
