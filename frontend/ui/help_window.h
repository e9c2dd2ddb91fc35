// The program's own help window: the help pages that ship with the program (resources/help),
// opened at the contents or at a numbered context, and closed on "quit" (WinHelp's HELP_QUIT).
//
//   helpOpened = ui::HelpWindow::Open(frameWindow);           // the contents
//   ui::HelpWindow::Open(frameWindow, ui::kHelpFileSelector);  // context 3
//   ui::HelpWindow::Quit();
#pragma once

class QWidget;

namespace dravlin::frontend::ui {

inline constexpr int kHelpContents = 0;
inline constexpr int kHelpFileSelector = 3;
inline constexpr int kHelpCabinetInspector = 4;

class HelpWindow {
public:
    // Shows the page of that context (the contents for an unknown one) in the one help window,
    // beside `owner`; true when the window is showing.
    static bool Open(QWidget* owner, int context = kHelpContents);
    // Closes the help window if it is open.
    static void Quit();
    // The window while it is open, else null.
    static QWidget* Window();
};

}  // namespace dravlin::frontend::ui
