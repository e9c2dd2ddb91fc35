#include "frontend/ui/qt/dialog_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "frontend/ui/beep.h"
#include "frontend/ui/qt/list_widgets.h"

namespace dravlin::frontend::ui {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The window around the dialog, from its template's style.
void SetFrameStyle(QDialog& window, unsigned style) {
    if (style & resources::kSizingFrame) {
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style & resources::kMaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
        if (style & resources::kSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        window.setWindowFlags(flags);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (!(style & resources::kSystemMenu)) {
        window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
}

}  // namespace

DialogWindow::DialogWindow(Dialog& owner, QWidget* parent) : QDialog(parent), owner_(owner) {
    const resources::DialogTemplate& dialogTemplate = owner.Template();
    setObjectName(dialogTemplate.name);
    units_ = BuildControls(*this, dialogTemplate);
    for (QAbstractButton* button : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        const int id = ControlId(button);
        if (id != resources::kNoId)
            connect(button, &QAbstractButton::clicked, this, [this, id] { owner_.Command(id); });
    }
    // The default frame is the dialog's to move (a dialog that stands inside a frame window is
    // no window of its own, and the toolkit's automatic default only works in windows).
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        button->setAutoDefault(false);
        if (button->isDefault()) templateDefault_ = button;
    }
    for (const resources::ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = FindControl(*this, control.id);
        if (auto* list = dynamic_cast<ListWidget*>(widget)) {
            lists_[control.id] =
                list->OwnerDrawn() ? std::make_unique<OwnerDrawnList>(*list) : std::make_unique<ListBox>(*list);
        } else if (auto* dropDown = dynamic_cast<DropDownWidget*>(widget)) {
            lists_[control.id] = std::make_unique<DropDownList>(*dropDown);
        }
    }
    SetFrameStyle(*this, dialogTemplate.style);
    followFocus_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FollowFocus(now); });
}

DialogWindow::~DialogWindow() {
    // The controls, deleted after this destructor, move the focus as they go: this is no
    // dialog's window any more by then.
    disconnect(followFocus_);
    // Deleted by Qt with its parent: the owner has no window from now on.
    if (owner_.window_ == this) owner_.window_ = nullptr;
}

ItemList* DialogWindow::List(int id) const {
    const auto found = lists_.find(id);
    return found != lists_.end() ? found->second.get() : nullptr;
}

Dialog* DialogWindow::DialogOf(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (const auto* window = dynamic_cast<const DialogWindow*>(widget)) return &window->Owner();
    }
    return nullptr;
}

void DialogWindow::DeleteOwnerWhenClosed() { deleteOwner_ = true; }

void DialogWindow::FollowFocus(QWidget* now) {
    if (now == nullptr || now->parentWidget() != this) return;
    // As in the platform's dialogs: a push button with the focus is the default button; once
    // the focus leaves the push buttons, the template's default button is again.
    auto* focused = qobject_cast<QPushButton*>(now);
    QPushButton* wanted = focused != nullptr ? focused : templateDefault_;
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->isDefault() != (button == wanted)) button->setDefault(button == wanted);
    }
}

bool DialogWindow::focusNextPrevChild(bool next) {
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

void DialogWindow::closeEvent(QCloseEvent* event) {
    if (!owner_.AcceptsClose()) {
        event->ignore();
        return;
    }
    // Closing from the window frame (SC_CLOSE): the dialog may refuse, else it ends cancelled.
    if (!owner_.CanClose()) {
        Beep();
        event->ignore();
        return;
    }
    event->accept();
    if (!owner_.HasEnded()) owner_.EndDialog(kIdCancel);
    if (deleteOwner_) {
        // Once the close has run its course, as a widget deleted on close is: the owner goes
        // first, and its window with it.
        auto* reaper = new QObject;
        connect(reaper, &QObject::destroyed, [owner = Dialog::Watch<Dialog>(&owner_)] { delete owner.get(); });
        reaper->deleteLater();
    }
}

void DialogWindow::showEvent(QShowEvent* event) {
    owner_.EnsureSetUp();
    QDialog::showEvent(event);
}

void DialogWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    FitToItsFrame();
}

void DialogWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    owner_.Resized({event->size().width(), event->size().height()});
    FitToItsFrame();
}

void DialogWindow::SetMinimumFrameSize(QSize frame) {
    if (!sizedByFrame_) assumedFrame_ = WindowFrameMargins(*this);
    sizedByFrame_ = true;
    minimumFrame_ = frame;
    setMinimumSize(WithoutFrame(frame, assumedFrame_));
}

