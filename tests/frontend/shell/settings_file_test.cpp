/*
 * Checks that the program's settings survive the trip through their text file, and which files are
 * refused. The fixture owns a temporary directory with one settings file; a test either writes raw
 * text and loads it, or saves an AppSettings value and compares the file's bytes and the value
 * read back. Loading gives a whole AppSettings or nullopt, so one bad line loses the rest of the
 * file too. Saving takes a flag by reference that stops later saves of the same run, so the Save
 * helper starts with a fresh one. The rejection cases change one valid example by line index.
 */
#include "frontend/shell/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::frontend {
namespace {

using namespace std::string_literals;
using test::ReadFile;

// Text with each '\n' as CR LF, as the program writes the file.
std::string Crlf(std::string_view text) {
    return test::Dos(text);
}

// The example of a run that kept the default parameters, set a destination, switched to the
// classic file selector, added one source, opened the viewer once and moved the main window;
// the tests change it a line at a time.
std::vector<std::string> ExampleLines() {
    // The order matters: the tests replace lines by index, 0 for the destination, 1 and 2 for the
    // two parameter lines, 3 for the cabinet, 4 for the windows and 5 for the source list's key,
    // with the one source last.
    return {"[Destination Path]=c:\\out,,,2,1,1",
            "[Parameters]=0,80,1,1,1,0,0,0,1",
            "[Viewer Parameters]=80,0,1,1,1,0,0,0",
            "[CompuServe File Cabinet]=0,",
            "[Windows Positions]=120,80,0,0,-1,0,0,0,-1,0,0,0,40,30,600,420",
            "[Source Files]=",
            "c:\\cim\\mail\\0001.plx"};
}

std::string Joined(const std::vector<std::string>& lines, std::string_view lineEnd = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + std::string(lineEnd);
    return text;
}

// Every value away from its default.
AppSettings ChangedSettings() {
    AppSettings s;
    s.sourceList = {"/home/user/cim/mail/*.plx", "/home/user/cim/forums/0002.thd"};
    s.destinationPath = "/home/user/out";
    s.singleFile = kIntoSingleFile;
    s.singleFileName = "all.txt";
    s.extension = "txt";
    s.naming = kOtherExtension;
    s.append = false;
    s.leftMargin = "4";
    s.lineLength = "72";
    s.characterSet = kCharacterSetOem;
    s.generateMessage = false;
    s.generateHeader = true;
    s.maximumHeader = true;
    s.messageMap = true;
    s.databaseExport = true;
    s.lineWrap = false;
    s.viewerLineLength = 100;
    s.viewerFixedFont = true;
    s.viewerMessage = false;
    s.viewerHeader = false;
    s.viewerWrap = false;
    s.viewerMaxHeader = true;
    s.viewerMessageMap = true;
    s.viewerOnTop = true;
    s.selectorMode = kClassicFileSelector;
    s.cabinetPath = "/home/user/cim";
    s.windowPositions = {WindowPosition{120, 80, 0, 0}, WindowPosition{10, 20, 0, 0}, WindowPosition{30, 40, 0, 0},
                         WindowPosition{40, 30, 600, 420}};
    return s;
}

class SettingsFileTest : public ::testing::Test {
protected:
    std::string Write(std::string_view text) {
        test::CimWriter().Bytes(text).WriteTo(path);
        return path;
    }
    std::optional<AppSettings> LoadText(std::string_view text) { return LoadSettings(Write(text)); }
    // Saves as the first save of a run.
    void Save(const AppSettings& settings) {
        // A fresh flag lets one test save several times. The ASSERT ends only this helper when it
        // fails; the test itself runs on to its own comparisons.
        bool saved = false;
        ASSERT_TRUE(SaveSettings(path, settings, saved));
    }

