// The base of every dialog of the front end: built from its template by name, controls found by
// their ids, notifications bound through the dialog's message table, run modally with Execute.
//
//   class WDVDlgAbout : public ui::Dialog {
//   public:
//       explicit WDVDlgAbout(QWidget* parent) : ui::Dialog("DLG_ABOUT", parent) {}
//   };
//   WDVDlgAbout about(this);
//   about.Execute();                     // window-modal; kIdOk, kIdCancel or what EndDialog gave
//
// Inside a dialog, controls by their ids (resources/resource_ids.h): IsChecked(kIdLineWrap),
// SetChecked(kIdDatabaseExport, false), Text(kIdLeftMargin), SetText(kIdHintLine, hint),
// EnableControl(kIdLeftMargin, on), FocusControl(kIdSingleFileName), ShowControl(kIdOk, true),
// SetTextLimit(kIdDestination, kDestinationPathLimit), Control<ui::ListBox>(kIdSources) for
// anything else. SetupWindow() runs once, before the dialog is first shown, so that what it
// sets up is in place when the user first sees the dialog; CanClose() may refuse the closing.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "frontend/ui/dialog_builder.h"
#include "frontend/ui/message_box.h"
#include "frontend/ui/message_table.h"
#include "resources/dialog_template.h"

namespace dravlin::frontend::ui {

class Dialog : public QDialog {
public:
    // Builds the controls of the template `templateName`; a name without a template is a
    // programming error and ends the program.
    Dialog(const char* templateName, QWidget* parent);
    ~Dialog() override;

    template <class W = QWidget>
    W* Control(int id) const {
        return dynamic_cast<W*>(FindControl(*this, id));
    }

    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);  // a radio button turned on turns the others of its group off
    QString Text(int id) const;
    void SetText(int id, const QString& text);
    void SetTextLimit(int id, int characters);
    bool IsControlEnabled(int id) const;
    void EnableControl(int id, bool enabled);
    void ShowControl(int id, bool shown);
    void FocusControl(int id);

    // Runs the dialog modally (window-modal above its parent) and answers its result.
    int Execute();
    // Ends the dialog with that result (a modeless dialog is hidden and gives it to finished()).
    void EndDialog(int result);
    // Runs SetupWindow unless it has run; true when the dialog is still open afterwards.
    bool EnsureSetUp();
    bool HasEnded() const { return ended_; }

    // The command of a button as if it had been pressed: its handler, or OK's and Cancel's own.
    void Command(int id);

    // A rectangle in this dialog's units, in pixels; the base units it was laid out with.
    QRect ToPixels(const resources::DialogRect& rect) const;
    BaseUnits Units() const { return units_; }

protected:
    virtual void SetupWindow() {}
    virtual bool CanClose() { return true; }

    template <class D>
    void BindMessages(std::span<const Message<D>> table) {
        D* self = static_cast<D*>(this);
        for (const Message<D>& message : table) {
            if (message.idHandler) {
                auto handler = message.idHandler;
                Bind(message.notify, message.id, [self, handler](int id) { (self->*handler)(id); });
            } else {
                auto handler = message.handler;
                Bind(message.notify, message.id, [self, handler](int) { (self->*handler)(); });
            }
        }
    }

    void accept() override { Command(kIdOk); }
    void reject() override { Command(kIdCancel); }
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Handler = std::function<void(int id)>;
    void Bind(Notify notify, int id, Handler handler);
    void WatchForMouse(QWidget* widget);
    void FollowFocus(QWidget* now);

    const resources::DialogTemplate* template_;
    QPushButton* templateDefault_ = nullptr;
    QMetaObject::Connection followFocus_;
    BaseUnits units_;
    std::map<int, Handler> clicked_;
    std::map<QObject*, Handler> focusIn_;
    Handler mouseOver_;
    bool setUp_ = false;
    bool ended_ = false;
};

}  // namespace dravlin::frontend::ui