void DialogWindow::KeepFrameSize(QSize frame) {
    if (!sizedByFrame_) assumedFrame_ = WindowFrameMargins(*this);
    sizedByFrame_ = true;
    restoredFrameSize_ = frame;
}

void DialogWindow::FitToItsFrame() {
    // The frame of this window may differ from the one assumed before it existed (a sizing
    // frame has a handle that a dialog's frame has not): once the window manager has told it,
    // the inner area is sized so that the frame has the size restored, and the smallest size is
    // the frame's again.
    if (!sizedByFrame_) return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull() || frame == assumedFrame_) return;
    assumedFrame_ = frame;
    if (minimumFrame_.isValid()) setMinimumSize(WithoutFrame(minimumFrame_, frame));
    if (restoredFrameSize_.isValid()) resize(WithoutFrame(restoredFrameSize_, frame));
    restoredFrameSize_ = QSize();
}

void DialogWindow::Watch(Notify notify, int id) {
    if (notify == Notify::MouseOver) {
        if (!mouseWatched_) WatchForMouse(this);
        mouseWatched_ = true;
        return;
    }
    QWidget* control = FindControl(*this, id);
    if (!control) {
        std::fprintf(stderr, "wdravlin: %s has no control %d\n", owner_.Template().name, id);
        std::abort();
    }
    const auto report = [this, notify, id] { owner_.Notified(notify, id, id); };
    switch (notify) {
        case Notify::FocusIn:
            focusWatched_[control] = id;
            control->installEventFilter(this);
            break;
        case Notify::KeyTyped:
            keysWatched_[control] = id;
            control->installEventFilter(this);
            break;
        case Notify::SelectionChanged:
            if (auto* list = dynamic_cast<ListWidget*>(control)) {
                connect(list, &QListWidget::itemSelectionChanged, this, report);
            } else if (auto* dropDown = dynamic_cast<QComboBox*>(control)) {
                connect(dropDown, &QComboBox::activated, this, report);
            }
            break;
        case Notify::DoubleClicked:
            if (auto* list = dynamic_cast<ListWidget*>(control)) {
                connect(list, &QAbstractItemView::doubleClicked, this, report);
            }
            break;
        case Notify::Clicked:
        case Notify::MouseOver: break;
    }
}