    // Declared before path, which is initialised from it; members are built in declaration order.
    test::TempDir dir;
    std::string path = dir.File("wdravlin.ini");
};

TEST_F(SettingsFileTest, DefaultsAreWhatAStartWithoutAFileShows) {
    const AppSettings s;
    EXPECT_TRUE(s.sourceList.empty());
    EXPECT_EQ(s.destinationPath, "");
    EXPECT_EQ(s.singleFile, kIntoMultipleFiles);
    EXPECT_EQ(s.naming, kSameNames);
    EXPECT_TRUE(s.append);
    EXPECT_EQ(s.leftMargin, "0");
    EXPECT_EQ(s.lineLength, "80");
    EXPECT_EQ(s.characterSet, kCharacterSetAnsi);
    EXPECT_TRUE(s.generateMessage && s.generateHeader && s.lineWrap);
    EXPECT_FALSE(s.maximumHeader || s.messageMap || s.databaseExport);
    EXPECT_EQ(s.viewerLineLength, 80);
    EXPECT_TRUE(s.viewerMessage && s.viewerHeader && s.viewerWrap);
    EXPECT_FALSE(s.viewerFixedFont || s.viewerMaxHeader || s.viewerMessageMap || s.viewerOnTop);
    EXPECT_EQ(s.selectorMode, kCabinetInspector);
    // An x of -1 means that no position was recorded for that window.
    for (const WindowPosition& p : s.windowPositions) EXPECT_EQ(p, (WindowPosition{-1, 0, 0, 0}));
    EXPECT_EQ(LoadSettings(dir.File("missing.ini")), std::nullopt);
}

TEST_F(SettingsFileTest, DefaultsAreWrittenInTheFileFormatAndReadBack) {
    Save(AppSettings{});
    // Flags are written as 1 and 0, while the choices have numbers of their own: 2 stands for
    // multiple files, 1 for same names, 1 for the ANSI set and 1 for the cabinet inspector.
    EXPECT_EQ(ReadFile(path), Crlf("[Destination Path]=,,,2,1,1\n"
                                   "[Parameters]=0,80,1,1,1,0,0,0,1\n"
                                   "[Viewer Parameters]=80,0,1,1,1,0,0,0\n"
                                   "[CompuServe File Cabinet]=1,\n"
                                   "[Windows Positions]=-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0\n"
                                   "[Source Files]=\n"));
    EXPECT_EQ(LoadSettings(path), AppSettings{});  // the viewer without a position is no reason to reject
}

TEST_F(SettingsFileTest, AFileWrittenByOneRunReadsBackIdenticallyInTheNext) {
    const AppSettings changed = ChangedSettings();
    Save(changed);
    // The first line shows the field order: path, single file name, extension, then 1 for a single
    // file, 2 for the other extension and 0 for no appending. In the second, 4 and 72 are held as
    // text in AppSettings but written as plain numbers, and the 0 after the character set is
    // generateMessage.
    EXPECT_EQ(ReadFile(path), Crlf("[Destination Path]=/home/user/out,all.txt,txt,1,2,0\n"
                                   "[Parameters]=4,72,2,0,1,1,1,1,0\n"
                                   "[Viewer Parameters]=100,1,0,0,0,1,1,1\n"
                                   "[CompuServe File Cabinet]=0,/home/user/cim\n"
                                   "[Windows Positions]=120,80,0,0,10,20,0,0,30,40,0,0,40,30,600,420\n"
                                   "[Source Files]=\n"
                                   "/home/user/cim/mail/*.plx\n"
                                   "/home/user/cim/forums/0002.thd\n"));
    EXPECT_EQ(LoadSettings(path), changed);

    // And the run after that one writes the same file again.
    const std::string first = ReadFile(path);
    Save(*LoadSettings(path));
    EXPECT_EQ(ReadFile(path), first);
}

TEST_F(SettingsFileTest, ARunThatNeverOpenedTheViewerKeepsItsSettings) {
    AppSettings s;
    s.destinationPath = "/home/user/out";
    s.lineLength = "70";
    // The other three positions stay at -1, so the viewer's size of 0 by 0 is not tested on
    // loading and the file is accepted.
    s.windowPositions[kMainWindowPosition] = {200, 100, 0, 0};  // recorded at exit; the viewer never was
    Save(s);
    EXPECT_EQ(LoadSettings(path), s);
}

TEST_F(SettingsFileTest, TheExampleFileLoads) {
    for (const std::string& text : {Joined(ExampleLines(), "\n"), Joined(ExampleLines())}) {
        const auto s = LoadText(text);
        ASSERT_TRUE(s.has_value());
        AppSettings expected;
        expected.destinationPath = "c:\\out";
        expected.selectorMode = kClassicFileSelector;
        expected.sourceList = {"c:\\cim\\mail\\0001.plx"};
        expected.windowPositions[kMainWindowPosition] = {120, 80, 0, 0};
        expected.windowPositions[kViewerPosition] = {40, 30, 600, 420};
        EXPECT_EQ(*s, expected);
    }
}

// Each case changes one line of the example (index into ExampleLines; an index past the end
// adds the line).
struct LineChange {
    const char* what;
    size_t line;
    const char* text;
};

// SettingsFileTest already derives from Test, so WithParamInterface adds just the parameter;
// TestWithParam would bring in a second Test base.
class RejectedFileTest : public SettingsFileTest, public ::testing::WithParamInterface<LineChange> {};

TEST_P(RejectedFileTest, ResetsEverythingToTheDefaults) {
    std::vector<std::string> lines = ExampleLines();
    const LineChange& change = GetParam();
    if (change.line < lines.size()) {
        lines[change.line] = change.text;
    } else {
        lines.push_back(change.text);
    }
    // One wrong line must yield nullopt, not settings with that line at its defaults. The whole
    // text is printed on failure because the case's name carries just its number.
    EXPECT_EQ(LoadText(Joined(lines)), std::nullopt) << Joined(lines);
}

// Several cases sit one step past a limit: 64, 21, 256, 299 and 149. Two guard against narrowing:
// in 16 bits 65536 becomes 0 and 65616 becomes 65616 - 65536 = 80, both valid, so the range check
// must come before any such cast. The names are built from the index since gtest allows only
// letters, digits and underscores in them, which the descriptions break; a case inserted in the
// middle renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedFileTest,
    ::testing::Values(
        LineChange{"line length 300, saved as the box held it", 1, "[Parameters]=0,300,1,1,1,0,0,0,1"},
        LineChange{"line length below 65", 1, "[Parameters]=0,64,1,1,1,0,0,0,1"},
        LineChange{"margin above 20", 1, "[Parameters]=21,80,1,1,1,0,0,0,1"},
        LineChange{"margin beyond 16 bits does not wrap into range", 1, "[Parameters]=65536,80,1,1,1,0,0,0,1"},
        LineChange{"line length that would wrap to 80", 1, "[Parameters]=0,65616,1,1,1,0,0,0,1"},
        LineChange{"character set 3", 1, "[Parameters]=0,80,3,1,1,0,0,0,1"},
        LineChange{"line wrap 2", 1, "[Parameters]=0,80,1,1,1,0,0,0,2"},
        LineChange{"a missing field", 1, "[Parameters]=0,80,1,1,1,0,0,0"},
        LineChange{"a blank before the =", 1, "[Parameters] =0,80,1,1,1,0,0,0,1"},
        LineChange{"single file 0", 0, "[Destination Path]=c:\\out,,,0,1,1"},
        LineChange{"naming 3", 0, "[Destination Path]=c:\\out,,,2,3,1"},
        LineChange{"append -1", 0, "[Destination Path]=c:\\out,,,2,1,-1"},
        LineChange{"destination without its numbers", 0, "[Destination Path]=c:\\out"},
        LineChange{"viewer line length 256", 2, "[Viewer Parameters]=256,0,1,1,1,0,0,0"},
        LineChange{"viewer on top 2", 2, "[Viewer Parameters]=80,0,1,1,1,0,0,2"},
        LineChange{"selector mode 2", 3, "[CompuServe File Cabinet]=2,"},
        LineChange{"no cabinet path field", 3, "[CompuServe File Cabinet]=0"},
        LineChange{"a window at x -5", 4, "[Windows Positions]=-5,80,0,0,-1,0,0,0,-1,0,0,0,40,30,600,420"},
        LineChange{"fifteen numbers", 4, "[Windows Positions]=120,80,0,0,-1,0,0,0,-1,0,0,0,40,30,600"},
        LineChange{"the viewer saved narrower than 300", 4,
                   "[Windows Positions]=120,80,0,0,-1,0,0,0,-1,0,0,0,40,30,299,420"},
        LineChange{"the viewer saved lower than 150", 4,
                   "[Windows Positions]=120,80,0,0,-1,0,0,0,-1,0,0,0,40,30,600,149"},
        LineChange{"no source list key", 5, "c:\\cim\\mail\\0002.plx"},
        LineChange{"no destination key", 0, "; [Destination Path]=c:\\out,,,2,1,1"},
        LineChange{"the key misspelt", 2, "[Viewer Parameter]=80,0,1,1,1,0,0,0"}),
    [](const ::testing::TestParamInfo<LineChange>& info) { return "Case" + std::to_string(info.index); });

