// Dialogs built from templates: sizes from the font's base units, every text inside its box in
// every dialog of the program, controls by id, the message table, mnemonics and the mouse.
#include "frontend/ui/dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "frontend/ui/qt/dialog_window.h"
#include "tests/frontend/ui/gui_test_support.h"

namespace dravlin::frontend::ui {
namespace {

using namespace resources;

// Rectangles are left, top, width and height in dialog units. The group box and the label carry no
// id and stand directly before the edit fields that their mnemonics must reach. The last number of
// a radio button is its group, so 200 and 201 exclude each other independently of 202 and 203.
constexpr ControlTemplate kTestControls[] = {
    GroupBox(" &Group ", {5, 5, 100, 60}),
    Edit(100, {10, 15, 60, 12}),
    StaticText("&Label:", {10, 32, 30, 8}),
    Edit(101, {42, 30, 40, 12}),
    RadioButton(200, "One", {110, 5, 40, 10}, 1),
    RadioButton(201, "Two", {110, 17, 40, 10}, 1),
    RadioButton(202, "Three", {110, 29, 40, 10}, 2),
    RadioButton(203, "Four", {110, 41, 40, 10}, 2),
    CheckBox(300, "Check", {110, 53, 40, 10}),
    PushButton(400, "&Push", {5, 70, 40, 14}),
    PictureButton(1, "&O", {55, 70, 37, 25}, kDefaultButton),
    PictureButton(2, "&C", {100, 70, 37, 25}),
};
// The registration makes the template available by name, which is how the dialogs below ask for
// it.
const DialogRegistration kTestDialog{{"DLG_GLUE_TEST", "Glue test", {0, 0, 160, 100}, kTestControls}};

// Records what the message table calls, so that tests can compare counts after sending real
// clicks, keys and mouse moves.
class TestDialog : public Dialog {
public:
    explicit TestDialog(bool bindCancel = false) : Dialog("DLG_GLUE_TEST", nullptr) {
        BindMessages(Messages());
        if (bindCancel) {
            // Static because the span passed on does not own its entries; a plain local array
            // would be gone after the constructor.
            static const Message<TestDialog> cancel[] = {OnClicked(2, &TestDialog::CancelPressed)};
            BindMessages(std::span<const Message<TestDialog>>(cancel));
        }
    }
    int pushes = 0;
    int focusIns = 0;
    int cancels = 0;
    // No control of the template has this id, so a change shows that MouseOver was called.
    int hovered = 12345;
    bool allowClose = true;

private:
    static std::span<const Message<TestDialog>> Messages() {
        static const Message<TestDialog> table[] = {
            OnClicked(400, &TestDialog::Pushed),
            OnFocus(101, &TestDialog::FocusedLabelEdit),
            OnMouseOver(&TestDialog::MouseOver),
        };
        return table;
    }
    void Pushed() { ++pushes; }
    void FocusedLabelEdit() { ++focusIns; }
    void CancelPressed() { ++cancels; }
    void MouseOver(int id) { hovered = id; }
    bool CanClose() override { return allowClose; }
};

TEST(DialogTest, SizesFollowTheBaseUnitsOfTheDialogFont) {
    TestDialog dialog;
    const QDialog& window = WidgetOf(dialog);
    const BaseUnits units = DialogBaseUnits(window.font());
    ASSERT_GT(units.x, 0);
    EXPECT_EQ(units.y, QFontMetrics(window.font()).height());
    // The short texts of this dialog all fit with the font's own base units: none widens them.
    EXPECT_EQ(dialog.Window().Units().x, units.x);
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. With base units of 6 by 16, 160 by 100 units become 240 by 200 pixels.
    EXPECT_EQ(window.size(), QSize(qRound(160 * units.x / 4), qRound(100 * units.y / 8)));
    EXPECT_EQ(ControlOf(dialog, 101)->geometry().left(), qRound(42 * units.x / 4));
    // QRect::right() is the last pixel inside the rectangle, hence the + 1. The field spans 42 +
    // 40 = 82 units, and its right edge is rounded from 82 rather than from a rounded width.
    EXPECT_EQ(ControlOf(dialog, 101)->geometry().right() + 1, qRound(82 * units.x / 4));
    // A wider font makes a wider dialog.
    QFont wide = window.font();
    wide.setPointSize(wide.pointSize() * 2);
    EXPECT_GT(DialogBaseUnits(wide).x, units.x);
}

// The text needs more than its 30 units at the font's own width, so the horizontal unit grows for
// the entire dialog. As the edit field moves along with it, the gap between 35 and 40 units
// remains and the two do not overlap.
TEST(DialogTest, ATextWiderThanItsBoxWidensTheWholeDialog) {
    static constexpr ControlTemplate controls[] = {
        CheckBox(1, "A check box with a long text", {5, 5, 30, 10}),
        Edit(2, {40, 5, 20, 12}),
    };
    static const DialogRegistration registered{{"DLG_GLUE_WIDE", "", {0, 0, 70, 20}, controls}};
    Dialog dialog("DLG_GLUE_WIDE", nullptr);
    const DialogWindow& window = dialog.Window();
    EXPECT_GT(window.Units().x, DialogBaseUnits(window.font()).x);
    EXPECT_LE(ControlOf(dialog, 1)->sizeHint().width(), ControlOf(dialog, 1)->width());
    EXPECT_FALSE(ControlOf(dialog, 1)->geometry().intersects(ControlOf(dialog, 2)->geometry()));
    EXPECT_EQ(window.width(), qRound(70 * window.Units().x / 4));
}

// Every dialog of the program: each text fits inside its control, and no two controls that
// take input overlap (group boxes and frames stand behind controls; hidden ones share places).
TEST(DialogTest, EveryTextOfEveryDialogStaysInsideItsBox) {
    for (const DialogTemplate& dialogTemplate : AllDialogTemplates()) {
        SCOPED_TRACE(dialogTemplate.name);
        Dialog dialog(dialogTemplate.name, nullptr);
        const DialogWindow& window = dialog.Window();
        std::vector<std::pair<QRect, int>> taken;
        for (const ControlTemplate& control : dialogTemplate.controls) {
            QWidget* widget = control.id != kNoId ? FindControl(window, control.id) : nullptr;
            for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // Controls without an id can't be looked up, so they are matched by their exact
                // pixel rectangle among the direct children that have no id either. The first
                // match is kept.
                if (!widget && child->geometry() == window.ToPixels(control.rect) && ControlId(child) == kNoId) {
                    widget = child;
                }
            }
            ASSERT_NE(widget, nullptr) << control.text;
            const QString text = QString::fromUtf8(control.text);
            const QRect box = widget->geometry();
            EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(box)) << control.text;
            if (auto* button = qobject_cast<QCheckBox*>(widget)) {
                EXPECT_LE(button->sizeHint().width(), box.width()) << control.text;
            } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
                EXPECT_LE(radio->sizeHint().width(), box.width()) << control.text;
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                EXPECT_LE(label->sizeHint().width(), box.width()) << control.text;
                EXPECT_LE(label->sizeHint().height(), box.height() + 1) << control.text;
            } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                // The ampersand only marks the mnemonic and takes no room in the title, so it is
                // removed before measuring.
                EXPECT_LE(group->fontMetrics().horizontalAdvance(QString(text).remove('&')) + 16, box.width())
                    << control.text;
            }
            const bool decoration = control.kind == ControlKind::GroupBox || control.kind == ControlKind::Shade;
            // Skipped for the overlap check only: hidden controls and decorations have already
            // been checked for fitting text and for lying inside the window.
            if (decoration || (control.style & kHidden)) continue;
            for (const auto& [other, id] : taken) {
                // Compared with the controls taken so far, so each pair is looked at once.
                // Rectangles that merely touch do not intersect.
                EXPECT_FALSE(other.intersects(box)) << control.id << " overlaps " << id;
            }
            taken.emplace_back(box, control.id);
        }
    }
}

