// The base of every dialog of the front end: built from its template by name, controls found by
// their ids, notifications bound through the dialog's message table, run modally with Execute.
//
//   class WDVDlgAbout : public ui::Dialog {
//   public:
//       explicit WDVDlgAbout(ui::Dialog* parent) : ui::Dialog("DLG_ABOUT", parent) {}
//   };
//   WDVDlgAbout about(this);
//   about.Execute();                     // window-modal; kIdOk, kIdCancel or what EndDialog gave
//
// Inside a dialog, controls by their ids (resources/resource_ids.h): IsChecked(kIdLineWrap),
// SetChecked(kIdDatabaseExport, false), Text(kIdLeftMargin), SetText(kIdHintLine, hint),
// EnableControl(kIdLeftMargin, on), FocusControl(kIdSingleFileName), ShowControl(kIdOk, true),
// SetTextLimit(kIdDestination, kDestinationPathLimit), Control<ui::ListBox>(kIdSources) for the
// lists. Texts are UTF-8. SetupWindow() runs once, before the dialog is first shown, so that what
// it sets up is in place when the user first sees the dialog; CanClose() may refuse the closing.
//
// This header is the dialogs' whole view of the window system: the members marked "window
// system" are defined by its backend (frontend/ui/qt/ on Linux), the others here.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "frontend/ui/fonts.h"
#include "frontend/ui/geometry.h"
#include "frontend/ui/list_box.h"
#include "frontend/ui/message_box.h"
#include "frontend/ui/message_table.h"
#include "resources/dialog_template.h"

namespace dravlin::frontend::ui {

// The window of a dialog in the window system (defined by the backend).
class DialogWindow;

class Dialog {
public:
    // Builds the controls of the template `templateName` in a window owned by the parent's
    // (none: a top-level window of its own); a name without a template is a programming error
    // and ends the program.
    Dialog(const char* templateName, Dialog* parent);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // The list of that id when it is a list of that kind, else null.
    template <class L = ItemList>
    L* Control(int id) const {
        return dynamic_cast<L*>(FindList(id));
    }

    // Controls by id; an id that the dialog lacks does nothing (and reads as unchecked, empty,
    // disabled). Window system.
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);  // a radio button turned on turns the others of its group off
    std::string Text(int id) const;
    void SetText(int id, std::string_view text);
    void SetTextLimit(int id, int characters);
    // A field whose text is longer than the field is wide shows the text's end.
    void ShowTextEnd(int id);
    bool IsControlEnabled(int id) const;
    void EnableControl(int id, bool enabled);
    void ShowControl(int id, bool shown);
    void FocusControl(int id);
    Rect ControlRect(int id) const;  // in the dialog's pixels
    void SetControlRect(int id, const Rect& rect);
    void SetControlFont(int id, const Font& font);

    // The dialog's window. Window system.
    void SetCaption(std::string_view caption);
    // The height of a line of the dialog's font.
    int LineHeight() const;
    // The dialog's inner area keeps its height and takes this width (a dialog showing less).
    void SetClientWidth(int pixels);
    Size ClientSize() const;
    bool IsVisible() const;
    // The top-left corner of the frame of the window that holds the dialog: its own, or that of
    // the frame window around it.
    Point FramePosition() const;
    Rect FrameGeometry() const;
    // The smallest size that the user can give the frame of a window with a sizing frame.
    void SetMinimumFrameSize(Size frame);
    // Shown in front of the other windows with the keyboard focus (restored first when minimized).
    void BringToFront();
    void SetStaysOnTop(bool onTop);
    // The hourglass over this dialog, or the normal cursor again.
    void SetWaitCursor(bool waiting);
    // Runs `work` once the window system's loop dispatches messages again (the dialog still open).
    void RunSoon(std::function<void()> work);

    // Runs the dialog modally (window-modal above its parent, at the template's place in the
    // parent's inner area) and answers its result. Window system.
    int Execute();
    // Shows the dialog without waiting (a modeless window, or a dialog inside a frame window).
    // Window system, as the three below.
    void Show();
    // Closes the window as its frame's close does: CanClose first.
    void Close();
    // A modeless dialog made with new is deleted once it has closed.
    void DeleteWhenClosed();
    // Ends the dialog with that result (a modeless dialog is hidden).
    void EndDialog(int result);
    int Result() const { return result_; }
    // Runs SetupWindow unless it has run; true when the dialog is still open afterwards.
    bool EnsureSetUp();
    bool HasEnded() const { return ended_; }

    // The command of a button as if it had been pressed: its handler, or OK's and Cancel's own.
    void Command(int id);

    const resources::DialogTemplate& Template() const { return *template_; }
    DialogWindow& Window() const { return *window_; }

    // A pointer that turns null when the dialog is destroyed; for modeless windows, which close
    // themselves while others still point at them.
    template <class D>
    class Watch {
    public:
        Watch() = default;
        Watch(D* dialog) : alive_(dialog ? dialog->alive_ : nullptr), dialog_(dialog) {}
        D* get() const { return alive_ && *alive_ ? dialog_ : nullptr; }
        D* operator->() const { return get(); }
        explicit operator bool() const { return get() != nullptr; }

    private:
        std::shared_ptr<bool> alive_;
        D* dialog_ = nullptr;
    };

protected:
    virtual void SetupWindow() {}
    virtual bool CanClose() { return true; }
    // A close of the window (its frame's close box, Alt+F4, Close) is ignored without a beep
    // while this answers false (a window that closes only through its own buttons); else
    // CanClose decides, with a beep when it refuses.
    virtual bool AcceptsClose() const { return true; }
    // Every end of the dialog, before its window goes.
    virtual void Ending(int /*result*/) {}
    // The inner area has taken a new size (a window with a sizing frame).
    virtual void Resized(Size /*client*/) {}

    template <class D>
    void BindMessages(std::span<const Message<D>> table) {
        D* self = static_cast<D*>(this);
        for (const Message<D>& message : table) {
            if (message.valueHandler) {
                auto handler = message.valueHandler;
                Bind(message.notify, message.id, [self, handler](int value) { (self->*handler)(value); });
            } else {
                auto handler = message.handler;
                Bind(message.notify, message.id, [self, handler](int) { (self->*handler)(); });
            }
        }
    }

private:
    friend class DialogWindow;
    using Handler = std::function<void(int value)>;

    void Bind(Notify notify, int id, Handler handler);
    // The backend's part of a notification: the control is watched for it. Window system.
    void WatchControl(Notify notify, int id);
    // What the backend reports: the user did this to that control (value: the id, the
    // character typed); true when the dialog has a handler for it.
    bool Notified(Notify notify, int id, int value);
    ItemList* FindList(int id) const;  // window system
    // The window of the dialog made and given up. Window system.
    void CreateWindow(Dialog* parent);
    void DestroyWindow();
    void FinishWindow(int result);  // window system

    const resources::DialogTemplate* template_;
    DialogWindow* window_ = nullptr;
    std::map<std::pair<Notify, int>, Handler> handlers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int result_ = 0;
    bool setUp_ = false;
    bool ended_ = false;
};

}  // namespace dravlin::frontend::ui