TEST_F(SettingsFileTest, AHundredSourcesAreReadAHundredAndOneRejectTheFile) {
    std::vector<std::string> lines = ExampleLines();
    // Drops the example's own source, so the loop below brings the count to exactly 100.
    lines.pop_back();
    for (int i = 0; i < 100; ++i) lines.push_back("/cim/mail/" + std::to_string(i) + ".plx");
    // Blank lines and comments do not count.
    lines.insert(lines.begin() + 3, "");
    lines.insert(lines.begin() + 3, "; a comment");
    const auto s = LoadText(Joined(lines));
    ASSERT_TRUE(s.has_value());
    ASSERT_EQ(s->sourceList.size(), 100u);
    EXPECT_EQ(s->sourceList.front(), "/cim/mail/0.plx");
    EXPECT_EQ(s->sourceList.back(), "/cim/mail/99.plx");

    // The 101st source makes the whole file unacceptable instead of being cut off, unlike saving,
    // which stops at 100.
    lines.push_back("/cim/mail/100.plx");
    EXPECT_EQ(LoadText(Joined(lines)), std::nullopt);
}

TEST_F(SettingsFileTest, OnlyTheFirstHundredSourcesAreSaved) {
    AppSettings s;
    // Entries 100 to 119 must be left out: a file with more than 100 sources would be refused on
    // the next load and take the other settings with it.
    for (int i = 0; i < 120; ++i) s.sourceList.push_back("/cim/" + std::to_string(i) + ".plx");
    Save(s);
    const auto loaded = LoadSettings(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->sourceList, std::vector<std::string>(s.sourceList.begin(), s.sourceList.begin() + 100));
}

