// The program's own help window: the help pages that ship with the program (resources/help),
// opened at the contents or at a numbered context, and closed on "quit" (WinHelp's HELP_QUIT).
//
//   helpOpened = ui::HelpWindow::Open(mainDialog);                  // the contents
//   ui::HelpWindow::Open(mainDialog, ui::kHelpFileSelector);        // context 3
//   ui::HelpWindow::Quit();
#pragma once

namespace dravlin::frontend::ui {

class Dialog;

inline constexpr int kHelpContents = 0;
inline constexpr int kHelpFileSelector = 3;
inline constexpr int kHelpCabinetInspector = 4;

// Window system.
class HelpWindow {
public:
    // Shows the page of that context (the contents for an unknown one) in the one help window,
    // beside the window that holds `owner` (the frame window around the main dialog); true
    // when the window is showing.
    static bool Open(const Dialog* owner, int context = kHelpContents);
    // Closes the help window if it is open.
    static void Quit();
    static bool IsOpen();
};

}  // namespace dravlin::frontend::ui
