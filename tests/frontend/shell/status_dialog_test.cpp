// The status dialog offscreen, running the real engine through its C interface.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <string>

#include "frontend/shell/wdv_dlg_main.h"
#include "frontend/shell/wdv_dlg_status.h"
#include "frontend/ui/qt/dialog_window.h"
#include "frontend/ui/qt/list_widgets.h"
#include "tests/frontend/shell/run_dialog_fixture.h"
#include "tests/frontend/ui/gui_test_support.h"
#include "tests/support/engine_run.h"

namespace dravlin::frontend {
namespace {

// Hits may overlap, because the search resumes one character after the start of the last hit: "aa"
// is found twice in "aaa". Text without the part gives 0.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Each test fills the mail directory and the source list, sets totalFiles by hand, then builds the
// status dialog from main_ and counters_ and hands it to Run. The dialog is a local of the test
// body, so the fixture members it was given outlive it.
class StatusDialogTest : public ::testing::Test {
protected:
    // These settings have to be in place before a test builds its RunInput, since
    // ReadMainDialog(main_) reads them at that moment.
    StatusDialogTest() : main_("DLG_MAIN", nullptr) {
        ::mkdir(mail_.c_str(), 0755);
        ::mkdir(out_.c_str(), 0755);
        for (const int id : {1007, 1008, 1005, 1020, 1013, 1014, 1019}) main_.SetChecked(id, true);
        main_.SetText(1003, "0");
        main_.SetText(1004, "80");
        main_.Show();
    }

    void AddSource(const std::string& entry) { main_.Control<ui::ListBox>(1001)->AddItem(entry); }

    // Runs the dialog as the run button does; onPoll is called every few milliseconds while it
    // is open (the run dispatches events after every file), atEnd once the OK button shows,
    // after which OK is pressed. Returns the dialog's result.
    int Run(WDVDlgStatus& dialog, const std::function<void()>& onPoll, const std::function<void()>& atEnd) {
        // The timer and the flag are captured by reference. That holds because Execute returns
        // only when the dialog is over, and the timer dies with this call.
        QTimer poll;
        bool ended = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (onPoll) onPoll();
            auto* ok = ui::ControlOf<QAbstractButton>(dialog, ui::kIdOk);
            const QWidget* modal = QApplication::activeModalWidget();
            // A visible OK marks the end of the run. While a message box is the active modal
            // window the end is put off to a later poll, so OK is not pressed behind an open
            // question.
            if (!ended && ok->isVisible() && (modal == nullptr || !modal->inherits("QMessageBox"))) {
                // Set before the callback, so that later polls neither repeat atEnd nor press OK a
                // second time.
                ended = true;
                EXPECT_FALSE(ui::ControlOf(dialog, ui::kIdCancel)->isVisible());
                if (atEnd) atEnd();
                // HasEnded tells of the dialog, not of the run. When atEnd has already closed the
                // window, by Escape for instance, no click is sent and the result is the one that
                // closing gave.
                if (!dialog.HasEnded()) ui_test::Click(ok);
            }
        });
        // Started before Execute, which blocks; from then on the polls arrive through the events
        // dispatched while the dialog is open.
        poll.start(2);
        return dialog.Execute();
    }

    std::string Text(WDVDlgStatus& dialog, int id) { return dialog.Text(id); }
    // Each entry is the raw item text, file name and status joined by a bar as in
    // "lunch.plx|Ok...", in list order.
    std::vector<std::string> Lines(WDVDlgStatus& dialog) {
        std::vector<std::string> lines;
        const auto* list = dialog.Control<ui::ListBox>(1001);
        for (int i = 0; i < list->Count(); ++i) lines.push_back(list->ItemText(i));
        return lines;
    }

    // Must stay ahead of mail_ and out_: members are initialised in declaration order, and both
    // paths are built from this directory.
    test::TempDir dir_;
    const std::string mail_ = dir_.File("mail");
    const std::string out_ = dir_.File("out");
    ui::Dialog main_;
    // Shared with the dialog under test: the polls read processedFiles from here while the run is
    // still going on.
    RunCounters counters_;
    ui::ListBrushes brushes_{ui::Color{0, 0, 128}, ui::Color{255, 255, 255}};
};

