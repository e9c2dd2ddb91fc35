/*
 * Runs each dialog as a native Win32 dialog window and implements the window-system half of Dialog
 * on top of it. The constructor creates a hidden window from the template and wraps its lists.
 * Procedure then passes the window's messages to Handle, which turns them into calls on the owning
 * Dialog, such as Command, Notified and Resized. Modal dialogs run their own message loop until
 * the owner has ended, while work that must wait for a handler to return is posted as a message.
 * Window handles become null once the window is destroyed, so many methods test them first.
 */
#include "frontend/ui/win32/dialog_window.h"
// (dialog_window.h includes the system's headers first.)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "frontend/ui/beep.h"
#include "frontend/ui/win32/button_faces.h"
#include "frontend/ui/win32/wide_text.h"

namespace dravlin::frontend::ui {
namespace {

using resources::ControlKind;
using win32::Utf16;
using win32::Utf8;

// The backend's own messages to a dialog: run the work that RunSoon queued; delete the dialog
// that closed (after the handler that closed it has returned).
constexpr UINT kRunSoonMessage = WM_APP + 1;
constexpr UINT kDeleteMessage = WM_APP + 2;

// The window around the dialog, from its template's style.
DWORD WindowStyleOf(const resources::DialogTemplate& dialog) {
    // WS_VISIBLE is left out, so the window stays hidden until Show, when its contents are set up.
    DWORD style = WS_POPUP | WS_CAPTION;
    style |= (dialog.style & resources::kSizingFrame) ? DWORD(WS_THICKFRAME) : DWORD(DS_MODALFRAME);
    if (dialog.style & resources::kSystemMenu) style |= WS_SYSMENU;
    if (dialog.style & resources::kMaximizeBox) style |= WS_MAXIMIZEBOX;
    return style;
}

// The windows that Of searches. The pointers do not own: the constructor adds one, and
// WM_NCDESTROY or the destructor takes it out, so that the message loop never meets a deleted
// window.
std::vector<DialogWindow*>& LiveWindows() {
    static std::vector<DialogWindow*> windows;
    return windows;
}

// Check boxes and radio buttons are of the same window class, but are not among the buttons that
// can become the default.
bool IsPushLike(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::PictureButton;
}

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // One more character for the terminating null. The text is then cut to the count really
    // copied, as the reported length may be larger than the text.
    std::wstring text(size_t(length) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

bool Contains(const RECT& rect, POINT at) {
    return at.x >= rect.left && at.x < rect.right && at.y >= rect.top && at.y < rect.bottom;
}

}  // namespace

// Multi-line edit controls break lines at CR LF only. An existing pair is not doubled: "a\nb\r\nc"
// becomes "a\r\nb\r\nc".
std::wstring WithCrLf(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) out.push_back(L'\r');
        out.push_back(text[i]);
    }
    return out;
}

// Drops a CR only where an LF follows, so a lone CR survives: "a\r\nb\rc" becomes "a\nb\rc".
std::wstring WithoutCrLf(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
        out.push_back(text[i]);
    }
    return out;
}

