#include "frontend/ui/qt/dialog_builder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QValidator>
#include <cmath>
#include <map>

#include "frontend/ui/qt/list_widgets.h"
#include "frontend/ui/qt/picture_button.h"

namespace dravlin::frontend::ui {
namespace {

using resources::ControlKind;
using resources::ControlTemplate;

constexpr const char* kIdProperty = "dravlinControlId";

// A group box whose mnemonic moves the focus to the control that follows it in the template: the
// templates place controls beside the group box rather than inside it, so Alt and the letter
// reach the group's first control.
//
// It is drawn as the templates were laid out for: an etched frame on the group's rectangle,
// its top line through the middle of the title, and the title on that line. A style's own
// group box puts the title above the frame and starts the frame below it, so the controls of
// the group would cover its top edge.
class GroupBox : public QGroupBox {
public:
    // The title starts this many pixels right of the frame's left edge.
    static constexpr int kTitleIndent = 7;

    GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}
    void SetBuddy(QWidget* buddy) { buddy_ = buddy; }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            if (buddy_) buddy_->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        return QGroupBox::event(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        const QRect frame = rect().adjusted(0, metrics.height() / 2 - 1, -1, -1);
        // The etched line: shadow, and the light line one pixel below and right of it.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.adjusted(1, 1, 0, 0));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        if (title().isEmpty()) return;
        const QString shown = QString(title()).remove('&');
        const QRect text(kTitleIndent, 0, metrics.horizontalAdvance(shown), metrics.height());
        painter.fillRect(text, palette().brush(backgroundRole()));
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        style()->drawItemText(&painter, text, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                              isEnabled(), title());
    }

private:
    QWidget* buddy_ = nullptr;
};

// ES_LOWERCASE: letters become lower case as they are typed.
class LowerCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toLower();
        return Acceptable;
    }
};

QWidget* MakeControl(const ControlTemplate& control, QWidget& dialog) {
    const QString text = QString::fromUtf8(control.text);
    const unsigned style = control.style;
    switch (control.kind) {
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, &dialog);
            button->setDefault(style & resources::kDefaultButton);
            return button;
        }
        case ControlKind::PictureButton: {
            auto* button = new PictureButton(control.id, text, false, &dialog);
            button->setDefault(style & resources::kDefaultButton);
            return button;
        }
        case ControlKind::Picture: return new PictureButton(control.id, text, true, &dialog);
        case ControlKind::CheckBox: return new QCheckBox(text, &dialog);
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(text, &dialog);
            radio->setAutoExclusive(false);  // its group is a QButtonGroup, not all its siblings
            return radio;
        }
        case ControlKind::GroupBox: return new GroupBox(text, &dialog);
        case ControlKind::Shade: {
            auto* frame = new QFrame(&dialog);
            frame->setFrameShadow(QFrame::Sunken);
            frame->setFrameShape(control.rect.height <= 3 ? QFrame::HLine : QFrame::Panel);
            return frame;
        }
        case ControlKind::StaticText: {
            auto* label = new QLabel(text, &dialog);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(((style & resources::kCentered) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
            return label;
        }
        case ControlKind::Edit: {
            if (style & resources::kMultiLine) {
                auto* edit = new QPlainTextEdit(&dialog);
                edit->setReadOnly(style & resources::kReadOnly);
                // A text that is never read back may be selected and copied, with the mouse
                // and the keyboard, not changed.
                if (style & resources::kReadOnly) {
                    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
                }
                edit->setLineWrapMode(QPlainTextEdit::NoWrap);
                edit->setVerticalScrollBarPolicy((style & resources::kVerticalScroll) ? Qt::ScrollBarAlwaysOn
                                                                                      : Qt::ScrollBarAsNeeded);
                edit->setHorizontalScrollBarPolicy((style & resources::kHorizontalScroll) ? Qt::ScrollBarAlwaysOn
                                                                                          : Qt::ScrollBarAsNeeded);
                return edit;
            }
            auto* edit = new QLineEdit(&dialog);
            edit->setReadOnly(style & resources::kReadOnly);
            if ((style & resources::kLowerCase) && HostLowersTypedNames())
                edit->setValidator(new LowerCaseValidator(edit));
            if (style & resources::kNoBorder) edit->setFrame(false);
            return edit;
        }
        case ControlKind::ListBox: {
            auto* list = new ListWidget(&dialog, style & resources::kOwnerDrawn);
            if (style & resources::kExtendedSelection) {
                list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            } else if (style & resources::kMultipleSelection) {
                list->setSelectionMode(QAbstractItemView::MultiSelection);
            } else {
                list->setSelectionMode(QAbstractItemView::SingleSelection);
            }
            list->setVerticalScrollBarPolicy((style & resources::kVerticalScroll) ? Qt::ScrollBarAlwaysOn
                                                                                  : Qt::ScrollBarAsNeeded);
            if (!(style & resources::kHorizontalScroll)) list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            if (style & resources::kNoBorder) list->setFrameShape(QFrame::NoFrame);
            return list;
        }
        case ControlKind::DropDownList: return new DropDownWidget(&dialog);
    }
    return nullptr;
}

