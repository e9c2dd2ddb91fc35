// The window system for the program as a whole: its start, its message loop, and what the
// dialogs ask of it between their own windows.
//
//   ui::Application application(argc, argv, "wdravlin", "APPLI_ICON");
//   ...                                   // the windows
//   return ui::RunMessageLoop();          // until the last window closes
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace dravlin::frontend::ui {

class Dialog;

// Window system, everything below.
class Application {
public:
    // The window system opened for this program (its options, as -platform offscreen, taken
    // from the command line), under its name, with its icon of resources/icons.
    Application(int& argc, char** argv, const char* name, const char* iconName);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    struct Host;
    std::unique_ptr<Host> host_;
};

// The message loop, until the program's windows have closed; the program's exit code.
int RunMessageLoop();
// Dispatches the messages that wait, so that the windows stay alive during a long task
// (the PeekMessage loop of a run), and returns.
void DispatchWaitingMessages();
// Whether the Ctrl key is held down now.
bool IsControlKeyDown();

// The program's main window around the main dialog (`client`): the caption and the icon given,
// a fixed size with caption, system menu and minimize box, the client as its whole inner area.
// Closing it (its system menu, the keyboard, the client's end) runs `closing` first.
class FrameWidget;
class FrameWindow {
public:
    FrameWindow(Dialog& client, std::string_view caption, const char* iconName, std::function<void()> closing);
    ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    void Show();
    FrameWidget& Widget() const { return *widget_; }

private:
    FrameWidget* widget_;
};

}  // namespace dravlin::frontend::ui
