#include "frontend/ui/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <cstdlib>

#include "frontend/ui/beep.h"
#include "frontend/ui/list_box.h"

namespace dravlin::frontend::ui {
namespace {

const resources::DialogTemplate& TemplateNamed(const char* name) {
    const resources::DialogTemplate* found = resources::FindDialogTemplate(name);
    if (!found) {
        std::fprintf(stderr, "wdravlin: no dialog template %s\n", name);
        std::abort();
    }
    return *found;
}

}  // namespace

Dialog::Dialog(const char* templateName, QWidget* parent) : QDialog(parent), template_(&TemplateNamed(templateName)) {
    units_ = BuildControls(*this, *template_);
    for (QAbstractButton* button : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        const int id = ControlId(button);
        if (id != resources::kNoId) connect(button, &QAbstractButton::clicked, this, [this, id] { Command(id); });
    }
    // The default frame is the dialog's to move (a dialog that stands inside a frame window is
    // no window of its own, and the toolkit's automatic default only works in windows).
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        button->setAutoDefault(false);
        if (button->isDefault()) templateDefault_ = button;
    }
    followFocus_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FollowFocus(now); });
}

void Dialog::FollowFocus(QWidget* now) {
    if (now == nullptr || now->parentWidget() != this) return;
    // As in the platform's dialogs: a push button with the focus is the default button; once
    // the focus leaves the push buttons, the template's default button is again.
    auto* focused = qobject_cast<QPushButton*>(now);
    QPushButton* wanted = focused != nullptr ? focused : templateDefault_;
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->isDefault() != (button == wanted)) button->setDefault(button == wanted);
    }
}