DialogWindow::DialogWindow(Dialog& owner, HWND ownerWindow)
    : owner_(owner), parentDialog_(ownerWindow), memory_(owner.Template(), WindowStyleOf(owner.Template())) {
    const resources::DialogTemplate& dialogTemplate = owner.Template();
    // `this` travels as the creation parameter to WM_INITDIALOG, where Procedure stores it with
    // the window. That happens inside this call, so window_ is already set when messages arrive
    // before the call returns.
    window_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), memory_.Get(), ownerWindow, Procedure,
                                         reinterpret_cast<LPARAM>(this));
    if (!window_) {
        std::fprintf(stderr, "wdravlin: the window of %s cannot be made (error %lu)\n", dialogTemplate.name,
                     GetLastError());
        std::abort();
    }
    LiveWindows().push_back(this);
    for (const resources::ControlTemplate& control : dialogTemplate.controls) {
        HWND handle = Control(control.id);
        // Controls that share kNoId cannot be told apart by id, so they get no wrapper and no
        // focus reports.
        if (control.id == resources::kNoId || !handle) continue;
        const bool ownerDrawn = control.style & resources::kOwnerDrawn;
        if (control.kind == ControlKind::ListBox) {
            // The widget wraps the native control and is what Drawn and Commanded look up; the
            // list built on it is what List hands to the dialog. Both are kept under the control's
            // id.
            auto& widget = listWidgets_[control.id] = std::make_unique<ListWidget>(handle, ownerDrawn);
            lists_[control.id] =
                ownerDrawn ? std::make_unique<OwnerDrawnList>(*widget) : std::make_unique<ListBox>(*widget);
        } else if (control.kind == ControlKind::DropDownList) {
            auto& widget = dropDowns_[control.id] = std::make_unique<DropDownWidget>(handle, ownerDrawn);
            lists_[control.id] = std::make_unique<DropDownList>(*widget);
        } else if (control.kind != ControlKind::Picture && control.kind != ControlKind::Shade &&
                   control.kind != ControlKind::StaticText && control.kind != ControlKind::Edit) {
            // Buttons report their focus, which moves the default button and reaches FocusIn.
            SetWindowLongPtrW(handle, GWL_STYLE, GetWindowLongPtrW(handle, GWL_STYLE) | BS_NOTIFY);
        }
        // If a template marks several push buttons as default, the last one counts.
        if (IsPushLike(control.kind) && (control.style & resources::kDefaultButton)) templateDefault_ = control.id;
    }
    // A window of its own shows the program's icon, as the frame window does.
    if (!ownerWindow) {
        for (const auto& [which, metric] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
            const int side = GetSystemMetricsForDpi(metric, Dpi());
            // LR_SHARED leaves the icon with the system, so it must not be destroyed here. The
            // size is that of the window's own DPI.
            HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), L"APPLI_ICON", IMAGE_ICON, side, side, LR_SHARED);
            if (icon) SendMessageW(window_, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
        }
    }
    // An owner-drawn button has no default style: the dialog names the one Enter presses.
    if (templateDefault_) SendMessageW(window_, DM_SETDEFID, WPARAM(templateDefault_), 0);
    currentDefault_ = templateDefault_;
    // Set last: from here on WM_SIZE is passed to the owner.
    created_ = true;
}

DialogWindow::~DialogWindow() {
    // Set before the window goes, because DestroyWindow sends its messages at once: Handle then
    // calls nothing on the owner, and WM_NCDESTROY does not delete an owner that is already being
    // deleted.
    destroying_ = true;
    if (window_) ::DestroyWindow(window_);
    auto& live = LiveWindows();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // After the window, since its controls use these fonts until they are destroyed.
    for (HFONT font : fonts_) DeleteObject(font);
}

