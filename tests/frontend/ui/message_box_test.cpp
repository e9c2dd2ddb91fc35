// Message boxes: the title string 1004 or none, the icon and the buttons, and the answer of the button pressed.
#include "frontend/ui/message_box.h"

#include <gtest/gtest.h>

#include "frontend/ui/beep.h"
#include "frontend/ui/strings.h"
#include "tests/frontend/ui/gui_test_support.h"

namespace dravlin::frontend::ui {
namespace {

// Each case queues the button to press, shows string 1010, then compares the id returned and what
// the box looked like when it was answered.
TEST(MessageBoxTest, ShowsTheStringWithTheAttentionTitleAndAnswersTheButtonPressed) {
    // `press` is the Qt button that the helper pushes and `answer` the id that ShowMessage must
    // return for it; the last two fields are the Qt icon and buttons that `icon` and `buttons`
    // must turn into.
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        QMessageBox::StandardButton press;
        int answer;
        QMessageBox::Icon shownIcon;
        QMessageBox::StandardButtons shownButtons;
    };
    // The cases press different buttons of the same set, so a fixed answer would not pass: with
    // YesNoCancel, Yes must give kIdYes and Cancel kIdCancel.
    const Case cases[] = {
        {MessageIcon::Stop, MessageButtons::Ok, QMessageBox::Ok, kIdOk, QMessageBox::Critical, QMessageBox::Ok},
        {MessageIcon::Stop, MessageButtons::YesNo, QMessageBox::No, kIdNo, QMessageBox::Critical,
         QMessageBox::Yes | QMessageBox::No},
        {MessageIcon::Question, MessageButtons::YesNoCancel, QMessageBox::Yes, kIdYes, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
        {MessageIcon::Question, MessageButtons::YesNoCancel, QMessageBox::Cancel, kIdCancel, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
    };
    for (const Case& c : cases) {
        // Must come before ShowMessage, which returns only once its box is answered.
        ui_test::AnswerMessageBox(c.press);
        // The count runs on from case to case, so it is compared with its value just before the
        // call: 3 before means 4 after.
        const int beeps = BeepsSounded();
        EXPECT_EQ(ShowMessage(nullptr, 1010, c.icon, c.buttons), c.answer);
        EXPECT_EQ(BeepsSounded(), beeps + 1);  // the standard beep before the box
        const ui_test::SeenMessageBox seen = ui_test::LastMessageBox();
        EXPECT_EQ(seen.title, "WinDravlin 1.0 - Attention !");
        EXPECT_EQ(seen.text,
                  "Some source files or directories are invalid!\nDo you want to remove them from the list?");
        EXPECT_EQ(seen.icon, c.shownIcon);
        EXPECT_EQ(seen.buttons, c.shownButtons);
    }
}

// This box is given its text directly instead of a string id, and switches off title, icon and
// sound one by one.
TEST(MessageBoxTest, ABoxWithoutTitleAndAFormattedText) {
    // The answer is needed even though the returned id is ignored, because the box still waits for
    // a button.
    ui_test::AnswerMessageBox(QMessageBox::Ok);
    const int beeps = BeepsSounded();
    ShowMessage(nullptr, Format("Pb DLL_GetMessageList %d", 102), MessageIcon::None, MessageButtons::Ok,
                MessageTitle::None, MessageSound::None);
    EXPECT_EQ(BeepsSounded(), beeps);  // silent
    EXPECT_EQ(ui_test::LastMessageBox().title, "");
    EXPECT_EQ(ui_test::LastMessageBox().icon, QMessageBox::NoIcon);
    // The two arguments fill the placeholders in order, so 2 and 5 become "2.5" in the version
    // found.
    EXPECT_EQ(FormatString(1020, 2, 5),
              "Incorrect DRAVLINW.DLL.\nVersion 1.0 expected\nVersion 2.5 found!\n\nPlease re-install...");
    EXPECT_EQ(FormatString(1016), "");  // no such string
}

}  // namespace
}  // namespace dravlin::frontend::ui