bool Dialog::focusNextPrevChild(bool next) {
    // A group of radio buttons with a checked one is a single tab stop, at its checked button:
    // Tab into the group lands there, Tab out of it passes over the group's other buttons.
    const QWidget* from = QApplication::focusWidget();
    const auto* fromRadio = qobject_cast<const QRadioButton*>(from);
    const QButtonGroup* fromGroup = fromRadio != nullptr ? fromRadio->group() : nullptr;
    for (int step = 0; step < 64; ++step) {
        if (!QDialog::focusNextPrevChild(next)) return false;
        auto* radio = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        QButtonGroup* group = radio != nullptr && radio->parentWidget() == this ? radio->group() : nullptr;
        if (group == nullptr || radio->isChecked() || group->checkedButton() == nullptr) return true;
        if (group == fromGroup) continue;  // leaving the group
        group->checkedButton()->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return true;
}

Dialog::~Dialog() {
    // The controls, deleted after this destructor, move the focus as they go: this is no
    // Dialog any more by then.
    disconnect(followFocus_);
}

bool Dialog::IsChecked(int id) const {
    const auto* button = Control<QAbstractButton>(id);
    return button && button->isChecked();
}

void Dialog::SetChecked(int id, bool checked) {
    auto* button = Control<QAbstractButton>(id);
    if (!button) return;
    QButtonGroup* group = button->group();
    // An exclusive group keeps its checked button checked; BM_SETCHECK may still clear it.
    if (group && !checked && button->isChecked()) {
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
        return;
    }
    button->setChecked(checked);
}

QString Dialog::Text(int id) const {
    const QWidget* control = FindControl(*this, id);
    if (const auto* edit = dynamic_cast<const QLineEdit*>(control)) return edit->text();
    if (const auto* edit = dynamic_cast<const QPlainTextEdit*>(control)) return edit->toPlainText();
    if (const auto* label = dynamic_cast<const QLabel*>(control)) return label->text();
    if (const auto* button = dynamic_cast<const QAbstractButton*>(control)) return button->text();
    if (const auto* group = dynamic_cast<const QGroupBox*>(control)) return group->title();
    return {};
}

void Dialog::SetText(int id, const QString& text) {
    QWidget* control = FindControl(*this, id);
    if (auto* edit = dynamic_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* edit = dynamic_cast<QPlainTextEdit*>(control)) {
        edit->setPlainText(text);
    } else if (auto* label = dynamic_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = dynamic_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* group = dynamic_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    }
}

void Dialog::SetTextLimit(int id, int characters) {
    if (auto* edit = Control<QLineEdit>(id)) edit->setMaxLength(characters);
}

bool Dialog::IsControlEnabled(int id) const {
    const QWidget* control = FindControl(*this, id);
    return control && control->isEnabled();
}

void Dialog::EnableControl(int id, bool enabled) {
    if (QWidget* control = FindControl(*this, id)) control->setEnabled(enabled);
}

void Dialog::ShowControl(int id, bool shown) {
    if (QWidget* control = FindControl(*this, id)) control->setVisible(shown);
}

void Dialog::FocusControl(int id) {
    if (QWidget* control = FindControl(*this, id)) control->setFocus(Qt::OtherFocusReason);
}

QRect Dialog::ToPixels(const resources::DialogRect& rect) const {
    return DialogUnitsToPixels(rect, units_);
}

bool Dialog::EnsureSetUp() {
    if (!setUp_) {
        setUp_ = true;
        SetupWindow();
    }
    return !ended_;
}

int Dialog::Execute() {
    if (parentWidget()) {
        setWindowModality(Qt::WindowModal);
        // The template's place is relative to the owner's client area.
        const QRect place = ToPixels(template_->rect);
        move(parentWidget()->mapToGlobal(QPoint(0, 0)) + place.topLeft());
    }
    if (!EnsureSetUp()) return result();
    return exec();
}

void Dialog::EndDialog(int result) {
    ended_ = true;
    done(result);
}

void Dialog::Command(int id) {
    if (const auto handler = clicked_.find(id); handler != clicked_.end()) {
        handler->second(id);
    } else if (id == kIdOk) {
        if (CanClose()) EndDialog(kIdOk);
    } else if (id == kIdCancel) {
        EndDialog(kIdCancel);
    }
}

void Dialog::closeEvent(QCloseEvent* event) {
    // Closing from the window frame (SC_CLOSE): the dialog may refuse, else it ends cancelled.
    if (!CanClose()) {
        Beep();
        event->ignore();
        return;
    }
    event->accept();
    if (!ended_) EndDialog(kIdCancel);
}

void Dialog::showEvent(QShowEvent* event) {
    EnsureSetUp();
    QDialog::showEvent(event);
}

void Dialog::Bind(Notify notify, int id, Handler handler) {
    if (notify == Notify::MouseOver) {
        mouseOver_ = std::move(handler);
        WatchForMouse(this);
        return;
    }
    if (notify == Notify::Clicked) {
        clicked_[id] = std::move(handler);
        return;
    }
    QWidget* control = FindControl(*this, id);
    if (!control) {
        std::fprintf(stderr, "wdravlin: %s has no control %d\n", template_->name, id);
        std::abort();
    }
    switch (notify) {
        case Notify::FocusIn:
            focusIn_[control] = std::move(handler);
            control->installEventFilter(this);
            break;
        case Notify::SelectionChanged:
            if (auto* list = dynamic_cast<ListBox*>(control)) {
                connect(list, &QListWidget::itemSelectionChanged, this, [handler, id] { handler(id); });
            } else if (auto* dropDown = dynamic_cast<QComboBox*>(control)) {
                connect(dropDown, &QComboBox::activated, this, [handler, id] { handler(id); });
            }
            break;
        case Notify::DoubleClicked:
            if (auto* list = dynamic_cast<ListBox*>(control)) {
                connect(list, &QAbstractItemView::doubleClicked, this, [handler, id] { handler(id); });
            }
            break;
        case Notify::Clicked:
        case Notify::MouseOver: break;
    }
}

void Dialog::WatchForMouse(QWidget* widget) {
    // Every move, so that the hint follows the mouse: over the dialog's background too, where no
    // Enter arrives when the mouse leaves a control.
    std::vector<QWidget*> widgets{widget};
    for (QWidget* child : widget->findChildren<QWidget*>()) widgets.push_back(child);
    for (QWidget* each : widgets) {
        each->setMouseTracking(true);
        each->installEventFilter(this);
    }
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const auto* pointer = dynamic_cast<const QSinglePointEvent*>(event);
    if (mouseOver_ && pointer && (type == QEvent::Enter || type == QEvent::MouseMove)) {
        // The control is the dialog's child under the mouse, whichever widget the event reached
        // (a move that a control ignores travels on to the dialog).
        const QWidget* widget = childAt(mapFromGlobal(pointer->globalPosition()).toPoint());
        while (widget && widget->parentWidget() != this) widget = widget->parentWidget();
        mouseOver_(widget ? ControlId(widget) : resources::kNoId);
    } else if (type == QEvent::FocusIn) {
        if (const auto handler = focusIn_.find(watched); handler != focusIn_.end()) {
            handler->second(ControlId(watched));
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace dravlin::frontend::ui