// A file that cannot be converted counts as processed and as an error, so three files give 3
// processed and 1 error. The list shows names in lower case and in alphabetical order, although
// BROKEN is written last, while the output files keep the upper-case base name.
TEST_F(StatusDialogTest, MultipleFilesRunConvertsEachFileIntoItsOwnOutput) {
    test::WriteMail(mail_ + "/LUNCH.PLX", "Lunch on Friday");
    test::WriteMail(mail_ + "/MEETING.PLX", "Meeting notes");
    std::ofstream(mail_ + "/BROKEN.PLX") << "not a cim file at all";
    // This directory does not exist. The source adds neither a line nor an error, which is why
    // totalFiles is 3.
    AddSource(dir_.File("gone/*.plx"));
    AddSource(mail_ + "/*.plx");
    counters_.totalFiles = 3;
    WDVDlgStatus dialog(main_, counters_, &brushes_,
                        RunInput{ReadMainDialog(main_), RunRequest{out_, false, "", true, "txt"}});

    EXPECT_EQ(Run(dialog, {}, [&] { ui_test::SaveScreenshot(dialog, "status-dialog"); }), ui::kIdOk);

    EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"broken.plx|Error: Invalid file format...", "lunch.plx|Ok...",
                                                       "meeting.plx|Ok..."}));
    EXPECT_EQ(Text(dialog, 1003), "3");
    EXPECT_EQ(Text(dialog, 1002), "3");
    EXPECT_EQ(Text(dialog, 1004), "1");
    EXPECT_EQ(counters_.processedFiles, 3);
    EXPECT_EQ(counters_.errorFiles, 1);
    EXPECT_EQ(ui::WidgetOf(dialog).windowTitle(), "Dravlin for Windows 1.0 - Process running...");
    // The expected text comes from converting the same mail directly with these flags. The
    // comparison therefore also covers how the boxes checked in the fixture turn into engine
    // options.
    const uint16_t flags = OPT_HEADER | OPT_MESSAGE | OPT_ANSI | OPT_WRAP;
    for (const char* name : {"LUNCH", "MEETING"}) {
        SCOPED_TRACE(name);
        const std::string output = test::ReadFile(out_ + "/" + name + ".txt");
        EXPECT_FALSE(output.empty());
        EXPECT_EQ(output, test::ConvertOne(mail_ + "/" + name + ".PLX", flags).output);
    }
    // The file that is no message left no output.
    struct stat info {};
    EXPECT_NE(::stat((out_ + "/BROKEN.txt").c_str(), &info), 0);
}

// Without errors field 1004 stays blank instead of showing "0", whereas the processed count in
// 1002 goes from blank to "1".
TEST_F(StatusDialogTest, ErrorCounterStaysEmptyWithoutErrors) {
    test::WriteMail(mail_ + "/LUNCH.PLX", "Lunch on Friday");
    AddSource(mail_ + "/LUNCH.PLX");
    counters_.totalFiles = 1;
    WDVDlgStatus dialog(main_, counters_, &brushes_,
                        RunInput{ReadMainDialog(main_), RunRequest{out_, true, "all.txt", false, ""}});
    EXPECT_EQ(Text(dialog, 1002), "");
    Run(dialog, {}, {});
    EXPECT_EQ(Text(dialog, 1002), "1");
    EXPECT_EQ(Text(dialog, 1004), "");
}

// Once the run has ended there is nothing to abort: Escape closes the dialog as OK does,
// without the abort question.
TEST_F(StatusDialogTest, EscapeAfterTheRunClosesAsOk) {
    test::WriteMail(mail_ + "/LUNCH.PLX", "Lunch on Friday");
    AddSource(mail_ + "/LUNCH.PLX");
    counters_.totalFiles = 1;
    // The record of message boxes is static and survives from case to case, so it is cleared for
    // the count of 0 below to speak of this run alone.
    ui_test::ForgetMessageBoxes();
    WDVDlgStatus dialog(main_, counters_, &brushes_,
                        RunInput{ReadMainDialog(main_), RunRequest{out_, true, "all.txt", false, ""}});
    // Escape ends the dialog inside atEnd, so Run does not click OK and kIdOk can only come from
    // the key.
    EXPECT_EQ(Run(dialog, {}, [&] { QTest::keyClick(&ui::WidgetOf(dialog), Qt::Key_Escape); }), ui::kIdOk);
    EXPECT_TRUE(dialog.HasEnded());
    EXPECT_EQ(ui_test::MessageBoxCount(), 0);
}

class LongRunTest : public StatusDialogTest {
protected:
    // Numbering from 1000 keeps every name at four digits, M1000 to M2499, so alphabetical order
    // is also numerical order.
    LongRunTest() {
        for (int i = 0; i < kFiles; ++i)
            test::WriteMail(mail_ + "/M" + std::to_string(1000 + i) + ".PLX", "Message " + std::to_string(i));
        AddSource(mail_ + "/*.plx");
        counters_.totalFiles = kFiles;
    }
    // Enough that the run outlasts many polls however busy the machine: a run over before the
    // poll that answers the abort question would test nothing.
    static constexpr int kFiles = 1500;
};