TEST_F(SettingsFileTest, KeysAreFoundInAnyCaseAndLinesInAnyOrder) {
    // The source list's key stands first here, so the five setting lines after it are read twice:
    // as settings, found by their keys, and as sources.
    const auto s = LoadText(
        "[source files]=\r\n"
        "[WINDOWS POSITIONS]=1,2,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0\r\n"
        "[compuserve file cabinet]=1,/cim\r\n"
        "[viewer parameters]=90,1,1,1,1,0,0,0\r\n"
        "[parameters]=2,75,2,1,1,0,0,0,1\r\n"
        "[destination path]=/out,,,2,1,1\r\n");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->destinationPath, "/out");
    EXPECT_EQ(s->leftMargin, "2");
    EXPECT_EQ(s->characterSet, kCharacterSetOem);
    EXPECT_EQ(s->viewerLineLength, 90);
    EXPECT_EQ(s->cabinetPath, "/cim");
    EXPECT_EQ(s->windowPositions[kMainWindowPosition], (WindowPosition{1, 2, 0, 0}));
    // Every significant line after the source list's key is a source, key lines included.
    EXPECT_EQ(s->sourceList.size(), 5u);
}

TEST_F(SettingsFileTest, HowLinesAndFieldsAreRead) {
    // The s suffix makes a std::string that keeps the bytes after \0; a plain literal would end
    // the text there and lose the window line and the sources. Blanks before a key are skipped, a
    // seventh destination field is ignored, and a second CR before the line feed does not get the
    // line refused.
    const auto s = LoadText(
        "\t  ; the destination\r\n"
        "   \t[Destination Path]=/out dir ,a,b,2,1,1,extra\r\n"
        "\r\n"
        "  \r\n"
        "[Parameters]=05, +70,1,x,1,0,0,0,1\r\n"
        "[Viewer Parameters]=80,0,1,1,1,0,0,0\r\r\n"
        "[CompuServe File Cabinet]=0,/cim\0junk\r\n"
        "[Windows Positions]=120,80,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0\r\n"
        "[Source Files]=\r\n"
        "  /cim/a.plx  \r\n"
        ";/cim/commented.plx\r\n"
        "/cim/b.plx"s);  // the last line needs no line end
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->destinationPath, "/out dir ");  // trailing blanks stay
    EXPECT_EQ(s->singleFileName, "a");
    EXPECT_EQ(s->extension, "b");
    EXPECT_EQ(s->leftMargin, "5");      // written back as its number
    EXPECT_EQ(s->lineLength, "70");     // leading blanks and a sign are read
    EXPECT_FALSE(s->generateMessage);   // a field without digits is 0
    EXPECT_EQ(s->cabinetPath, "/cim");  // a line ends at a zero byte
    EXPECT_EQ(s->sourceList, (std::vector<std::string>{"/cim/a.plx  ", "/cim/b.plx"}));
}