void DialogWindow::WatchForMouse(QWidget* widget) {
    // Every move, so that the hint follows the mouse: over the dialog's background too, where no
    // Enter arrives when the mouse leaves a control.
    std::vector<QWidget*> widgets{widget};
    for (QWidget* child : widget->findChildren<QWidget*>()) widgets.push_back(child);
    for (QWidget* each : widgets) {
        each->setMouseTracking(true);
        each->installEventFilter(this);
    }
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const auto* pointer = dynamic_cast<const QSinglePointEvent*>(event);
    if (mouseWatched_ && pointer && (type == QEvent::Enter || type == QEvent::MouseMove)) {
        // The control is the dialog's child under the mouse, whichever widget the event reached
        // (a move that a control ignores travels on to the dialog).
        const QWidget* widget = childAt(mapFromGlobal(pointer->globalPosition()).toPoint());
        while (widget && widget->parentWidget() != this) widget = widget->parentWidget();
        owner_.Notified(Notify::MouseOver, resources::kNoId, widget ? ControlId(widget) : resources::kNoId);
    } else if (type == QEvent::FocusIn) {
        if (const auto id = focusWatched_.find(watched); id != focusWatched_.end()) {
            owner_.Notified(Notify::FocusIn, id->second, id->second);
        }
    } else if (type == QEvent::KeyPress) {
        // The character reaches the dialog first; the control then handles the key as it does.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (const auto id = keysWatched_.find(watched); id != keysWatched_.end() && typed.size() == 1) {
            owner_.Notified(Notify::KeyTyped, id->second, typed.at(0).toLatin1());
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ui::Dialog's window-system members.

void Dialog::CreateWindow(Dialog* parent) {
    window_ = new DialogWindow(*this, parent != nullptr ? parent->window_ : nullptr);
}

void Dialog::DestroyWindow() {
    DialogWindow* window = window_;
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
    const auto* button = dynamic_cast<const QAbstractButton*>(window_->Control(id));
    return button && button->isChecked();
}

void Dialog::SetChecked(int id, bool checked) {
    auto* button = dynamic_cast<QAbstractButton*>(window_->Control(id));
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

std::string Dialog::Text(int id) const {
    const QWidget* control = window_->Control(id);
    QString text;
    if (const auto* edit = dynamic_cast<const QLineEdit*>(control)) {
        text = edit->text();
    } else if (const auto* edit = dynamic_cast<const QPlainTextEdit*>(control)) {
        text = edit->toPlainText();
    } else if (const auto* label = dynamic_cast<const QLabel*>(control)) {
        text = label->text();
    } else if (const auto* button = dynamic_cast<const QAbstractButton*>(control)) {
        text = button->text();
    } else if (const auto* group = dynamic_cast<const QGroupBox*>(control)) {
        text = group->title();
    }
    return text.toStdString();
}

void Dialog::SetText(int id, std::string_view utf8) {
    QWidget* control = window_->Control(id);
    const QString text = FromUtf8(utf8);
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
    if (auto* edit = dynamic_cast<QLineEdit*>(window_->Control(id))) edit->setMaxLength(characters);
}

void Dialog::ShowTextEnd(int id) {
    if (auto* edit = dynamic_cast<QLineEdit*>(window_->Control(id))) edit->setCursorPosition(int(edit->text().size()));
}

bool Dialog::IsControlEnabled(int id) const {
    const QWidget* control = window_->Control(id);
    return control && control->isEnabled();
}

void Dialog::EnableControl(int id, bool enabled) {
    if (QWidget* control = window_->Control(id)) control->setEnabled(enabled);
}

void Dialog::ShowControl(int id, bool shown) {
    if (QWidget* control = window_->Control(id)) control->setVisible(shown);
}

void Dialog::FocusControl(int id) {
    if (QWidget* control = window_->Control(id)) control->setFocus(Qt::OtherFocusReason);
}

Rect Dialog::ControlRect(int id) const {
    const QWidget* control = window_->Control(id);
    return control ? FromQRect(control->geometry()) : Rect();
}

void Dialog::SetControlRect(int id, const Rect& rect) {
    if (QWidget* control = window_->Control(id)) control->setGeometry(ToQRect(rect));
}

void Dialog::SetControlFont(int id, const Font& font) {
    if (QWidget* control = window_->Control(id)) control->setFont(ToQFont(font, window_->font()));
}

void Dialog::SetCaption(std::string_view caption) {
    window_->setWindowTitle(FromUtf8(caption));
}

int Dialog::LineHeight() const {
    return window_->fontMetrics().height();
}

void Dialog::SetClientWidth(int pixels) {
    window_->setFixedWidth(pixels);
}

Size Dialog::ClientSize() const {
    return {window_->width(), window_->height()};
}

bool Dialog::IsVisible() const {
    return window_->isVisible();
}

Point Dialog::FramePosition() const {
    const QPoint position = window_->window()->pos();
    return {position.x(), position.y()};
}

Rect Dialog::FrameGeometry() const {
    return FromQRect(window_->frameGeometry());
}

void Dialog::SetMinimumFrameSize(Size frame) {
    window_->SetMinimumFrameSize(QSize(frame.width, frame.height));
}

void Dialog::BringToFront() {
    if (window_->isMinimized()) window_->showNormal();
    window_->raise();
    window_->activateWindow();
}

void Dialog::SetStaysOnTop(bool onTop) {
    const Qt::WindowFlags flags = window_->windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (QWindow* window = window_->windowHandle()) {
        // Straight to the window system: changing a shown widget's flags would hide it.
        window_->overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        window_->setWindowFlags(flags);
    }
}

void Dialog::SetWaitCursor(bool waiting) {
    if (waiting) {
        window_->setCursor(Qt::WaitCursor);
    } else {
        window_->unsetCursor();
    }
}

void Dialog::RunSoon(std::function<void()> work) {
    QTimer::singleShot(0, window_, std::move(work));
}

int Dialog::Execute() {
    if (QWidget* parent = window_->parentWidget()) {
        window_->setWindowModality(Qt::WindowModal);
        // The template's place is relative to the owner's client area.
        const QRect place = window_->ToPixels(template_->rect);
        window_->move(parent->mapToGlobal(QPoint(0, 0)) + place.topLeft());
    }
    if (!EnsureSetUp()) return result_;
    return window_->exec();
}

void Dialog::Show() {
    window_->show();
}

void Dialog::Close() {
    window_->close();
}

void Dialog::DeleteWhenClosed() {
    window_->DeleteOwnerWhenClosed();
}

void Dialog::FinishWindow(int result) {
    window_->done(result);
}

// For what stands on Qt.

QDialog& WidgetOf(const Dialog& dialog) {
    return dialog.Window();
}

QFont ToQFont(const Font& font, const QFont& dialogFont) {
    QFont chosen = dialogFont;
    if (font.face == Font::Face::FixedPitch) {
        chosen = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        chosen.setFixedPitch(true);
    }
    if (font.points > 0) chosen.setPointSize(font.points);
    if (font.bold) chosen.setBold(true);
    return chosen;
}

}  // namespace dravlin::frontend::ui