TEST_F(LongRunTest, YesToTheAbortQuestionEndsASingleFileRunAfterTheCurrentFile) {
    WDVDlgStatus dialog(main_, counters_, &brushes_,
                        RunInput{ReadMainDialog(main_), RunRequest{out_, true, "all.txt", false, ""}});
    ui_test::ForgetMessageBoxes();
    bool pressed = false;
    Run(dialog,
        [&] {
            // Waiting for three files puts the question in the middle of the run, and the flag
            // makes sure it is asked once.
            if (pressed || counters_.processedFiles < 3) return;
            pressed = true;
            ui_test::SaveScreenshot(dialog, "status-dialog-running");
            EXPECT_FALSE(ui::ControlOf(dialog, ui::kIdOk)->isVisible());
            // The answer is queued before the click, because a modal box can hold the click until
            // it is closed, and nothing else here would close it.
            ui_test::AnswerMessageBox(QMessageBox::Yes);
            ui_test::Click(dialog, ui::kIdCancel);
        },
        {});
    ASSERT_EQ(ui_test::MessageBoxCount(), 1);
    EXPECT_EQ(ui_test::LastMessageBox().text, "Do you really want to abort the process?");
    EXPECT_EQ(ui_test::LastMessageBox().icon, QMessageBox::Critical);
    EXPECT_EQ(ui_test::LastMessageBox().buttons, QMessageBox::Yes | QMessageBox::No);
    const int processed = counters_.processedFiles;
    EXPECT_GE(processed, 3);
    // Together with the lower bound this shows a real abort: at least the 3 files of the poll
    // condition were done, but not all 1500.
    EXPECT_LT(processed, kFiles);
    EXPECT_EQ(Lines(dialog).size(), static_cast<size_t>(processed));
    EXPECT_EQ(Text(dialog, 1002), std::to_string(processed));
    // Every file that was reported is in the output, and no other.
    EXPECT_EQ(Count(test::ReadFile(out_ + "/all.txt"), "The body of Message"), static_cast<size_t>(processed));
}

TEST_F(LongRunTest, NoToTheAbortQuestionLetsTheRunContinue) {
    WDVDlgStatus dialog(main_, counters_, &brushes_,
                        RunInput{ReadMainDialog(main_), RunRequest{out_, false, "", false, ""}});
    bool pressed = false;
    Run(dialog,
        [&] {
            if (pressed || counters_.processedFiles < 3) return;
            pressed = true;
            ui_test::AnswerMessageBox(QMessageBox::No);
            ui_test::Click(dialog, ui::kIdCancel);
            EXPECT_FALSE(dialog.StopRequested());
        },
        {});
    // Without this check the test would also pass if the run had finished before the question was
    // asked.
    EXPECT_TRUE(pressed);
    EXPECT_EQ(counters_.processedFiles, kFiles);
    EXPECT_EQ(Lines(dialog).size(), static_cast<size_t>(kFiles));
    // The last file is number 1000 + 1500 - 1, so the line reads "m2499.plx|Ok...".
    EXPECT_EQ(Lines(dialog).back(), "m" + std::to_string(1000 + kFiles - 1) + ".plx|Ok...");
}

// Closing the window after the run gives kIdCancel, unlike Escape, which gives kIdOk at that
// point. Before the end, close() returns false and the run goes on to the last file.
TEST_F(LongRunTest, CloseRequestWhileRunningIsRefusedAndClosesAfterTheEnd) {
    WDVDlgStatus dialog(main_, counters_, &brushes_,
                        RunInput{ReadMainDialog(main_), RunRequest{out_, false, "", false, ""}});
    bool tried = false;
    int result = Run(
        dialog,
        [&] {
            if (tried || counters_.processedFiles < 3) return;
            tried = true;
            EXPECT_FALSE(ui::WidgetOf(dialog).close());
            EXPECT_FALSE(dialog.HasEnded());
        },
        [&] { EXPECT_TRUE(ui::WidgetOf(dialog).close()); });
    EXPECT_TRUE(tried);
    EXPECT_EQ(result, ui::kIdCancel);
    EXPECT_EQ(counters_.processedFiles, kFiles);
}

