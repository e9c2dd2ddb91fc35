// The Win32 window of a ui::Dialog: a dialog made by the system's dialog manager from the
// template's in-memory form, its controls found by id, its notifications reported to the dialog
// (only the user's: what the dialog's own calls change never reports), its picture buttons and
// owner-drawn lists drawn in answer to WM_DRAWITEM. Programs and tests that stand on Win32 reach
// a dialog's window and controls through here.
#pragma once

#include "frontend/ui/win32/system_headers.h"
// (system_headers.h first.)
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ui/application.h"
#include "frontend/ui/dialog.h"
#include "frontend/ui/win32/dialog_template_memory.h"
#include "frontend/ui/win32/list_controls.h"

namespace dravlin::frontend::ui {

class DialogWindow {
public:
    // `owner`: the window of the parent dialog (its frame's when that is a frame's client), or null.
    DialogWindow(Dialog& owner, HWND ownerWindow);
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    Dialog& Owner() const { return owner_; }
    // Null once the system has destroyed the window (with the frame window around it).
    HWND Handle() const { return window_; }
    HWND Control(int id) const { return window_ ? GetDlgItem(window_, id) : nullptr; }
    const resources::ControlTemplate* ControlTemplate(int id) const;
    ItemList* List(int id) const;
    // The window that holds the dialog: its own, or the frame window's around it.
    HWND TopWindow() const;
    UINT Dpi() const;

    void Watch(Notify notify, int id);
    void DeleteOwnerWhenClosed() { deleteOwner_ = true; }
    void SetMinimumFrameSize(SIZE frame) { minimumFrame_ = frame; }
    SIZE MinimumFrameSize() const { return minimumFrame_; }
    void SetWaiting(bool waiting);
    void RunSoon(std::function<void()> work);
    // The dialog becomes the client of a frame window: a child window filling its inner area,
    // whose end closes the frame. Answers the inner size that the frame needs.
    SIZE PutInFrame(HWND frame);
    HWND Frame() const { return frame_; }
    // The control that had the focus when the frame lost it, or the dialog's first.
    void RestoreFocus();
    HWND lastFocus = nullptr;
    void FocusControl(HWND control);
    void Show();
    // Moves the window to the template's place in the parent dialog's inner area.
    void PlaceInParent();
    int RunModal();
    void Finish();
    HFONT KeepFont(HFONT font);

    // The dialog window that holds `window` (the dialog itself or one of its controls), or null.
    static DialogWindow* Of(HWND window);
    // Gives the message to the dialog manager of the dialog it is meant for (keyboard
    // navigation, mnemonics, Enter and Escape); false when no dialog of the program took it.
    static bool TakeDialogMessage(MSG& message);
    // The message loop's one step: false once WM_QUIT has come.
    static bool DispatchOne(MSG& message);

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Commanded(WPARAM wParam, LPARAM lParam);
    void Focused(int id, bool pushButton);
    bool SetCursorFor(HWND control);
    int ControlUnder(HWND control) const;
    void Closing();
    int DefaultButton() const;
    bool Drawn(const DRAWITEMSTRUCT& item);

    Dialog& owner_;
    HWND window_ = nullptr;
    HWND frame_ = nullptr;
    HWND parentDialog_ = nullptr;  // the parent dialog's window, whose inner area places this one
    win32::DialogTemplateMemory memory_;
    // The controls behind the lists, then the lists' handles that stand on them.
    std::map<int, std::unique_ptr<ListWidget>> listWidgets_;
    std::map<int, std::unique_ptr<DropDownWidget>> dropDowns_;
    std::map<int, std::unique_ptr<ItemList>> lists_;
    std::map<int, bool> focusWatched_;
    bool mouseWatched_ = false;
    bool created_ = false;
    bool deleteOwner_ = false;
    bool destroying_ = false;  // the owner is going: nothing reaches it any more
    bool modal_ = false;
    bool waiting_ = false;
    int templateDefault_ = 0;
    int currentDefault_ = 0;
    HWND pendingFocus_ = nullptr;
    HWND disabledOwner_ = nullptr;
    SIZE minimumFrame_{0, 0};
    std::deque<std::function<void()>> soon_;
    std::vector<HFONT> fonts_;
};

// A multi-line edit control keeps its lines with CR LF; the program's texts have '\n'.
std::wstring WithCrLf(std::wstring_view text);
std::wstring WithoutCrLf(std::wstring_view text);

// The dialog's window and its controls, for what stands on Win32 (the tests).
HWND WindowOf(const Dialog& dialog);
HWND ControlOf(const Dialog& dialog, int id);
// The frame window's.
HWND WindowOf(const FrameWindow& frame);
// The help window while it is open, else null.
HWND HelpWindowHandle();
// Whether any wait cursor is in place (WaitCursor or a dialog's SetWaitCursor).
bool WaitCursorShown();

}  // namespace dravlin::frontend::ui
