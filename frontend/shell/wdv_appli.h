// The application object and the frame window, the program's main window around the main dialog.
//
//   WDVAppli appli;        // after the QApplication
//   return appli.Run();    // builds the windows, runs the main dialog's set-up, then the event loop
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "frontend/shell/shell_lifecycle.h"

namespace dravlin::frontend {

class SourceSelectors;
class WDVDlgMain;

// The main window: no title of its own (the application sets it), the main dialog as its client,
// shrunk to the client's size; a fixed size with caption, system menu and minimize box.
class WDVFrameWindow : public QWidget {
public:
    explicit WDVFrameWindow(WDVDlgMain& client);

protected:
    // Closing the frame (its system menu, the keyboard, the main dialog's end) saves the settings
    // unless they were saved, closes help, and ends the program.
    void closeEvent(QCloseEvent* event) override;

private:
    WDVDlgMain& client_;
};

class WDVAppli {
public:
    // engine: the entry points that start-up and exit call; the engine's own unless a test
    // passes others.
    explicit WDVAppli(EngineEntryPoints engine = RealEngine());
    ~WDVAppli();

    // InitMainWindow, the creation of the frame (with the main dialog's set-up) and the event
    // loop; the program's exit code (1 when the set-up ended the program).
    int Run();
    // The windows without the event loop: false when the set-up ended the program.
    bool Start();

    ShellState& State() { return state_; }
    // The current working directory when the main dialog was built.
    const std::string& StartDirectory() const { return startDirectory_; }
    void SetStartDirectory(std::string directory) { startDirectory_ = std::move(directory); }

    // The selectors that the main dialog's add and destination buttons open; given before Run.
    void SetSelectors(SourceSelectors* selectors) { selectors_ = selectors; }

    WDVDlgMain* MainDialog() const { return mainDialog_; }
    WDVFrameWindow* FrameWindow() const { return frameWindow_.get(); }

    // DRAVLINVER, DRAVLININIT and DRAVLINEXIT of the engine library.
    static EngineEntryPoints RealEngine();

private:
    void InitMainWindow();

    EngineEntryPoints engine_;
    ShellState state_;
    std::string startDirectory_;
    SourceSelectors* selectors_ = nullptr;
    WDVDlgMain* mainDialog_ = nullptr;  // owned by the frame
    std::unique_ptr<WDVFrameWindow> frameWindow_;
};

}  // namespace dravlin::frontend