TEST(DialogTest, ControlsAreFoundByIdAndType) {
    TestDialog dialog;
    EXPECT_NE(ControlOf<QLineEdit>(dialog, 100), nullptr);
    EXPECT_EQ(ControlOf<QLineEdit>(dialog, 300), nullptr);  // a check box, not an edit field
    EXPECT_EQ(ControlOf(dialog, 999), nullptr);
    EXPECT_EQ(ControlId(ControlOf(dialog, 300)), 300);
    dialog.SetText(100, "text");
    EXPECT_EQ(dialog.Text(100), "text");
    // The limit also cuts what is already there: "text" becomes "tex", and as the field is then
    // full none of the typed letters gets in.
    dialog.SetTextLimit(100, 3);
    QTest::keyClicks(ControlOf(dialog, 100), "abcdef");
    EXPECT_EQ(dialog.Text(100), "tex");
}

TEST(DialogTest, RadioGroupsAreIndependent) {
    TestDialog dialog;
    dialog.Show();
    ui_test::Click(dialog, 200);
    ui_test::Click(dialog, 202);
    // Turns off 200, its partner in group 1, and must leave 202 in group 2 on.
    ui_test::Click(dialog, 201);
    EXPECT_FALSE(dialog.IsChecked(200));
    EXPECT_TRUE(dialog.IsChecked(201));
    EXPECT_TRUE(dialog.IsChecked(202));
    dialog.SetChecked(203, true);
    EXPECT_FALSE(dialog.IsChecked(202));
    EXPECT_TRUE(dialog.IsChecked(201));
    // Qt refuses to uncheck the checked button of an exclusive group, so this fails if SetChecked
    // merely passes the value on.
    dialog.SetChecked(203, false);  // as BM_SETCHECK 0: the group may be left with none on
    EXPECT_FALSE(dialog.IsChecked(202) || dialog.IsChecked(203));
}

