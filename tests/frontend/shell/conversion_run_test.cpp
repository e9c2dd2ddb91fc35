#include "frontend/shell/conversion_run.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dravlinw.h"
#include "frontend/shell/source_entries.h"
#include "platform/file_search.h"
#include "platform/paths.h"
#include "resources/string_table.h"
#include "tests/support/engine_run.h"

namespace dravlin::frontend {
namespace {

TEST(OptionFlagsTest, ControlsGiveTheirBits) {
    struct Case {
        const char* what;
        std::function<void(AppSettings&)> set;
        bool toSingleFile;
        uint16_t flags;
    };
    const uint16_t defaults = OPT_HEADER | OPT_MESSAGE | OPT_ANSI | OPT_WRAP;
    const Case cases[] = {
        {"defaults (append checked, multiple files)", [](AppSettings&) {}, false, defaults},
        {"single file with append", [](AppSettings&) {}, true, defaults | OPT_APPEND},
        {"single file without append", [](AppSettings& s) { s.append = false; }, true, defaults},
        {"OEM", [](AppSettings& s) { s.characterSet = kCharacterSetOem; }, false, OPT_HEADER | OPT_MESSAGE | OPT_WRAP},
        {"every text option",
         [](AppSettings& s) {
             s.maximumHeader = true;
             s.messageMap = true;
             s.databaseExport = true;
         },
         false, defaults | OPT_MAXHEADER | OPT_MSGMAP | OPT_DATABASE},
        {"nothing",
         [](AppSettings& s) {
             s.generateHeader = s.generateMessage = s.lineWrap = s.append = false;
             s.characterSet = kCharacterSetOem;
         },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings settings;
        c.set(settings);
        EXPECT_EQ(OptionFlagsOf(settings, c.toSingleFile), c.flags);
    }
}

TEST(OptionFlagsTest, NumbersFallBackWhenTheTextIsNoNumber) {
    EXPECT_EQ(MarginFor("12"), 12);
    EXPECT_EQ(MarginFor(""), 0);
    EXPECT_EQ(MarginFor("1a"), 0);
    EXPECT_EQ(MarginFor("1234567x"), 0);
    EXPECT_EQ(MarginFor("99999999999"), 32767);
    EXPECT_EQ(LineLengthFor("132"), 132);
    EXPECT_EQ(LineLengthFor(""), 80);
    EXPECT_EQ(LineLengthFor("-5"), 80);
}

TEST(OutputNamingTest, AnotherExtensionFollowsTheDotRules) {
    struct Case {
        const char* name;
        const char* extension;
        const char* result;
    };
    // Only the text after the last dot is replaced, so "a.b.msg" becomes "a.b.txt". An empty
    // extension still leaves the dot, and a name that already ends in a dot gets no second one.
    const Case cases[] = {
        {"A.PLX", "txt", "A.txt"}, {"README", "txt", "README.txt"}, {"A.PLX", "", "A."},
        {"README", "", "README."}, {"a.b.msg", "txt", "a.b.txt"},   {"name.", "txt", "name.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::NameWithExtension(c.name, c.extension), c.result) << c.name;
}

TEST(OutputNamingTest, DirectoryAndNameJoinWithOneSeparator) {
#ifdef _WIN32
    EXPECT_EQ(JoinDirectory("C:\\out", "all.txt"), "C:\\out\\all.txt");
    EXPECT_EQ(JoinDirectory("c:/out", "all.txt"), "c:/out\\all.txt");
    EXPECT_EQ(JoinDirectory("C:\\", "all.txt"), "C:\\all.txt");
    EXPECT_EQ(JoinDirectory("c:/", "all.txt"), "c:/all.txt");
#else
    EXPECT_EQ(JoinDirectory("/out", "all.txt"), "/out/all.txt");
    EXPECT_EQ(JoinDirectory("/", "all.txt"), "/all.txt");
#endif
}

TEST(StatusTextsTest, TableHoldsEveryStatusAndTheFallBack) {
    StatusTextTable table;
    // The checks below read the table, so a failed load ends the test here.
    ASSERT_TRUE(LoadStatusTexts(table, resources::LoadResourceString));
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {0, "Ok..."},
        {101, "Error: File not found..."},
        {102, "Error: Invalid file format..."},
        {103, "Error opening file..."},
        {104, "Error reading message header..."},
        {105, "Error reading message body..."},
        {106, "Error writing the output file..."},
        {999, "Invalid code... Resource file corrupted???"},
    };
    // Code 999 stands for any code without an entry: the lookup then yields entry 0, which holds
    // the fall-back text. That is why the real codes start at entry 1.
    for (const Case& c : cases) EXPECT_EQ(table[FindStatusEntry(table, c.code)].text, c.text) << c.code;
    EXPECT_EQ(FindStatusEntry(table, 0), 1u);  // code 0 finds "Ok...", not the fall-back
}

TEST(StatusTextsTest, StringWithoutBarStopsTheLoading) {
    StatusTextTable table;
    // Only string 2003, the one for entry 3, is damaged: a blank stands where the bar should
    // separate code and text. All other ids still load normally, so whatever is missing afterwards
    // is due to the loading having stopped.
    const StringLoader damaged = [](int id) -> const char* {
        return id == 2003 ? "102 Error: Invalid file format..." : resources::LoadResourceString(id);
    };
    EXPECT_FALSE(LoadStatusTexts(table, damaged));
    EXPECT_EQ(table[FindStatusEntry(table, 101)].text, "Error: File not found...");
    // The entry keeps -1, which matches no status code, so looking up 102 cannot land on a
    // half-filled entry.
    EXPECT_EQ(table[3].code, -1);
    // Codes that only the entries after it describe fall back or show an empty text.
    EXPECT_EQ(FindStatusEntry(table, 102), 0u);
    EXPECT_EQ(FindStatusEntry(table, 104), 0u);
    EXPECT_EQ(table[4].text, "");
}

TEST(StatusLineTest, NameIsCutAndLowered) {
    // The name arrives padded with blanks, and they must be gone before the bar. ReportedName
    // keeps the case, as the next checks show, so the lowering happens in StatusLine.
    EXPECT_EQ(StatusLine(ReportedName("TEST.PLX    "), "Ok..."), "test.plx|Ok...");
    // Sixteen characters are cut to thirteen.
    EXPECT_EQ(ReportedName("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLM");
    EXPECT_EQ(ReportedName("X"), "X");
    EXPECT_EQ(ReportedName(""), "");
}

// The status dialog as the run sees it. Its engine walks each source as the real one does,
// sends a status message for every file with the next scripted status (0 when the script has
// run out) and stops when the answer is 0.
class FakeDialog : public RunHost {
public:
    // Holds copies of the strings, so the tests can examine a call after the run has released the
    // arguments it passed.
    struct EngineCall {
        uint16_t flags;
        int16_t margin;
        int16_t lineLength;
        std::string destination;
        std::vector<std::string> sources;
    };

    uint16_t CallEngine(uint16_t flags, int16_t margin, int16_t lineLength, const char* destination,
                        const char* const* sources) override {
        EngineCall call{flags, margin, lineLength, destination, {}};
        // The source array ends with a null pointer and carries no count.
        for (; *sources != nullptr; ++sources) call.sources.emplace_back(*sources);
        calls.push_back(call);
        // The call is recorded before it is refused, so tests still see it in calls. No status is
        // sent, which leaves the line for a refused destination to the run itself.
        if (refuseDestination) return ENGINE_DEST_ERROR;
        for (const std::string& source : call.sources) {
            for (const std::string& file : platform::FindFiles(source)) {
                // Names go out in a fixed width of 12: "A.PLX" is followed by seven blanks, and a
                // longer name is cut.
                std::string name(platform::NamePart(file).substr(0, 12));
                name.resize(12, ' ');
                const uint16_t status = statuses.empty() ? 0 : statuses.front();
                if (!statuses.empty()) statuses.pop_front();
                // A stop still returns ENGINE_OK, so the run cannot learn of it from the result
                // and has to rely on its own stop request.
                if (run->ShowStatus(status, name.c_str(), *this) == 0) return ENGINE_OK;
            }
        }
        return ENGINE_OK;
    }
    void AddStatusLine(const std::string& line) override { lines.push_back(line); }
    void ShowCounters(const RunCounters& counters) override { shown.push_back(counters); }
    void DispatchEvents() override {
        // Counted before the callback, so onDispatch sees 1 for the first dispatch.
        ++dispatches;
        if (onDispatch) onDispatch(dispatches);
    }
    void ShowFinished() override { ++finished; }

    // Not owned. CallEngine uses it without a check, so tests that build their own run must
    // redirect it first.
    ConversionRun* run = nullptr;
    std::deque<uint16_t> statuses;
    bool refuseDestination = false;
    std::function<void(int dispatch)> onDispatch;  // what the user does while events run

    std::vector<EngineCall> calls;
    std::vector<std::string> lines;
    std::vector<RunCounters> shown;
    int dispatches = 0;
    int finished = 0;
};

class ConversionRunTest : public ::testing::Test {
protected:
    ConversionRunTest() {
        for (const std::string& d : {a, b, out}) std::filesystem::create_directory(d);
        for (const std::string& file : {a + "/A.PLX", a + "/B.PLX", a + "/README", b + "/x.msg"}) {
            std::ofstream(file) << "x";
        }
        LoadStatusTexts(texts, resources::LoadResourceString);
        dialog.run = &run;
        input.settings.leftMargin = "4";
        input.settings.lineLength = "70";
        input.request.destinationDirectory = out;
    }

    void Start() { run.Start(input, dialog); }

    // The order of the members matters: the paths are made from dir, and run takes texts and
    // counters. The table is still unfilled when run is built, because the constructor body loads
    // it later, so run has to see the caller's table and not an early copy.
    test::TempDir dir;
    const std::string a = dir.File("a");
    const std::string b = dir.File("b");
    const std::string out = dir.File("out");
    StatusTextTable texts;
    RunCounters counters;
    ConversionRun run{texts, "Error creating the output file...", counters};
    FakeDialog dialog;
    RunInput input;
};

TEST_F(ConversionRunTest, SingleFileIsOneCallWithTheUsableEntriesUnchanged) {
    input.request.toSingleFile = true;
    input.request.destinationFileName = "all.txt";
    input.settings.sourceList = {a + "/*.plx", dir.File("gone/*.plx"), b + "/x.msg", a + "/*.thd"};
    for (const bool append : {true, false}) {
        SCOPED_TRACE(append);
        dialog.calls.clear();
        input.settings.append = append;
        ConversionRun fresh(texts, "", counters);
        dialog.run = &fresh;
        fresh.Start(input, dialog);
        ASSERT_EQ(dialog.calls.size(), 1u);
        const FakeDialog::EngineCall& call = dialog.calls[0];
        EXPECT_EQ(call.sources, (std::vector<std::string>{a + "/*.plx", b + "/x.msg"}));
        EXPECT_EQ(call.destination, dir.File("out/all.txt"));
        EXPECT_EQ(call.flags, OPT_HEADER | OPT_MESSAGE | OPT_ANSI | OPT_WRAP | (append ? OPT_APPEND : 0));
        EXPECT_EQ(call.margin, 4);
        EXPECT_EQ(call.lineLength, 70);
        EXPECT_TRUE(fresh.Finished());
        EXPECT_FALSE(fresh.StopRequested());
        EXPECT_TRUE(fresh.CanClose());
    }
    EXPECT_EQ(dialog.lines, (std::vector<std::string>{"a.plx|Ok...", "b.plx|Ok...", "x.msg|Ok...", "a.plx|Ok...",
                                                      "b.plx|Ok...", "x.msg|Ok..."}));
    EXPECT_EQ(dialog.finished, 2);
}

TEST_F(ConversionRunTest, MultipleFilesAreOneCallPerFoundFile) {
    input.settings.append = true;  // never applies to multiple files
    input.settings.sourceList = {a + "/*.plx", dir.File("gone/*.plx"), a + "/*.thd", a + "/README"};
    struct Case {
        bool otherExtension;
        const char* extension;
        std::string directory;
        std::vector<std::string> destinations;
    };
    const Case cases[] = {
        {false, "", out, {dir.File("out/A.PLX"), dir.File("out/B.PLX"), dir.File("out/README")}},
        {true, "txt", out, {dir.File("out/A.txt"), dir.File("out/B.txt"), dir.File("out/README.txt")}},
        {true, "", out, {dir.File("out/A."), dir.File("out/B."), dir.File("out/README.")}},
        {false, "", "/", {"/A.PLX", "/B.PLX", "/README"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destinations[0]);
        dialog.calls.clear();
        dialog.dispatches = 0;
        input.request.otherExtension = c.otherExtension;
        input.request.newExtension = c.extension;
        input.request.destinationDirectory = c.directory;
        ConversionRun fresh(texts, "", counters);
        dialog.run = &fresh;
        dialog.refuseDestination = c.directory == "/";  // nothing is written into the root here
        fresh.Start(input, dialog);
        ASSERT_EQ(dialog.calls.size(), 3u);
        const std::vector<std::string> sources = {a + "/A.PLX", a + "/B.PLX", a + "/README"};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(dialog.calls[i].sources, std::vector<std::string>{sources[i]});
            EXPECT_EQ(dialog.calls[i].destination, c.destinations[i]);
            EXPECT_EQ(dialog.calls[i].flags, OPT_HEADER | OPT_MESSAGE | OPT_ANSI | OPT_WRAP);
        }
        // After each call, and for each status line the engine sent.
        EXPECT_EQ(dialog.dispatches, c.directory == "/" ? 3 : 6);
    }
}

TEST_F(ConversionRunTest, StatusesShowTheirTextsAndCount) {
    input.request.toSingleFile = true;
    input.request.destinationFileName = "all.txt";
    input.settings.sourceList = {a + "/*.plx", b + "/x.msg"};
    // One status per file, in search order. The unknown 999 gets the fall-back text and counts as
    // an error just like 104, hence two errors among three files.
    dialog.statuses = {0, 104, 999};
    Start();
    EXPECT_EQ(dialog.lines, (std::vector<std::string>{"a.plx|Ok...", "b.plx|Error reading message header...",
                                                      "x.msg|Invalid code... Resource file corrupted???"}));
    EXPECT_EQ(counters.processedFiles, 3);
    EXPECT_EQ(counters.errorFiles, 2);
    ASSERT_EQ(dialog.shown.size(), 3u);
    // Each entry is a copy taken when the counters were shown, so it keeps the values of that
    // moment.
    EXPECT_EQ(dialog.shown[0].processedFiles, 1);
    EXPECT_EQ(dialog.shown[0].errorFiles, 0);
    EXPECT_EQ(dialog.shown[1].errorFiles, 1);
    EXPECT_EQ(dialog.finished, 1);
}

TEST_F(ConversionRunTest, StatusWithoutTextIsPassedOver) {
    // The answer is 1 because 0 would tell the engine to stop.
    EXPECT_EQ(run.ShowStatus(0, nullptr, dialog), 1);
    EXPECT_TRUE(dialog.lines.empty());
    EXPECT_EQ(dialog.dispatches, 0);
    EXPECT_EQ(counters.processedFiles, 0);
}

TEST_F(ConversionRunTest, RefusedDestinationGetsALineAndCountsAsAnError) {
    input.request.toSingleFile = true;
    input.request.destinationFileName = "All.Txt";
    input.settings.sourceList = {a + "/*.plx"};
    dialog.refuseDestination = true;
    Start();
    // The line names the destination, lowered like any other name, since the source here is only a
    // pattern. The refusal raises both counters.
    EXPECT_EQ(dialog.lines, std::vector<std::string>{"all.txt|Error creating the output file..."});
    EXPECT_EQ(counters.processedFiles, 1);
    EXPECT_EQ(counters.errorFiles, 1);
}

TEST_F(ConversionRunTest, YesToTheAbortQuestionEndsASingleFileRunAfterTheCurrentFile) {
    // With x.msg this makes 41 matches, so a run that missed the stop would show far more than
    // three lines.
    for (int i = 0; i < 40; ++i) std::ofstream(b + "/m" + std::to_string(100 + i) + ".msg") << "x";
    input.request.toSingleFile = true;
    input.request.destinationFileName = "all.txt";
    input.settings.sourceList = {b + "/*.msg"};
    EXPECT_FALSE(run.CanClose());
    dialog.onDispatch = [this](int dispatch) {
        EXPECT_FALSE(run.CanClose());
        // In a single-file run the engine's status lines drive the dispatches, so dispatch 3
        // belongs to the third file. ShowStatus then answers 0 for that same file, and no fourth
        // line appears.
        if (dispatch == 3) run.RequestStop();  // Cancel pressed, Yes answered, while file 3 is shown
    };
    Start();
    EXPECT_EQ(dialog.lines.size(), 3u);
    EXPECT_EQ(counters.processedFiles, 3);
    // An aborted run still reports its end, once, and only then may the dialog close.
    EXPECT_EQ(dialog.finished, 1);
    EXPECT_TRUE(run.CanClose());
}

TEST_F(ConversionRunTest, AbortInMultipleFilesMakesNoFurtherCall) {
    input.settings.sourceList = {a + "/*.*", b + "/*.*"};
    dialog.onDispatch = [this](int dispatch) {
        // Dispatch 1 came from the file's status line, so this request arrives after the engine
        // has returned. The run must check for it before the next call, as no ShowStatus answer
        // can carry it.
        if (dispatch == 2) run.RequestStop();  // after the first file's call
    };
    Start();
    EXPECT_EQ(dialog.calls.size(), 1u);
    EXPECT_EQ(dialog.lines.size(), 1u);
    EXPECT_EQ(dialog.finished, 1);
}

TEST_F(ConversionRunTest, NoAnswerLetsTheRunContinue) {
    input.settings.sourceList = {a + "/*.*", b + "/*.*"};
    dialog.onDispatch = [](int) {};  // the question answered No changes nothing
    Start();
    // "*.*" also finds README, which has no dot: three files in a and one in b.
    EXPECT_EQ(dialog.calls.size(), 4u);
    EXPECT_EQ(counters.processedFiles, 4);
}

}  // namespace
}  // namespace dravlin::frontend