TEST_F(SettingsFileTest, LongTextsAndLinesAreReadWhole) {
    AppSettings s;
    // The two paths are 256 characters long and the source 1 + 400 + 6 = 407, so a fixed buffer of
    // 256 bytes for a line or a field would cut them and break the comparison.
    s.destinationPath = "/" + std::string(255, 'd');
    s.sourceList = {"/" + std::string(400, 's') + "/x.plx"};
    s.cabinetPath = "/" + std::string(255, 'c');
    Save(s);
    EXPECT_EQ(LoadSettings(path), s);
}

TEST_F(SettingsFileTest, CommasAndPercentSignsOfTextFieldsAreEncoded) {
    AppSettings s;
    // A comma separates fields, so it is written as %2C; the percent sign must become %25 as well,
    // or a path that really contains %2C would read back with a comma. Here /home/a,b/100% becomes
    // /home/a%2Cb/100%25.
    s.destinationPath = "/home/a,b/100%";
    s.singleFileName = "x,y.txt";
    s.extension = "%,";
    s.cabinetPath = "/cim,2";
    s.sourceList = {"/src,1/a%b.plx"};  // a source is a line of its own: written as it stands
    Save(s);
    EXPECT_EQ(ReadFile(path).substr(0, ReadFile(path).find("[Parameters]")),
              Crlf("[Destination Path]=/home/a%2Cb/100%25,x%2Cy.txt,%25%2C,2,1,1\n"));
    EXPECT_NE(ReadFile(path).find(Crlf("[CompuServe File Cabinet]=1,/cim%2C2\n")), std::string::npos);
    EXPECT_NE(ReadFile(path).find(Crlf("[Source Files]=\n/src,1/a%b.plx\n")), std::string::npos);
    EXPECT_EQ(LoadSettings(path), s);

    // A percent sign that starts neither code reads as it stands, as in files written before.
    std::vector<std::string> lines = ExampleLines();
    // None of the three is decoded: %41 is neither of the two codes, %2c has a lower-case letter,
    // and %2 ends too early, so the path comes back unchanged.
    lines[0] = "[Destination Path]=/a%41%2c%2,,,2,1,1";
    const auto plain = LoadText(Joined(lines));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->destinationPath, "/a%41%2c%2");
}

TEST_F(SettingsFileTest, RecordedWindowPositionsAreSavedClampedIntoRange) {
    AppSettings s;
    // -5 must become 0 and not -1, because -1 would say that there is no position; a true -1 is
    // kept. 40000, 33000 and 70000 are cut to 32767, while 10 and 500 are in range and stay.
    s.windowPositions = {WindowPosition{-5, -20, 0, 0}, WindowPosition{-1, 0, 0, 0}, WindowPosition{40000, 33000, 0, 0},
                         WindowPosition{-3, 10, 70000, 500}};
    Save(s);
    EXPECT_NE(ReadFile(path).find(Crlf("[Windows Positions]=0,0,0,0,-1,0,0,0,32767,32767,0,0,0,10,32767,500\n")),
              std::string::npos);
    const auto loaded = LoadSettings(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->windowPositions[kMainWindowPosition], (WindowPosition{0, 0, 0, 0}));
    EXPECT_EQ(loaded->windowPositions[kFileSelectorPosition], (WindowPosition{-1, 0, 0, 0}));
}

