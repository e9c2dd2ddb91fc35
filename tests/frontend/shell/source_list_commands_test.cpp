// The main dialog's source list, destination and run commands offscreen, with selectors that
// answer as a user would.
#include "frontend/shell/source_list_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <string>
#include <string_view>

#include "frontend/shell/app_settings.h"
#include "frontend/shell/wdv_dlg_main.h"
#include "frontend/shell/wdv_dlg_status.h"
#include "frontend/ui/qt/dialog_window.h"
#include "tests/frontend/shell/run_dialog_fixture.h"
#include "tests/frontend/ui/gui_test_support.h"
#include "tests/support/engine_run.h"

namespace dravlin::frontend {
namespace {

// Plays the user: the test sets answer, path and names beforehand, and the calls record what the
// caller passed in. The files and the path are filled in even when answer is false, so a caller
// that ignores the result is caught.
class ScriptedSelectors : public SourceSelectors {
public:
    bool PickCabinetFiles(ui::Dialog&, const MainDialogContext&, WDVFile** files) override {
        ++cabinetCalls;
        Fill(files);
        return answer;
    }
    bool PickWithFileSelector(ui::Dialog&, const MainDialogContext&, std::string_view shownCaption, WDVBuffer& buffer,
                              WDVFile** files) override {
        caption = shownCaption;
        // A null files means that only a directory is wanted, as for the destination; Fill must
        // then not run.
        pickedFiles = files != nullptr;
        EXPECT_EQ(buffer.Size(), kPathBufferSize);
        EXPECT_EQ(buffer.View(), "");
        buffer.Assign(path);
        if (files) Fill(files);
        return answer;
    }

    bool answer = true;
    std::string path;
    std::vector<std::string> names;

    int cabinetCalls = 0;
    std::string caption;
    bool pickedFiles = false;

private:
    void Fill(WDVFile** head) {
        WDVFile** link = head;
        // Appends at the tail: after each node, link moves on to that node's next, so the list
        // keeps the order of names. The constructor has to hook the node into the link it is
        // given, since nothing else here stores it. Nothing here deletes the nodes; the list is
        // left to the caller.
        for (const std::string& name : names) link = &(new WDVFile(name, link))->next;
    }
};

class SourceListCommandsTest : public ::testing::Test {
protected:
    SourceListCommandsTest() : main_("DLG_MAIN", nullptr) {
        for (const int id : {1007, 1008, 1005, 1020, 1013, 1014, 1021}) main_.SetChecked(id, true);
        // Values inside the accepted ranges, so a test fails a check only where it sets something
        // wrong itself.
        main_.SetText(kIdLeftMargin, "0");
        main_.SetText(kIdLineLength, "80");
        main_.Show();
        // Neither selector yet: AddSources sets the mode.
        settings_.selectorMode = -1;
        // The record of message boxes is shared between tests, so it is cleared for
        // MessageBoxCount to start from 0.
        ui_test::ForgetMessageBoxes();
    }

    ui::ListBox& List() { return *main_.Control<ui::ListBox>(1001); }
    std::vector<std::string> Entries() { return SourceEntries(main_); }
    void SetEntries(const std::vector<std::string>& entries) {
        List().ResetContent();
        for (const std::string& entry : entries) List().AddItem(entry);
    }
    // Asks the window which child was last given the focus, which works even when the window is
    // not the active one.
    QWidget* FocusedInMain() const { return ui::WidgetOf(main_).focusWidget(); }

    test::TempDir dir_;
    ui::Dialog main_;
    ScriptedSelectors selectors_;
    // What the main dialog hands to the selectors it opens.
    AppSettings settings_;
    ui::ListBrushes brushes_ = ui::SystemListBrushes();
    ShellState state_;
    // Declared after the members it is built from. It refers to settings_ instead of copying it,
    // which is how the tests see the mode that AddSources sets.
    MainDialogContext context_{settings_, brushes_, {}, {}, dir_.Path(), state_, main_};
    RunCounters counters_;
};

TEST_F(SourceListCommandsTest, ClassicSelectorAppendsItsFilesJoinedToTheDirectory) {
    main_.SetChecked(1022, true);
    SetEntries({"/first"});
    selectors_.path = "/cim/mail";
    // The repeated name and the upper-case one must come through as they are: no duplicates
    // removed, no case changed. Each is joined as /cim/mail plus a slash plus the name.
    selectors_.names = {"a.plx", "B.PLX", "a.plx"};
    AddSources(main_, selectors_, context_);
    EXPECT_EQ(settings_.selectorMode, kClassicFileSelector);
    EXPECT_EQ(selectors_.caption, "WinDravlin 1.0 - Source files selector");
    EXPECT_TRUE(selectors_.pickedFiles);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"/first", "/cim/mail/a.plx", "/cim/mail/B.PLX", "/cim/mail/a.plx"}));

    // No file picked: the directory with its pattern.
    selectors_.path = "/cim/mail/*.plx";
    selectors_.names.clear();
    AddSources(main_, selectors_, context_);
    EXPECT_EQ(Entries().back(), "/cim/mail/*.plx");
    EXPECT_EQ(Entries().size(), 5u);
}

TEST_F(SourceListCommandsTest, CabinetInspectorAppendsFullPaths) {
    // These are complete paths already, so no directory may be put in front.
    selectors_.names = {"/cim/CABINET/MAIL.001/m1.plx", "/cim/BASKET.IN/i1.plx"};
    AddSources(main_, selectors_, context_);
    EXPECT_EQ(settings_.selectorMode, kCabinetInspector);
    EXPECT_EQ(selectors_.cabinetCalls, 1);
    EXPECT_EQ(Entries(), selectors_.names);
}

