/*
 * Checks what happens between the settings of the main dialog and a conversion run: CheckRun ends
 * in a run with a filled request, in a refusal that may name a message and a control to focus, or
 * in a cancellation. The fixture works on real directories and files, because the checks search
 * the disk, and its tests alter a passing set of values. Questions go to a callback that records
 * the message number and gives a preset answer, so no window is needed. The order of the checks is
 * part of what is tested. Further tests cover the text functions that take source entries apart
 * and build them from a selector's picks, with separate expectations for Windows paths.
 */
#include "frontend/shell/run_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/parameters.h"
#include "frontend/shell/decimal_text.h"
#include "frontend/shell/source_entries.h"
#include "resources/string_table.h"
#include "tests/support/engine_run.h"

namespace dravlin::frontend {
namespace {

// A source directory mail with two message files (and names no search may count), and an
// empty destination directory out.
class RunChecksTest : public ::testing::Test {
protected:
    // The member initialisers have already run here, so the paths are known, but neither directory
    // exists yet.
    RunChecksTest() {
        std::filesystem::create_directory(mail);
        std::filesystem::create_directory(out);
        // A directory whose name matches *.plx: a search that did not look at the file type would
        // count it.
        std::filesystem::create_directory(mail + "/folder.plx");
        // The names are in upper case and the patterns in the tests in lower case, so the counts
        // also depend on matching without regard to case. NOTE.TXT is found by *.* but not by
        // *.plx.
        for (const char* name : {"A.PLX", "B.PLX", ".hidden.plx", "NOTE.TXT"}) Touch(mail + "/" + name);
    }

    // The temporary stream closes at once, so the file exists when the call returns.
    static void Touch(const std::string& path) { std::ofstream(path) << "x"; }

    // Values that pass every check: wrap on with margin 0 and length 80, the mail files into out.
    AppSettings Passing() const {
        // The line wrap is not set here; it is on by the default of AppSettings.
        AppSettings values;
        values.leftMargin = "0";
        values.lineLength = "80";
        values.sourceList = {mail + "/*.plx"};
        values.destinationPath = out;
        return values;
    }

    // Takes the values by reference because a run check may remove invalid entries from the source
    // list, and tests look at the list afterwards. The questions pile up in asked over several
    // calls, so a test that checks repeatedly clears it in between.
    RunCheckResult Check(AppSettings& values, Answer answer = Answer::kYes) {
        return CheckRun(values, counters, [this, answer](int message) {
            asked.push_back(message);
            return answer;
        });
    }