// Source and destination are the same file here. The refusal counts as one processed file and one
// error, and the final comparison shows the mail's content unchanged.
TEST_F(StatusDialogTest, RefusedDestinationIsShownAsAnError) {
    test::WriteMail(mail_ + "/LUNCH.PLX", "Lunch on Friday");
    AddSource(mail_ + "/LUNCH.PLX");
    counters_.totalFiles = 1;
    // The destination is a CIM file itself: the engine refuses it and it stays as it was.
    const std::string before = test::ReadFile(mail_ + "/LUNCH.PLX");
    WDVDlgStatus dialog(main_, counters_, &brushes_,
                        RunInput{ReadMainDialog(main_), RunRequest{mail_, true, "LUNCH.PLX", false, ""}});
    Run(dialog, {}, {});
    EXPECT_EQ(Lines(dialog), std::vector<std::string>{"lunch.plx|Error creating the output file..."});
    EXPECT_EQ(counters_.processedFiles, 1);
    EXPECT_EQ(counters_.errorFiles, 1);
    EXPECT_EQ(Text(dialog, 1004), "1");
    EXPECT_EQ(test::ReadFile(mail_ + "/LUNCH.PLX"), before);
}

TEST_F(StatusDialogTest, FailedWriteIsShownWithItsStatusText) {
    struct stat info {};
    if (::stat("/dev/full", &info) != 0) GTEST_SKIP() << "no /dev/full on this host";
    test::WriteMail(mail_ + "/LUNCH.PLX", "Lunch on Friday");
    test::WriteMail(mail_ + "/NOTES.PLX", "Notes");
    AddSource(mail_ + "/*.plx");
    counters_.totalFiles = 2;
    // Every write into /dev/full fails: the first file's status says so and the run stops.
    WDVDlgStatus dialog(main_, counters_, &brushes_,
                        RunInput{ReadMainDialog(main_), RunRequest{"/dev", true, "full", false, ""}});
    Run(dialog, {}, {});
    // One line for two sources: notes.plx was not tried after the failure.
    EXPECT_EQ(Lines(dialog), std::vector<std::string>{"lunch.plx|Error writing the output file..."});
    EXPECT_EQ(counters_.errorFiles, 1);
}

TEST_F(StatusDialogTest, StatusLineIsDrawnInTwoColumns) {
    test::WriteMail(mail_ + "/TEST.PLX", "Test");
    AddSource(mail_ + "/TEST.PLX");
    counters_.totalFiles = 1;
    WDVDlgStatus dialog(main_, counters_, &brushes_,
                        RunInput{ReadMainDialog(main_), RunRequest{out_, false, "", false, ""}});
    QImage image;
    Run(dialog, {}, [&] {
        ui::ListWidget& list = dialog.Control<ui::ListBox>(1001)->Widget();
        // Selection and current row are removed so that no highlight or focus frame is taken for
        // ink.
        list.clearSelection();
        list.setCurrentRow(-1);
        image = list.viewport()->grab().toImage();
    });
    ASSERT_EQ(Lines(dialog), std::vector<std::string>{"test.plx|Ok..."});
    // The columns that hold ink in the first line.
    const int height = ui::WidgetOf(dialog).fontMetrics().height();
    // ink[x] becomes true when any pixel of column x within the first text line differs from
    // white.
    std::vector<bool> ink(image.width());
    const QRgb background = QColor(Qt::white).rgb();
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < height && y < image.height(); ++y) {
            if (image.pixel(x, y) != background) ink[x] = true;
        }
    }
    // Gives the first inked column at or after from, or -1 when the rest is blank, which fails the
    // lower bounds below.
    const auto first = [&](int from) {
        for (int x = from; x < static_cast<int>(ink.size()); ++x) {
            if (ink[x]) return x;
        }
        return -1;
    };
    const int name = first(0);
    EXPECT_GE(name, 5);
    EXPECT_LE(name, 7);
    // Gaps of one or two blank columns count as space between letters; three in a row end the
    // name. With ink up to column 40 and 41 to 43 blank, nameEnd is 41.
    int nameEnd = name;
    while (nameEnd < 150 && (ink[nameEnd] || ink[nameEnd + 1] || ink[nameEnd + 2])) ++nameEnd;
    // Fails as well when the name ran on to the loop's limit of 150, which would mean the columns
    // touch.
    EXPECT_LT(nameEnd, 140);
    EXPECT_EQ(first(nameEnd), first(150));  // nothing between the columns
    EXPECT_GE(first(150), 150);
    EXPECT_LE(first(150), 152);
}

}  // namespace
}  // namespace dravlin::frontend