TEST_F(SourceListCommandsTest, SelectorClosedWithoutOkChangesNothing) {
    SetEntries({"/first"});
    selectors_.answer = false;
    selectors_.names = {"/cim/BASKET.IN/i1.plx"};
    AddSources(main_, selectors_, context_);
    main_.SetText(1002, "/before");
    ChooseDestination(main_, selectors_, context_);
    EXPECT_EQ(Entries(), std::vector<std::string>{"/first"});
    EXPECT_EQ(main_.Text(1002), "/before");
}

TEST_F(SourceListCommandsTest, RemoveTakesExactlyTheSelectedEntries) {
    SetEntries({"0", "1", "2", "3", "4", "5", "6", "7"});
    // 5 and 6 are neighbours: once 5 is gone, 6 moves into its place, so a loop that steps on by
    // index without allowing for that would leave 6 in the list.
    for (const int index : {2, 5, 6}) List().SetSelected(index, true);
    RemoveSources(main_);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"0", "1", "3", "4", "7"}));
    RemoveSources(main_);  // nothing selected
    EXPECT_EQ(Entries().size(), 5u);
}

TEST_F(SourceListCommandsTest, ChosenDestinationFillsTheFieldAndTakesTheFocus) {
    selectors_.path = "/";
    ChooseDestination(main_, selectors_, context_);
    EXPECT_EQ(selectors_.caption, "WinDravlin 1.0 - Destination path selector");
    EXPECT_FALSE(selectors_.pickedFiles);
    EXPECT_EQ(main_.Text(1002), "/");
    EXPECT_EQ(FocusedInMain(), ui::ControlOf(main_, 1002));
}

TEST_F(SourceListCommandsTest, FailedCheckShowsItsMessageAndMovesTheFocus) {
    main_.SetText(kIdLeftMargin, "21");
    // The answer is laid down first because the box is modal: the call below does not return until
    // it is closed.
    ui_test::AnswerMessageBox(QMessageBox::Ok);
    RunChecksAndStatusDialog(main_, ReadMainDialog(main_), counters_, nullptr);
    ASSERT_EQ(ui_test::MessageBoxCount(), 1);
    const ui_test::SeenMessageBox box = ui_test::LastMessageBox();
    EXPECT_EQ(box.text, "The left margin must be between 0 and 20! Please re-enter a valid number...");
    EXPECT_EQ(box.title, "WinDravlin 1.0 - Attention !");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(FocusedInMain(), ui::ControlOf(main_, kIdLeftMargin));
}

TEST_F(SourceListCommandsTest, CancelInTheSourceListCheckStopsSilently) {
    // The directory named gone was never made, so the entry is invalid and the question comes up.
    // After Cancel the entry stays in the list and no status dialog may be left open.
    SetEntries({dir_.File("gone/*.plx")});
    ui_test::AnswerMessageBox(QMessageBox::Cancel);
    RunChecksAndStatusDialog(main_, ReadMainDialog(main_), counters_, nullptr);
    ASSERT_EQ(ui_test::MessageBoxCount(), 1);
    const ui_test::SeenMessageBox box = ui_test::LastMessageBox();
    EXPECT_EQ(box.text, "Some source files or directories are invalid!\nDo you want to remove them from the list?");
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(Entries(), std::vector<std::string>{dir_.File("gone/*.plx")});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SourceListCommandsTest, RunRemovesInvalidEntriesAndConvertsTheRest) {
    const std::string mail = dir_.File("mail"), out = dir_.File("out");
    ::mkdir(mail.c_str(), 0755);
    ::mkdir(out.c_str(), 0755);
    test::WriteMail(mail + "/LUNCH.PLX", "Lunch");
    test::WriteMail(mail + "/NOTES.PLX", "Notes");
    // The one valid entry stands between two invalid ones, so removal before and after it is
    // covered.
    SetEntries({dir_.File("gone/*.plx"), mail + "/*.plx", dir_.File("lost/x.plx")});
    main_.SetText(1002, out + "/");
    main_.SetChecked(1012, true);
    main_.SetText(kIdSingleFileName, "all.txt");

    ui_test::AnswerMessageBox(QMessageBox::Yes);
    // Once the status dialog has finished, OK closes it.
    QTimer okWhenDone;
    int lines = -1;
    // The call below runs a modal loop, so the click has to come from a timer event inside it.
    // Each tick looks at the active modal widget; while that is not the status dialog, or the
    // dialog still hides OK, it waits for the next. The count is read before the click, which
    // closes the dialog.
    QObject::connect(&okWhenDone, &QTimer::timeout, [&] {
        auto* status = dynamic_cast<WDVDlgStatus*>(ui::DialogWindow::DialogOf(QApplication::activeModalWidget()));
        if (status == nullptr || !ui::ControlOf(*status, ui::kIdOk)->isVisible()) return;
        lines = status->Control<ui::ListBox>(1001)->Count();
        ui_test::Click(*status, ui::kIdOk);
    });
    okWhenDone.start(2);
    RunChecksAndStatusDialog(main_, ReadMainDialog(main_), counters_, nullptr);

    // The pattern stays one entry in the list although it yields two files, LUNCH.PLX and
    // NOTES.PLX, which is what the counters count.
    EXPECT_EQ(Entries(), std::vector<std::string>{mail + "/*.plx"});
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(counters_.totalFiles, 2);
    EXPECT_EQ(counters_.processedFiles, 2);
    const std::string output = test::ReadFile(out + "/all.txt");
    EXPECT_NE(output.find("The body of Lunch."), std::string::npos);
    EXPECT_NE(output.find("The body of Notes."), std::string::npos);
}

}  // namespace
}  // namespace dravlin::frontend