    // Has to stay ahead of mail and out: members are initialised in the order of declaration, and
    // both paths are built from it.
    test::TempDir dir;
    const std::string mail = dir.File("mail");
    const std::string out = dir.File("out");
    RunCounters counters;
    std::vector<int> asked;
};

TEST_F(RunChecksTest, MarginAndLineLengthAreCheckedOnlyWithLineWrap) {
    struct Case {
        bool wrap;
        const char* margin;
        const char* lineLength;
        int message;  // 0: the run goes
        int focus;
    };
    // The cases stand on both sides of the limits: margin 20 passes and 21 does not, line length
    // 65 passes and 64 does not, 255 passes and 256 does not. Empty text and text with a letter
    // are refused like a number out of range.
    const Case cases[] = {
        {true, "20", "65", 0, 0},
        {true, "0", "255", 0, 0},
        {true, "21", "80", kMsgBadMargin, kIdLeftMargin},
        {true, "a", "80", kMsgBadMargin, kIdLeftMargin},
        {true, "", "80", kMsgBadMargin, kIdLeftMargin},
        {true, "0", "64", kMsgBadLineLength, kIdLineLength},
        {true, "0", "256", kMsgBadLineLength, kIdLineLength},
        {true, "0", "8x", kMsgBadLineLength, kIdLineLength},
        {true, "0", "", kMsgBadLineLength, kIdLineLength},
        {true, "21", "256", kMsgBadMargin, kIdLeftMargin},  // the margin comes first
        {false, "50", "", 0, 0},
        {false, "x", "999", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.margin) + " / " + c.lineLength + (c.wrap ? " wrapped" : " unwrapped"));
        AppSettings values = Passing();
        values.lineWrap = c.wrap;
        values.leftMargin = c.margin;
        values.lineLength = c.lineLength;
        const RunCheckResult result = Check(values);
        EXPECT_EQ(result.outcome, c.message == 0 ? RunCheckResult::Outcome::kRun : RunCheckResult::Outcome::kRefused);
        EXPECT_EQ(result.message, c.message);
        // A refusal names the field to correct; 0 means that no field is to get the focus.
        EXPECT_EQ(result.focus, c.focus);
    }
}

// The messages of a refused margin or line length name the range that the checks and the engine
// hold to, so the texts cannot drift from the limits.
TEST(LimitMessagesTest, NameTheLimitsOfTheChecks) {
    using std::to_string;
    const struct {
        int message;
        std::string range;
    } cases[] = {
        {kMsgBadMargin, "between " + to_string(engine::kMinMargin) + " and " + to_string(engine::kMaxMargin) + "!"},
        {kMsgBadLineLength,
         "between " + to_string(engine::kMinLineLength) + " and " + to_string(engine::kMaxLineLength) + "!"},
    };
    for (const auto& c : cases) {
        // The exclamation mark belongs to the searched text: without it, a limit of 20 would also
        // be found in a message that says 200.
        EXPECT_NE(std::string(resources::LoadResourceString(c.message)).find(c.range), std::string::npos) << c.range;
    }
}

TEST_F(RunChecksTest, MarginCheckComesBeforeTheSourceList) {
    AppSettings values = Passing();
    values.leftMargin = "99";
    // This entry alone would raise the question about invalid sources, so an empty asked shows
    // that the margin ended the check first and the list was not touched.
    values.sourceList = {dir.File("missing/*.plx")};
    EXPECT_EQ(Check(values).message, kMsgBadMargin);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(values.sourceList.size(), 1u);
}

TEST_F(RunChecksTest, EmptyListIsRefusedWithoutAQuestion) {
    AppSettings values = Passing();
    values.sourceList.clear();
    const RunCheckResult result = Check(values);
    EXPECT_EQ(result.outcome, RunCheckResult::Outcome::kRefused);
    EXPECT_EQ(result.message, kMsgSourcesMissing);
    EXPECT_TRUE(asked.empty());
}

TEST_F(RunChecksTest, InvalidEntriesAskOnceAndFollowTheAnswer) {
    // Entries 0, 2 and 4 lie in directories that do not exist, which makes them invalid; 1 and 3
    // lie in mail.
    const std::vector<std::string> list = {dir.File("gone/*.plx"), mail + "/*.plx", dir.File("lost/x.plx"),
                                           mail + "/A.PLX", dir.File("gone/y.msg")};
    struct Case {
        Answer answer;
        RunCheckResult::Outcome outcome;
        std::vector<std::string> remaining;
        std::vector<size_t> removed;
    };
    // The removed positions come in descending order, as indexes into the list before the removal.
    // A caller can delete them one by one from a list of its own: taking out 4 leaves 2 and 0
    // where they were.
    const Case cases[] = {
        {Answer::kYes, RunCheckResult::Outcome::kRun, {list[1], list[3]}, {4, 2, 0}},
        {Answer::kNo, RunCheckResult::Outcome::kRun, list, {}},
        {Answer::kCancel, RunCheckResult::Outcome::kCancelled, list, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        asked.clear();
        AppSettings values = Passing();
        values.sourceList = list;
        const RunCheckResult result = Check(values, c.answer);
        // Three invalid entries lead to one question, not three.
        EXPECT_EQ(asked, std::vector<int>{kMsgRemoveInvalidSources});
        EXPECT_EQ(result.outcome, c.outcome);
        // Even a cancellation carries no message, so the caller has nothing more to show.
        EXPECT_EQ(result.message, 0);
        EXPECT_EQ(values.sourceList, c.remaining);
        EXPECT_EQ(result.removed, c.removed);
        // A.PLX and B.PLX through the pattern, A.PLX once more by name; nothing for invalid entries.
        if (c.answer != Answer::kCancel) {
            EXPECT_EQ(counters.totalFiles, 3);
        }
    }
}

TEST_F(RunChecksTest, ListOfMissingDirectoriesAnsweredYesBecomesEmpty) {
    AppSettings values = Passing();
    values.sourceList = {dir.File("a/*.plx"), dir.File("b/*.plx")};
    const RunCheckResult result = Check(values, Answer::kYes);
    EXPECT_TRUE(values.sourceList.empty());
    EXPECT_EQ(result.removed, (std::vector<size_t>{1, 0}));
    // The list is tested for emptiness again after the removal, so this ends with the same message
    // as a list that was empty from the start.
    EXPECT_EQ(result.message, kMsgSourcesMissing);
}

TEST_F(RunChecksTest, CheckSourceListResetsTheCountersAndCountsOnlyOrdinaryFiles) {
    // Starts from counts other than zero, so that a missing reset would show in the totals below.
    counters = RunCounters{7, 5, 2};
    // A file counts once for each entry that finds it: 3 for *.*, 2 for *.plx and 1 for note.txt
    // make 6, although only three different files are involved.
    std::vector<std::string> sources = {mail + "/*.*", mail + "/*.plx", mail + "/note.txt"};
    // ADD_FAILURE records the failure and goes on, which a callback that must return an answer
    // needs; the fatal assertions work only in functions returning void.
    const SourceListCheck check = CheckSourceList(sources, counters, [](int) -> Answer {
        ADD_FAILURE() << "no entry is invalid";
        return Answer::kCancel;
    });
    EXPECT_FALSE(check.cancelled);
    // *.* finds A.PLX, B.PLX and NOTE.TXT (not the directory, not the hidden file); *.plx two;
    // note.txt matches NOTE.TXT without regard to case.
    EXPECT_EQ(counters.totalFiles, 6);
    EXPECT_EQ(counters.processedFiles, 0);
    EXPECT_EQ(counters.errorFiles, 0);
}

TEST_F(RunChecksTest, NothingMatchingAnywhereIsRefused) {
    AppSettings values = Passing();
    // The directory exists, so both entries are valid and no question comes up. The refusal rests
    // on the total of 0 files and has its own message, apart from the one for an empty list.
    values.sourceList = {mail + "/*.msg", mail + "/*.thd"};
    EXPECT_EQ(Check(values).message, kMsgNoSourceFile);
    // A first entry that matches nothing does not stop a list whose other entries match.
    values.sourceList = {mail + "/*.msg", mail + "/*.plx"};
    EXPECT_EQ(Check(values).outcome, RunCheckResult::Outcome::kRun);
    // 0 files from the first entry and 2 from the second.
    EXPECT_EQ(counters.totalFiles, 2);
}

TEST_F(RunChecksTest, DestinationIsTakenWithoutOneTrailingSeparator) {
    Touch(dir.File("plain"));
    struct Case {
        std::string typed;
        int message;
        std::string passed;
    };
    // One separator at most is taken off, so two leave one behind. The root stays whole, since
    // nothing would remain of it.
    const Case cases[] = {
        {out, 0, out},
        {out + "/", 0, out},
        {out + "//", 0, out + "/"},
        {"/", 0, "/"},
        {"", kMsgDestinationMissing, ""},
        {dir.File("missing"), kMsgDestinationNotFound, ""},
        {dir.File("missing") + "/", kMsgDestinationNotFound, ""},
        {dir.File("plain"), kMsgDestinationNotFound, ""},  // a file, not a directory
        {"OUT", kMsgDestinationNotFound, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        AppSettings values = Passing();
        values.destinationPath = c.typed;
        const RunCheckResult result = Check(values);
        EXPECT_EQ(result.message, c.message);
        // A refused destination names no control to focus, unlike a refused margin or file name.
        EXPECT_EQ(result.focus, 0);
        if (c.message == 0) {
            EXPECT_EQ(result.request.destinationDirectory, c.passed);
        }
    }
}

TEST_F(RunChecksTest, OutputNamingChecks) {
    AppSettings values = Passing();
    values.singleFile = kIntoSingleFile;
    values.singleFileName = "";
    values.naming = kOtherExtension;  // not looked at in single-file mode
    RunCheckResult result = Check(values);
    EXPECT_EQ(result.message, kMsgExportNameMissing);
    EXPECT_EQ(result.focus, kIdSingleFileName);
    // The extension is empty by default, so a look at the naming choice would have raised the
    // extension question here.
    EXPECT_TRUE(asked.empty());

    values.singleFileName = "all.txt";
    result = Check(values);
    // Fatal, because the request is read only after a check that ends in a run.
    ASSERT_EQ(result.outcome, RunCheckResult::Outcome::kRun);
    EXPECT_TRUE(result.request.toSingleFile);
    EXPECT_EQ(result.request.destinationFileName, "all.txt");
    // The directory and the file name are passed on separately, not joined.
    EXPECT_EQ(result.request.destinationDirectory, out);

    // Multiple files with another extension, none given: the question decides.
    values.singleFile = kIntoMultipleFiles;
    values.extension = "";
    result = Check(values, Answer::kNo);
    EXPECT_EQ(asked, std::vector<int>{kMsgExtensionMissing});
    EXPECT_EQ(result.outcome, RunCheckResult::Outcome::kRefused);
    // After No, the question itself has told the user what is missing, so the refusal has no
    // message and only sends the focus to the extension field.
    EXPECT_EQ(result.message, 0);
    EXPECT_EQ(result.focus, kIdExtension);

    result = Check(values, Answer::kYes);
    ASSERT_EQ(result.outcome, RunCheckResult::Outcome::kRun);
    EXPECT_TRUE(result.request.otherExtension);
    // Yes accepts the empty extension as it is, and the run goes on with it.
    EXPECT_EQ(result.request.newExtension, "");

    // The same names need no extension.
    asked.clear();
    values.naming = kSameNames;
    // Answers No on purpose: a question asked by mistake would turn the run into a refusal.
    EXPECT_EQ(Check(values, Answer::kNo).outcome, RunCheckResult::Outcome::kRun);
    EXPECT_TRUE(asked.empty());
}

TEST(SourceEntryDirectoryTest, TextBeforeTheLastSeparator) {
    EXPECT_EQ(SourceEntryDirectory("/cim/mail/*.plx"), "/cim/mail");
    // The root keeps its separator, since the text before it would be empty.
    EXPECT_EQ(SourceEntryDirectory("/x.plx"), "/");
    // Without any separator the entry comes back whole.
    EXPECT_EQ(SourceEntryDirectory("x.plx"), "x.plx");
#ifdef _WIN32
    // Either kind of separator ends the directory, and case and separators are kept as typed.
    const struct {
        const char* entry;
        const char* directory;
    } cases[] = {
        {"C:\\CIM\\MAIL\\*.plx", "C:\\CIM\\MAIL"},
        {"c:/cim/Mail/a.plx", "c:/cim/Mail"},
        {"C:\\x.plx", "C:\\"},  // the root, not the drive's current directory
        {"c:/x.plx", "c:/"},
        {"C:x.plx", "C:"},  // the drive's current directory, as written
    };
    for (const auto& c : cases) EXPECT_EQ(SourceEntryDirectory(c.entry), c.directory) << c.entry;
#endif
}

#ifndef _WIN32
// The first argument chooses the mode: false for the classic selector, true for the cabinet. The
// paths expected here use the forward slash; the Windows forms have their own test.
TEST(SelectorResultTest, EntriesAreAppendedAsPicked) {
    // Classic mode: the names joined to the directory, duplicates kept.
    EXPECT_EQ(EntriesFromSelector(false, "/cim/mail", {"a.plx", "b.plx", "a.plx"}),
              (std::vector<std::string>{"/cim/mail/a.plx", "/cim/mail/b.plx", "/cim/mail/a.plx"}));
    // Files picked in the root.
    EXPECT_EQ(EntriesFromSelector(false, "/", {"a.plx"}), std::vector<std::string>{"/a.plx"});
    // No file picked: the directory with its pattern.
    EXPECT_EQ(EntriesFromSelector(false, "/cim/mail/*.plx", {}), (std::vector<std::string>{"/cim/mail/*.plx"}));
    // Cabinet mode: the full paths as they are; nothing picked adds nothing.
    EXPECT_EQ(EntriesFromSelector(true, "", {"/cim/mail/x.plx"}), (std::vector<std::string>{"/cim/mail/x.plx"}));
    EXPECT_TRUE(EntriesFromSelector(true, "", {}).empty());
}
#endif

TEST(SelectorResultTest, ChosenDestinationIsTakenAsReturned) {
    EXPECT_EQ(DestinationFromChooser("/"), "/");
    EXPECT_EQ(DestinationFromChooser("/home/out"), "/home/out");
}

#ifdef _WIN32
// On Windows the selector hands back a drive's root as its letter and colon ("c:"), and the
// names it picked in lower case.
TEST(SelectorResultTest, OnADriveTheRootGetsItsSeparator) {
    // Below the root, directory and name are joined with a single backslash.
    EXPECT_EQ(EntriesFromSelector(false, "c:\\cim\\mail", {"a.plx", "b.plx"}),
              (std::vector<std::string>{"c:\\cim\\mail\\a.plx", "c:\\cim\\mail\\b.plx"}));
    // A plain joining would give c:a.plx, which Windows reads as a file in the drive's current
    // directory and not in its root.
    EXPECT_EQ(EntriesFromSelector(false, "c:", {"a.plx"}), std::vector<std::string>{"c:\\a.plx"});
    EXPECT_EQ(EntriesFromSelector(false, "c:\\*.plx", {}), std::vector<std::string>{"c:\\*.plx"});
    // The same holds for the destination: the bare drive gets its separator, while a longer path
    // is returned unchanged.
    EXPECT_EQ(DestinationFromChooser("c:"), "c:\\");
    EXPECT_EQ(DestinationFromChooser("c:\\cim\\out"), "c:\\cim\\out");
    // Cabinet mode passes the full path through, its upper case included.
    EXPECT_EQ(EntriesFromSelector(true, "", {"C:\\CIM\\MAIL\\X.PLX"}),
              std::vector<std::string>{"C:\\CIM\\MAIL\\X.PLX"});
}
#endif

}  // namespace
}  // namespace dravlin::frontend