TEST(DialogTest, TheMessageTableAnswersClicksFocusAndMouse) {
    TestDialog dialog;
    dialog.Show();
    DialogWindow& window = dialog.Window();
    // Mouse and focus events are only dependable once the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ui_test::Click(dialog, 400);
    EXPECT_EQ(dialog.pushes, 1);
    dialog.FocusControl(101);
    EXPECT_EQ(dialog.focusIns, 1);
    QTest::mouseMove(ControlOf(dialog, 300), QPoint(5, 5));
    EXPECT_EQ(dialog.hovered, 300);
    // The group box's empty area and the dialog's background have no id.
    QTest::mouseMove(&window, window.ToPixels({80, 50, 1, 1}).topLeft());
    EXPECT_EQ(dialog.hovered, kNoId);
    // Moves onto a control in between, so that the kNoId expected next is a new report and not the
    // old value.
    QTest::mouseMove(ControlOf(dialog, 100), QPoint(5, 5));
    EXPECT_EQ(dialog.hovered, 100);
    QTest::mouseMove(&window, window.ToPixels({150, 95, 1, 1}).topLeft());
    EXPECT_EQ(dialog.hovered, kNoId);
}

TEST(DialogTest, MnemonicsOfLabelsAndGroupBoxesMoveTheFocusToTheNextControl) {
    TestDialog dialog;
    dialog.Show();
    QDialog& window = WidgetOf(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Shortcuts and focusWidget() depend on the active window, which showing the dialog does not
    // guarantee.
    QApplication::setActiveWindow(&window);
    dialog.FocusControl(300);
    QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), ControlOf(dialog, 100));
    QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), ControlOf(dialog, 101));
    EXPECT_EQ(dialog.focusIns, 1);
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);  // a button's mnemonic presses it
    // A mnemonic presses the button with a short animation and the click follows from a timer, so
    // the count has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.pushes == 1; }));
}

TEST(DialogTest, OkAndCancelEndTheDialogUnlessBoundOrRefused) {
    {
        TestDialog dialog;
        QDialog& window = WidgetOf(dialog);
        // Execute blocks, so the key is queued beforehand and is sent once the event loop runs.
        QTimer::singleShot(0, &window, [&] { QTest::keyClick(&window, Qt::Key_Return); });
        EXPECT_EQ(dialog.Execute(), kIdOk);
    }
    {
        TestDialog dialog;
        QDialog& window = WidgetOf(dialog);
        QTimer::singleShot(0, &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
        EXPECT_EQ(dialog.Execute(), kIdCancel);
    }
    {
        // A bound Cancel takes Escape and the button; CanClose can refuse OK.
        TestDialog dialog(true);
        dialog.allowClose = false;
        QDialog& window = WidgetOf(dialog);
        // Escape and the click on 2 each reach CancelPressed, which makes cancels 2 and leaves the
        // dialog open. The first click on OK is refused by CanClose; the second one, with
        // allowClose set, ends the dialog.
        QTimer::singleShot(0, &window, [&] {
            QTest::keyClick(&window, Qt::Key_Escape);
            ui_test::Click(dialog, 2);
            ui_test::Click(dialog, 1);
            EXPECT_TRUE(dialog.IsVisible());
            dialog.allowClose = true;
            ui_test::Click(dialog, 1);
        });
        EXPECT_EQ(dialog.Execute(), kIdOk);
        EXPECT_EQ(dialog.cancels, 2);
    }
}

TEST(DialogTest, ADialogEndedDuringItsSetUpIsNeverShown) {
    class EndsAtOnce : public Dialog {
    public:
        EndsAtOnce() : Dialog("DLG_GLUE_TEST", nullptr) {}
        int setUps = 0;

    private:
        // Ends the dialog before it is shown. Execute must then return this result without
        // waiting, since nothing in the test would close the window.
        void SetupWindow() override {
            ++setUps;
            EndDialog(kIdCancel);
        }
    };
    EndsAtOnce dialog;
    EXPECT_EQ(dialog.Execute(), kIdCancel);
    EXPECT_FALSE(dialog.IsVisible());
    // False means the dialog has already ended. The count of 1 below shows that asking again does
    // not repeat the set-up.
    EXPECT_FALSE(dialog.EnsureSetUp());
    EXPECT_EQ(dialog.setUps, 1);
}

}  // namespace
}  // namespace dravlin::frontend::ui