TEST_F(SettingsFileTest, TheViewerSizeIsTestedOnlyWhenItHasAPosition) {
    struct Case {
        const char* viewer;
        bool accepted;
    };
    // An x of 0 already counts as a position, so 0,0,0,0 fails on its size while -1,5,10,10 passes
    // untested. The last case has the smallest width but is one short of the height 150.
    const Case cases[] = {
        {"-1,0,0,0", true},     // never opened
        {"-1,5,10,10", true},   // no position, so no size to use
        {"0,0,300,150", true},  // the smallest size
        {"0,0,-1,-1", true},    // -1 compared as unsigned is large
        {"0,0,0,0", false},    {"0,0,300,149", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = ExampleLines();
        lines[4] = std::string("[Windows Positions]=120,80,0,0,-1,0,0,0,-1,0,0,0,") + c.viewer;
        EXPECT_EQ(LoadText(Joined(lines)).has_value(), c.accepted) << c.viewer;
    }
}

TEST_F(SettingsFileTest, OnlyTheFirstSaveOfARunWrites) {
    bool settingsSaved = false;
    AppSettings s;
    s.destinationPath = "/first";
    // The flag goes in by reference and comes back true; the second call sees it, returns false
    // and leaves the file as it is.
    EXPECT_TRUE(SaveSettings(path, s, settingsSaved));
    EXPECT_TRUE(settingsSaved);
    s.destinationPath = "/second";
    EXPECT_FALSE(SaveSettings(path, s, settingsSaved));
    EXPECT_EQ(LoadSettings(path)->destinationPath, "/first");

    // A file that cannot be created loses that run's settings, and still counts as the save.
    bool failed = false;
    // The directory named missing does not exist, so no file can be made there. The flag is set
    // all the same, so a later attempt in this run would not write either.
    EXPECT_FALSE(SaveSettings(dir.File("missing/wdravlin.ini"), s, failed));
    EXPECT_TRUE(failed);
}

// A disk that fills up during the save (a file size limit, which POSIX gives): the file of the
// last save stays whole.
#ifndef _WIN32
TEST_F(SettingsFileTest, ASaveThatCannotBeWrittenKeepsTheFileBefore) {
    AppSettings before;
    before.destinationPath = "/kept";
    Save(before);
    const std::string bytes = test::ReadFile(path);
    AppSettings after = before;
    // 100 sources of 200 characters plus CR LF make 20,200 bytes, far over the limit of 4096 set
    // below, and 100 is still a count that saving does not cut.
    after.sourceList.assign(100, std::string(200, 's'));
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // By default this signal ends the process, and the whole test program with it.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    rlimit small = limit;
    // Lowers just the soft limit; the hard one stays, so the process may raise it again without
    // privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = false;
    const bool written = SaveSettings(path, after, saved);
    // The limit holds for the whole process, so it goes back before the checks, which may write
    // output of their own.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(test::ReadFile(path), bytes);
    EXPECT_EQ(std::filesystem::directory_iterator(dir.Path())->path(), path) << "no temporary file stays";
}
#endif

TEST_F(SettingsFileTest, OnlyARegularFileIsRead) {
    EXPECT_EQ(LoadSettings(dir.Path()), std::nullopt);
#ifndef _WIN32
    // Opening a FIFO for reading normally blocks until some process opens it for writing; none
    // does here, so a loader that opened it that way would hang the test.
    const std::string fifo = dir.File("fifo.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadSettings(fifo), std::nullopt);  // and does not wait for a writer
#endif
}

// The separator is added only when the directory does not end in one: /home/user gets a slash
// before the name, while / does not become //wdravlin.ini. On Windows a final forward slash counts
// as well as a backslash.
TEST(SettingsFilePathTest, IsNamedInTheStartDirectory) {
#ifdef _WIN32
    EXPECT_EQ(SettingsFilePath("C:\\Users\\Ann"), "C:\\Users\\Ann\\wdravlin.ini");
    EXPECT_EQ(SettingsFilePath("C:\\"), "C:\\wdravlin.ini");
    EXPECT_EQ(SettingsFilePath("c:/"), "c:/wdravlin.ini");
    EXPECT_EQ(StartDirectoryFile("C:\\Users\\Ann", "viewer.tmp"), "C:\\Users\\Ann\\viewer.tmp");
#else
    EXPECT_EQ(SettingsFilePath("/home/user"), "/home/user/wdravlin.ini");
    EXPECT_EQ(SettingsFilePath("/"), "/wdravlin.ini");
    EXPECT_EQ(StartDirectoryFile("/home/user", "viewer.tmp"), "/home/user/viewer.tmp");
#endif
}

}  // namespace
}  // namespace dravlin::frontend
