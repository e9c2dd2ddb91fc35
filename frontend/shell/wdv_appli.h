// The application object and the frame window, the program's main window around the main dialog.
//
//   WDVAppli appli;        // after the ui::Application
//   return appli.Run();    // builds the windows, runs the main dialog's set-up, then the message loop
#pragma once

#include <memory>
#include <string>

#include "frontend/shell/shell_lifecycle.h"
#include "frontend/ui/application.h"

namespace dravlin::frontend {

class SourceSelectors;
class WDVDlgMain;

class WDVAppli {
public:
    // engine: the entry points that start-up and exit call; the engine's own unless a test
    // passes others.
    explicit WDVAppli(EngineEntryPoints engine = RealEngine());
    ~WDVAppli();

    // InitMainWindow, the creation of the frame (with the main dialog's set-up) and the message
    // loop; the program's exit code (1 when the set-up ended the program).
    int Run();
    // The windows without the message loop: false when the set-up ended the program.
    bool Start();

    ShellState& State() { return state_; }
    // The current working directory when the main dialog was built.
    const std::string& StartDirectory() const { return startDirectory_; }
    void SetStartDirectory(std::string directory) { startDirectory_ = std::move(directory); }

    // The selectors that the main dialog's add and destination buttons open; given before Run.
    void SetSelectors(SourceSelectors* selectors) { selectors_ = selectors; }

    WDVDlgMain* MainDialog() const { return mainDialog_.get(); }
    // The main window: no title of its own (the application sets it), the main dialog as its
    // client; closing it (its system menu, the keyboard, the main dialog's end) saves the
    // settings unless they were saved, closes help, and ends the program.
    ui::FrameWindow* FrameWindow() const { return frameWindow_.get(); }

    // DRAVLINVER, DRAVLININIT and DRAVLINEXIT of the engine library.
    static EngineEntryPoints RealEngine();

private:
    void InitMainWindow();
    void FrameClosing();

    EngineEntryPoints engine_;
    ShellState state_;
    std::string startDirectory_;
    SourceSelectors* selectors_ = nullptr;
    // The frame holds the main dialog's window, so the dialog goes first.
    std::unique_ptr<ui::FrameWindow> frameWindow_;
    std::unique_ptr<WDVDlgMain> mainDialog_;
};

}  // namespace dravlin::frontend