// The width in pixels that the control's text needs (0 for controls without one).
int NeededWidth(const QWidget& widget, const ControlTemplate& control) {
    const QString text = QString::fromUtf8(control.text);
    if (text.isEmpty()) return 0;
    switch (control.kind) {
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::StaticText: return widget.sizeHint().width();
        case ControlKind::GroupBox: return widget.fontMetrics().horizontalAdvance(QString(text).remove('&')) + 16;
        case ControlKind::PushButton: return widget.fontMetrics().horizontalAdvance(QString(text).remove('&')) + 8;
        default: return 0;
    }
}

}  // namespace

bool HostLowersTypedNames() {
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    return false;
#endif
}

BaseUnits DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {double((letters / 26 + 1) / 2), double(metrics.height())};
}

QRect DialogUnitsToPixels(const resources::DialogRect& rect, BaseUnits units) {
    auto scaleX = [&](int v) { return int(std::lround(v * units.x / 4)); };
    auto scaleY = [&](int v) { return int(std::lround(v * units.y / 8)); };
    const int left = scaleX(rect.x), top = scaleY(rect.y);
    return QRect(left, top, scaleX(rect.x + rect.width) - left, scaleY(rect.y + rect.height) - top);
}

QFont DialogFont(const resources::DialogTemplate& dialog) {
    QFont font;
    font.setFamilies({QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(dialog.fontPoints);
    return font;
}

BaseUnits BuildControls(QWidget& dialog, const resources::DialogTemplate& dialogTemplate) {
    const QFont font = DialogFont(dialogTemplate);
    dialog.setFont(font);
    if (*dialogTemplate.caption) dialog.setWindowTitle(QString::fromUtf8(dialogTemplate.caption));

    std::map<int, QButtonGroup*> radioGroups;
    std::vector<std::pair<QWidget*, const ControlTemplate*>> built;
    BaseUnits units = DialogBaseUnits(font);
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = MakeControl(control, dialog);
        widget->setProperty(kIdProperty, control.id);
        if (control.id != resources::kNoId) widget->setObjectName(QStringLiteral("control%1").arg(control.id));
        const int needed = NeededWidth(*widget, control);
        if (needed > 0 && control.rect.width > 0) units.x = std::max(units.x, 4.0 * (needed + 1) / control.rect.width);
        built.emplace_back(widget, &control);
    }
    dialog.setFixedSize(
        DialogUnitsToPixels({0, 0, dialogTemplate.rect.width, dialogTemplate.rect.height}, units).size());
    for (const auto& [widget, control] : built) {
        QRect place = DialogUnitsToPixels(control->rect, units);
        if (auto* dropDown = dynamic_cast<QComboBox*>(widget)) {
            // A drop-down list's height in the template is that of its open list; the field
            // itself is one line high.
            const int field = dropDown->sizeHint().height();
            dropDown->setMaxVisibleItems(std::max(1, (place.height() - field) / std::max(1, SystemLineHeight())));
            place.setHeight(field);
        }
        widget->setGeometry(place);
    }

    for (const auto& [widget, controlPointer] : built) {
        const ControlTemplate& control = *controlPointer;
        if (control.style & resources::kHidden) widget->hide();
        if (control.style & resources::kDisabled) widget->setEnabled(false);
        if (control.kind == ControlKind::RadioButton) {
            QButtonGroup*& group = radioGroups[control.radioGroup];
            if (!group) group = new QButtonGroup(&dialog);
            group->addButton(static_cast<QRadioButton*>(widget), control.id);
        }
    }
    // Mnemonics of labels and group boxes move the focus to the next control that takes it.
    for (size_t i = 0; i < built.size(); ++i) {
        const ControlKind kind = built[i].second->kind;
        if (kind != ControlKind::StaticText && kind != ControlKind::GroupBox) continue;
        QWidget* next = nullptr;
        for (size_t j = i + 1; j < built.size() && !next; ++j) {
            if (resources::TakesFocus(built[j].second->kind)) next = built[j].first;
        }
        if (kind == ControlKind::StaticText) {
            if (next && QString::fromUtf8(built[i].second->text).contains('&')) {
                static_cast<QLabel*>(built[i].first)->setBuddy(next);
            }
        } else {
            static_cast<GroupBox*>(built[i].first)->SetBuddy(next);
            built[i].first->lower();  // under the controls that stand on it, so they get the mouse
        }
    }
    return units;
}

int ControlId(const QObject* control) {
    const QVariant id = control ? control->property(kIdProperty) : QVariant();
    return id.isValid() ? id.toInt() : resources::kNoId;
}

QWidget* FindControl(const QWidget& dialog, int id) {
    return dialog.findChild<QWidget*>(QStringLiteral("control%1").arg(id), Qt::FindDirectChildrenOnly);
}

}  // namespace dravlin::frontend::ui