// Gives a pointer into the owner's template, or null for an id that the template does not have.
const resources::ControlTemplate* DialogWindow::ControlTemplate(int id) const {
    for (const resources::ControlTemplate& control : owner_.Template().controls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

ItemList* DialogWindow::List(int id) const {
    const auto found = lists_.find(id);
    return found != lists_.end() ? found->second.get() : nullptr;
}

// The window to move, measure or raise: the surrounding frame once PutInFrame has been called,
// else the dialog itself.
HWND DialogWindow::TopWindow() const {
    return frame_ ? frame_ : window_;
}

UINT DialogWindow::Dpi() const {
    return window_ ? GetDpiForWindow(window_) : GetDpiForSystem();
}

// Accepts the dialog window or a descendant at any depth, so a message for the edit field inside a
// combo box finds its dialog too.
DialogWindow* DialogWindow::Of(HWND window) {
    for (DialogWindow* each : LiveWindows()) {
        if (each->window_ && (each->window_ == window || IsChild(each->window_, window))) return each;
    }
    return nullptr;
}

bool DialogWindow::TakeDialogMessage(MSG& message) {
    DialogWindow* dialog = message.hwnd ? Of(message.hwnd) : nullptr;
    // IsDialogMessageW handles Tab, arrows, Enter, Escape and mnemonics, and dispatches the
    // message itself. After true the caller must not translate or dispatch it again.
    return dialog && IsDialogMessageW(dialog->window_, &message);
}

bool DialogWindow::DispatchOne(MSG& message) {
    // 0 means WM_QUIT and -1 an error; both end the caller's loop. After WM_QUIT `message` still
    // holds the exit code, which RunModal needs.
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) return false;
    if (!TakeDialogMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

void DialogWindow::Watch(Notify notify, int id) {
    if (notify == Notify::MouseOver) {
        mouseWatched_ = true;
        return;
    }
    // Watching a control that does not exist ends the program at once, rather than leaving a
    // handler that never runs. MouseOver concerns the whole dialog and needs no id.
    if (!Control(id)) {
        std::fprintf(stderr, "wdravlin: %s has no control %d\n", owner_.Template().name, id);
        std::abort();
    }
    if (notify == Notify::FocusIn) {
        // Focused tests only whether the id is present, not the value.
        focusWatched_[id] = true;
    } else if (notify == Notify::KeyTyped) {
        // For a control that is not a list box this does nothing.
        if (const auto list = listWidgets_.find(id); list != listWidgets_.end()) {
            list->second->keyTyped = [this, id](int character) { owner_.Notified(Notify::KeyTyped, id, character); };
        }
    }
    // Selections and double clicks reach the dialog through WM_COMMAND whether watched or not.
}

INT_PTR CALLBACK DialogWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<DialogWindow*>(lParam)->window_ = window;
        // The focus is given when the dialog is first shown, not while it is made hidden.
        return FALSE;
    }
    if (message == WM_MEASUREITEM) {
        // Sent while the lists are made, before WM_INITDIALOG: the items take the height of a
        // line of the system font until the dialog sets its own.
        auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // A combo box also asks with item -1, which means its closed selection field; that one
        // keeps the system's height.
        if (measure.CtlType == ODT_LISTBOX || (measure.CtlType == ODT_COMBOBOX && measure.itemID != UINT(-1))) {
            // SystemLineHeight is in pixels at 100 %, so it is scaled to the window: 16 becomes 24
            // at 144 DPI.
            measure.itemHeight =
                UINT(MulDiv(SystemLineHeight(), int(GetDpiForWindow(window)), USER_DEFAULT_SCREEN_DPI));
            // A dialog procedure's own return value only says that the message was handled; the
            // result for the sender goes through DWLP_MSGRESULT. WM_DRAWITEM and WM_SETCURSOR do
            // the same below.
            SetWindowLongPtrW(window, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    }
    // Null until WM_INITDIALOG has stored the object; messages before that get the system's
    // default handling.
    auto* self = reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    return self ? self->Handle(message, wParam, lParam) : FALSE;
}

INT_PTR DialogWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled even during destruction, ahead of the destroying_ test, so that window_ never keeps
    // a dead handle.
    if (message == WM_NCDESTROY) {
        window_ = nullptr;
        auto& live = LiveWindows();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
        // Last: the owner takes this window with it.
        if (deleteOwner_ && !destroying_) delete &owner_;
        return FALSE;
    }
    if (destroying_) return FALSE;
    switch (message) {
        case WM_COMMAND: Commanded(wParam, lParam); return TRUE;
        case WM_DRAWITEM:
            if (!Drawn(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return FALSE;
            SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_SETCURSOR:
            if (!SetCursorFor(reinterpret_cast<HWND>(wParam))) return FALSE;
            SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_SIZE:
            // (Also sent while the window is made, before the dialog above it exists.)
            if (created_ && wParam != SIZE_MINIMIZED) owner_.Resized({LOWORD(lParam), HIWORD(lParam)});
            return TRUE;
        case WM_GETMINMAXINFO:
            // One positive side is enough to set the limits; with neither, the system's own
            // minimum stays.
            if (minimumFrame_.cx > 0 || minimumFrame_.cy > 0) {
                auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
                limits.ptMinTrackSize = {minimumFrame_.cx, minimumFrame_.cy};
                return TRUE;
            }
            return FALSE;
        case WM_ACTIVATE:
            // The focus asked for while the dialog was hidden is given on activation. TRUE keeps
            // the default dialog procedure from choosing a focus of its own afterwards.
            if (LOWORD(wParam) != WA_INACTIVE && pendingFocus_) {
                SetFocus(pendingFocus_);
                pendingFocus_ = nullptr;
                return TRUE;
            }
            return FALSE;
        // TRUE also keeps the default dialog procedure from turning the close into a Cancel
        // command.
        case WM_CLOSE: Closing(); return TRUE;
        case kRunSoonMessage:
            if (!soon_.empty()) {
                // Moved out and removed from the queue before it runs, so the function outlives
                // the dialog if it deletes it, and work that it queues itself waits for its own
                // message.
                const std::function<void()> work = std::move(soon_.front());
                soon_.pop_front();
                work();  // (it may end and delete the dialog: nothing of it is used after)
            }
            return TRUE;
        // WM_NCDESTROY arrives inside this call and may delete the owner and this object, so
        // nothing of it is touched afterwards.
        case kDeleteMessage: ::DestroyWindow(window_); return TRUE;
    }
    return FALSE;
}

// Turns control notifications into the owner's calls. Lists report selections and double clicks,
// buttons become Command, and a gained focus goes through Focused, which also looks after the
// default button.
void DialogWindow::Commanded(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    const resources::ControlTemplate* control = ControlTemplate(id);
    // A command without a control of the dialog behind it: Enter or Escape where the dialog has
    // no such button, or the keyboard's IDOK and IDCANCEL.
    if (!control || !lParam) {
        if (code == BN_CLICKED) owner_.Command(id);
        return;
    }
    switch (control->kind) {
        case ControlKind::ListBox: {
            const ListWidget& list = *listWidgets_.at(id);
            // Tested before Quiet, which holds back selections and double clicks but not the
            // focus.
            if (code == LBN_SETFOCUS) {
                Focused(id, false);
            } else if (list.Quiet()) {
                return;
            } else if (code == LBN_SELCHANGE) {
                owner_.Notified(Notify::SelectionChanged, id, id);
            } else if (code == LBN_DBLCLK) {
                owner_.Notified(Notify::DoubleClicked, id, id);
            }
            return;
        }
        case ControlKind::DropDownList:
            if (code == CBN_SETFOCUS) {
                Focused(id, false);
            } else if (code == CBN_SELCHANGE && !dropDowns_.at(id)->Quiet()) {
                owner_.Notified(Notify::SelectionChanged, id, id);
            }
            return;
        case ControlKind::Edit:
            if (code == EN_SETFOCUS) Focused(id, false);
            return;
        case ControlKind::StaticText:
        case ControlKind::Picture:
        case ControlKind::Shade: return;
        default: break;
    }
    if (code == BN_SETFOCUS) {
        Focused(id, IsPushLike(control->kind));
    } else if (code == BN_CLICKED || (code == BN_DOUBLECLICKED && control->kind == ControlKind::PictureButton)) {
        // A quick second click on a picture button is a second press, not a double click.
        owner_.Command(id);
    }
}

// With template default 1, focus on push button 5 makes 5 the default; moving on to an edit field
// makes it 1 again. If the template names no default, the last focused push button keeps the role.
void DialogWindow::Focused(int id, bool pushButton) {
    // A push button with the focus is the one that Enter presses; once the focus leaves the push
    // buttons, the template's default button is again.
    const int wanted = pushButton ? id : templateDefault_;
    if (wanted != currentDefault_ && wanted != 0) {
        const int before = currentDefault_;
        currentDefault_ = wanted;
        SendMessageW(window_, DM_SETDEFID, WPARAM(wanted), 0);
        // Both are repainted, because a picture button gets its second black line from
        // DefaultButton at the time it is drawn.
        for (int each : {before, wanted}) {
            if (HWND button = Control(each)) InvalidateRect(button, nullptr, FALSE);
        }
    }
    if (focusWatched_.count(id)) owner_.Notified(Notify::FocusIn, id, id);
}

int DialogWindow::DefaultButton() const {
    return currentDefault_;
}

// False means that nothing was painted, and the message goes back to the system as unhandled.
bool DialogWindow::Drawn(const DRAWITEMSTRUCT& item) {
    const int id = int(item.CtlID);
    switch (item.CtlType) {
        case ODT_BUTTON:
        case ODT_STATIC:
            win32::DrawPictureControl(item, Dpi(), item.CtlType == ODT_BUTTON && id == DefaultButton());
            return true;
        case ODT_LISTBOX:
            if (const auto list = listWidgets_.find(id); list != listWidgets_.end()) {
                list->second->Draw(item, Dpi());
                return true;
            }
            return false;
        case ODT_COMBOBOX:
            if (const auto box = dropDowns_.find(id); box != dropDowns_.end()) {
                box->second->Draw(item, Dpi());
                return true;
            }
            return false;
    }
    return false;
}

bool DialogWindow::SetCursorFor(HWND control) {
    // WM_SETCURSOR comes as the mouse moves over the dialog and its controls, so it also serves as
    // the mouse-over report. The owner may hear of the same control many times in a row.
    if (mouseWatched_) owner_.Notified(Notify::MouseOver, resources::kNoId, ControlUnder(control));
    if (waiting_ || WaitCursorShown()) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        // True stops further handling, so that the control under the mouse does not put its own
        // cursor back.
        return true;
    }
    return false;
}

int DialogWindow::ControlUnder(HWND control) const {
    if (control == window_) {
        // Labels, pictures and group boxes let the mouse through to the dialog: the control
        // under the mouse is the label or picture whose box holds it.
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(window_, &at);
        for (const resources::ControlTemplate& each : owner_.Template().controls) {
            if (each.id == resources::kNoId ||
                (each.kind != ControlKind::StaticText && each.kind != ControlKind::Picture)) {
                continue;
            }
            HWND child = Control(each.id);
            RECT box;
            if (!child || !IsWindowVisible(child) || !GetWindowRect(child, &box)) continue;
            // From screen to client coordinates, as `at` is. The first visible box in template
            // order that holds the point wins.
            MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&box), 2);
            if (Contains(box, at)) return each.id;
        }
        return resources::kNoId;
    }
    while (control && GetParent(control) != window_) control = GetParent(control);
    return control ? GetDlgCtrlID(control) : resources::kNoId;
}

void DialogWindow::SetWaiting(bool waiting) {
    waiting_ = waiting;
    POINT at;
    GetCursorPos(&at);
    // The system asks for a cursor only when the mouse moves, so a resting mouse over this dialog
    // gets the new one here. The arrow lasts until the next WM_SETCURSOR.
    HWND under = WindowFromPoint(at);
    if (under && (under == window_ || IsChild(window_, under))) {
        SetCursor(LoadCursorW(nullptr, waiting || WaitCursorShown() ? IDC_WAIT : IDC_ARROW));
    }
}

// Posting delays the work until the current handler has returned to the message loop. Each call
// posts one message and each message runs one entry, so the work runs in the order queued.
void DialogWindow::RunSoon(std::function<void()> work) {
    soon_.push_back(std::move(work));
    PostMessageW(window_, kRunSoonMessage, 0, 0);
}

// Turns the pop-up into a borderless child that fills `frame`, and returns its client size so that
// the caller can fit the frame around it. From then on Finish closes the frame instead of hiding
// the dialog.
SIZE DialogWindow::PutInFrame(HWND frame) {
    RECT client;
    // Read before the styles change: without the caption and borders the same window would have a
    // larger client area.
    GetClientRect(window_, &client);
    const LONG_PTR removed = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_MAXIMIZEBOX |
                             WS_MINIMIZEBOX | WS_BORDER | WS_DLGFRAME;
    // Windows expects WS_POPUP to be replaced by WS_CHILD before SetParent is called.
    // WS_EX_CONTROLPARENT lets Tab reach the controls inside the child.
    SetWindowLongPtrW(window_, GWL_STYLE, (GetWindowLongPtrW(window_, GWL_STYLE) & ~removed) | WS_CHILD);
    SetWindowLongPtrW(window_, GWL_EXSTYLE,
                      (GetWindowLongPtrW(window_, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE)) |
                          WS_EX_CONTROLPARENT);
    SetParent(window_, frame);
    // SWP_FRAMECHANGED makes the new styles take effect, as the system otherwise keeps the old
    // border measurements.
    SetWindowPos(window_, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    frame_ = frame;
    parentDialog_ = nullptr;
    return {client.right, client.bottom};
}

void DialogWindow::RestoreFocus() {
    if (!window_) return;
    // The control that last had the focus comes first, if it still exists in this dialog, then the
    // one waiting in pendingFocus_, then the first tab stop.
    HWND focus = lastFocus && IsWindow(lastFocus) && IsChild(window_, lastFocus) ? lastFocus : pendingFocus_;
    if (!focus) focus = GetNextDlgTabItem(window_, nullptr, FALSE);
    pendingFocus_ = nullptr;
    if (focus) SetFocus(focus);
}

// A hidden dialog cannot take the focus, so the request waits for Show, WM_ACTIVATE or
// RestoreFocus. A later request replaces an earlier one.
void DialogWindow::FocusControl(HWND control) {
    if (!control) return;
    if (window_ && IsWindowVisible(window_)) {
        SetFocus(control);
    } else {
        pendingFocus_ = control;
    }
}

void DialogWindow::Show() {
    if (!window_) return;
    ShowWindow(window_, SW_SHOW);
    // ShowWindow may already have given the focus through WM_ACTIVATE. Inside a frame that is
    // still hidden the dialog is not yet visible, and the request is left for RestoreFocus.
    if (pendingFocus_ && IsWindowVisible(window_)) {
        SetFocus(pendingFocus_);
        pendingFocus_ = nullptr;
    }
}

void DialogWindow::PlaceInParent() {
    if (!parentDialog_ || !window_) return;
    // The template's place is in this dialog's units, from the parent's inner area's corner.
    RECT place{owner_.Template().rect.x, owner_.Template().rect.y, 0, 0};
    // Dialog units depend on the dialog's font, so the window itself has to convert them to
    // pixels.
    MapDialogRect(window_, &place);
    POINT at{place.left, place.top};
    ClientToScreen(parentDialog_, &at);
    SetWindowPos(window_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int DialogWindow::RunModal() {
    HWND owner = GetWindow(window_, GW_OWNER);
    // Only an owner that was enabled is disabled and remembered, so a nested dialog does not
    // enable a window that another one is still blocking.
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        disabledOwner_ = owner;
    }
    modal_ = true;
    Show();
    MSG message{};
    bool quit = false;
    // Ends when the owner has its result, when the window is destroyed, or on WM_QUIT.
    while (window_ && !owner_.HasEnded()) {
        if (!DispatchOne(message)) {
            quit = true;
            break;
        }
    }
    modal_ = false;
    // The owner enabled before this window goes, so that the system activates it again.
    if (disabledOwner_) EnableWindow(disabledOwner_, TRUE);
    disabledOwner_ = nullptr;
    if (window_) ShowWindow(window_, SW_HIDE);
    // This loop took the WM_QUIT out of the queue, so it is posted again with its exit code for
    // the loop outside.
    if (quit) PostQuitMessage(int(message.wParam));
    return owner_.Result();
}

// Takes the dialog off the screen after its end. An owner is enabled before the dialog hides, so
// that it can become active again, and the deletion is only posted, because the handler that ended
// the dialog is still running.
void DialogWindow::Finish() {
    if (!window_) return;
    if (frame_) {
        // The client's end closes its frame, once the handler that ended it has returned.
        PostMessageW(frame_, WM_CLOSE, 0, 0);
        return;
    }
    if (disabledOwner_) {
        EnableWindow(disabledOwner_, TRUE);
        disabledOwner_ = nullptr;
    }
    ShowWindow(window_, SW_HIDE);
    if (deleteOwner_) PostMessageW(window_, kDeleteMessage, 0, 0);
}

void DialogWindow::Closing() {
    // Closing from the window frame (SC_CLOSE, Alt+F4): the dialog may refuse, else it ends cancelled.
    if (!owner_.AcceptsClose()) return;
    // AcceptsClose refuses silently, CanClose with a beep. A dialog that already has its result
    // only needs its window finished, without a second end.
    if (!owner_.CanClose()) {
        Beep();
        return;
    }
    if (owner_.HasEnded()) {
        Finish();
    } else {
        owner_.EndDialog(kIdCancel);
    }
}

// Takes ownership of the font until the dialog is destroyed, since WM_SETFONT leaves it with the
// sender. A replaced font is kept until then too.
HFONT DialogWindow::KeepFont(HFONT font) {
    if (font) fonts_.push_back(font);
    return font;
}

// ui::Dialog's window-system members.

void Dialog::CreateWindow(Dialog* parent) {
    // The parent becomes the window's owner, so the dialog stays above it; without one the dialog
    // stands alone and gets the program's icon.
    window_ = new DialogWindow(*this, parent != nullptr && parent->window_ ? parent->window_->Handle() : nullptr);
}

void Dialog::DestroyWindow() {
    DialogWindow* window = window_;
    // Cleared before the deletion, so a second call deletes null, which does nothing.
    window_ = nullptr;
    delete window;
}

ItemList* Dialog::FindList(int id) const {
    return window_->List(id);
}

void Dialog::WatchControl(Notify notify, int id) {
    window_->Watch(notify, id);
}

bool Dialog::IsChecked(int id) const {
    HWND control = window_->Control(id);
    return control && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Dialog::SetChecked(int id, bool checked) {
    HWND control = window_->Control(id);
    if (!control) return;
    const resources::ControlTemplate* own = window_->ControlTemplate(id);
    // BM_SETCHECK changes one button only; unlike a click, it does not clear the rest of the
    // group. Clearing a radio button leaves the others as they are.
    if (checked && own && own->kind == ControlKind::RadioButton) {
        for (const resources::ControlTemplate& other : template_->controls) {
            if (other.kind == ControlKind::RadioButton && other.radioGroup == own->radioGroup && other.id != id) {
                if (HWND button = window_->Control(other.id)) SendMessageW(button, BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
    }
    SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string Dialog::Text(int id) const {
    HWND control = window_->Control(id);
    if (!control) return {};
    const resources::ControlTemplate* own = window_->ControlTemplate(id);
    const std::wstring text = WindowText(control);
    // Undoes the CR LF pairs that SetText puts in, so that the dialog sees the same line ends it
    // set.
    if (own && own->kind == ControlKind::Edit && (own->style & resources::kMultiLine)) return Utf8(WithoutCrLf(text));
    return Utf8(text);
}

void Dialog::SetText(int id, std::string_view utf8) {
    HWND control = window_->Control(id);
    if (!control) return;
    const resources::ControlTemplate* own = window_->ControlTemplate(id);
    std::wstring text = Utf16(utf8);
    if (own && own->kind == ControlKind::Edit && (own->style & resources::kMultiLine)) text = WithCrLf(text);
    // Only typed letters become lower case: a text that the dialog shows stays as it is.
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    // ES_LOWERCASE would also convert a text set by the program, so the style is taken off for
    // this one call and then put back.
    if (style & ES_LOWERCASE) SetWindowLongPtrW(control, GWL_STYLE, style & ~LONG_PTR(ES_LOWERCASE));
    SetWindowTextW(control, text.c_str());
    if (style & ES_LOWERCASE) SetWindowLongPtrW(control, GWL_STYLE, style);
}

// Limits what the user can enter; a longer text from SetText is not cut.
void Dialog::SetTextLimit(int id, int characters) {
    if (HWND control = window_->Control(id)) SendMessageW(control, EM_SETLIMITTEXT, WPARAM(characters), 0);
}

void Dialog::ShowTextEnd(int id) {
    if (HWND control = window_->Control(id)) {
        const int length = GetWindowTextLengthW(control);
        // An empty selection at the end moves the caret there, which EM_SCROLLCARET then brings
        // into view.
        SendMessageW(control, EM_SETSEL, WPARAM(length), LPARAM(length));
        SendMessageW(control, EM_SCROLLCARET, 0, 0);
    }
}

bool Dialog::IsControlEnabled(int id) const {
    HWND control = window_->Control(id);
    return control && IsWindowEnabled(control);
}

void Dialog::EnableControl(int id, bool enabled) {
    if (HWND control = window_->Control(id)) EnableWindow(control, enabled);
}

void Dialog::ShowControl(int id, bool shown) {
    // SW_SHOWNA shows the control without activating it.
    if (HWND control = window_->Control(id)) ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
}

void Dialog::FocusControl(int id) {
    window_->FocusControl(window_->Control(id));
}

// In pixels from the corner of the dialog's client area, the same coordinates that SetControlRect
// takes; an empty rectangle when there is no such control.
Rect Dialog::ControlRect(int id) const {
    HWND control = window_->Control(id);
    RECT box;
    if (!control || !GetWindowRect(control, &box)) return {};
    MapWindowPoints(nullptr, window_->Handle(), reinterpret_cast<POINT*>(&box), 2);
    return {box.left, box.top, box.right - box.left, box.bottom - box.top};
}

void Dialog::SetControlRect(int id, const Rect& rect) {
    if (HWND control = window_->Control(id)) MoveWindow(control, rect.x, rect.y, rect.width, rect.height, TRUE);
}

void Dialog::SetControlFont(int id, const Font& font) {
    HWND control = window_->Control(id);
    HWND window = window_->Handle();
    if (!control || !window) return;
    LOGFONTW face{};
    // Starts from the dialog's own font, so what `font` leaves open, such as the face or a size of
    // 0, stays like the rest of the dialog.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof face, &face);
    if (font.face == Font::Face::FixedPitch) {
        // The system's fixed-pitch face; where it is missing, the font mapper's nearest fixed-pitch one.
        wcscpy_s(face.lfFaceName, L"Courier New");
        face.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    }
    // A negative height asks for the character height without the internal leading, as point sizes
    // are meant: 9 points at 144 DPI give -18.
    if (font.points > 0) face.lfHeight = -MulDiv(font.points, int(window_->Dpi()), 72);
    face.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(window_->KeepFont(CreateFontIndirectW(&face))), TRUE);
}

void Dialog::SetCaption(std::string_view caption) {
    if (HWND window = window_->Handle()) SetWindowTextW(window, Utf16(caption).c_str());
}

int Dialog::LineHeight() const {
    HWND window = window_->Handle();
    if (!window) return SystemLineHeight();
    HDC dc = GetDC(window);
    // A fresh DC holds the system's default font, so the dialog's font is selected for measuring
    // and taken out again before the DC is released.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    // In the pixels of a screen at 100 %, as the lists' item heights and their painters take them.
    return MulDiv(int(metrics.tmHeight), USER_DEFAULT_SCREEN_DPI, int(window_->Dpi()));
}

void Dialog::SetClientWidth(int pixels) {
    HWND window = window_->Handle();
    if (!window) return;
    RECT client;
    GetClientRect(window, &client);
    // Only the width changes; the client height is kept. A free window needs its borders and
    // caption added, while one inside a frame has none.
    RECT outer{0, 0, pixels, client.bottom};
    if (!window_->Frame()) {
        AdjustWindowRectExForDpi(&outer, DWORD(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                                 DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE)), window_->Dpi());
    }
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Size Dialog::ClientSize() const {
    RECT client{};
    if (HWND window = window_->Handle()) GetClientRect(window, &client);
    return {client.right, client.bottom};
}

bool Dialog::IsVisible() const {
    HWND window = window_->Handle();
    return window && IsWindowVisible(window);
}

Point Dialog::FramePosition() const {
    const Rect frame = FrameGeometry();
    return {frame.x, frame.y};
}

Rect Dialog::FrameGeometry() const {
    RECT frame{};
    if (HWND top = window_->TopWindow()) GetWindowRect(top, &frame);
    return {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
}

void Dialog::SetMinimumFrameSize(Size frame) {
    window_->SetMinimumFrameSize({frame.width, frame.height});
}

void Dialog::BringToFront() {
    HWND top = window_->TopWindow();
    if (!top) return;
    // A minimised window would stay an icon if it were only raised.
    if (IsIconic(top)) ShowWindow(top, SW_RESTORE);
    BringWindowToTop(top);
    SetForegroundWindow(top);
}

void Dialog::SetStaysOnTop(bool onTop) {
    if (HWND top = window_->TopWindow()) {
        SetWindowPos(top, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void Dialog::SetWaitCursor(bool waiting) {
    window_->SetWaiting(waiting);
}

void Dialog::RunSoon(std::function<void()> work) {
    window_->RunSoon(std::move(work));
}

int Dialog::Execute() {
    // Placed before setup and before the window is shown, so it does not jump on the screen. If
    // setup fails, no loop runs and the result so far is returned.
    window_->PlaceInParent();
    if (!EnsureSetUp()) return result_;
    return window_->RunModal();
}

void Dialog::Show() {
    if (!EnsureSetUp()) return;
    window_->Show();
}

void Dialog::Close() {
    // Sent rather than posted, so the close is handled before this returns, and through Closing,
    // where the dialog can still refuse.
    if (HWND window = window_->Handle()) SendMessageW(window, WM_CLOSE, 0, 0);
}

void Dialog::DeleteWhenClosed() {
    window_->DeleteOwnerWhenClosed();
}

void Dialog::FinishWindow(int) {
    window_->Finish();
}

// For what stands on Win32.

HWND WindowOf(const Dialog& dialog) {
    return dialog.Window().Handle();
}

HWND ControlOf(const Dialog& dialog, int id) {
    return dialog.Window().Control(id);
}

}  // namespace dravlin::frontend::ui
