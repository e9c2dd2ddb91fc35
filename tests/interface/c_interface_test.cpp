// The engine as the front end sees it: the exported C functions of the shared library.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "dravlinw.h"
#include "engine/driver.h"
#include "engine/engine.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::test {
namespace {

// Fourteen quoted columns and a CRLF. The tests compare whole exported files against this, so a
// column that is renamed, added or moved must change here and in each expected row below.
const std::string kHeading =
    "\"File\",\"Type\",\"Forum\",\"Section\",\"Message ID\",\"Parent ID\",\"Subject\",\"To\",\"To ID\",\"From\","
    "\"From ID\",\"Creation Date\",\"Creation Time\",\"Message Body\"\r\n";

// The status is taken without following links, so a dangling symbolic link still counts as
// existing.
bool Exists(const std::string& path) {
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

// A display article with the given body, its presentation size the body's length.
const std::string& Article(const std::string& path, const std::string& body = "Text.\r\n") {
    CommonHeaderFields h;
    h.fileType = FILE_TYPE_DISPLAY_ARTICLE;
    // This fixed date returns in the database rows as "03/15/95" and "10:20:30".
    h.created = Date(1995, 3, 15, 10, 20, 30);
    h.presentation = static_cast<uint32_t>(body.size());
    h.subject = "Subject";
    // The two names differ so that a row shows which one is used: its "From" column holds SERVICE,
    // not Creator.
    h.creatorName = "Creator";
    h.serviceName = "SERVICE";
    CimWriter().CommonHeader(h).Bytes(body).WriteTo(path);
    // This is the caller's own argument. A caller that passes a temporary must copy the string
    // within the same statement, as the initializations of source below do.
    return path;
}

uint16_t Main(uint16_t flags, int16_t margin, int16_t lineLength, const std::string& destination,
              const std::vector<std::string>& sources, DravlinWindow* window) {
    // The pointers borrow from sources, which outlives the call. The closing null marks the end of
    // the list, so the engine needs no count, and an empty vector gives a list with no sources.
    std::vector<const char*> list;
    for (const std::string& source : sources) list.push_back(source.c_str());
    list.push_back(nullptr);
    return DRAVLINMAIN(flags, margin, lineLength, destination.c_str(), list.data(), window);
}

// The base for text output. Tests clear OPT_WRAP from it or add OPT_APPEND and OPT_DATABASE to it.
constexpr uint16_t kText = OPT_HEADER | OPT_MESSAGE | OPT_WRAP | OPT_ANSI;

TEST(Version, IsOnePointZero) {
    // Starting at -1 makes the expected zero minor version distinguishable from a variable that
    // was never written.
    int16_t major = -1, minor = -1;
    DRAVLINVER(&major, &minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
}

// Uses plain TEST because the Interface fixture would already have started the engine. The ready
// state outlives a single call, so this test must end with the engine stopped, or the next
// fixture's DRAVLININIT would not answer ENGINE_OK.
TEST(Lifecycle, NotReadyBeforeInitAndAfterExitAlreadyReadyOnASecondInit) {
    TempDir dir;
    const std::vector<std::string> sources = {Article(dir.File("a.art"))};
    // One window serves all three runs, so its final count of one report proves that both refused
    // runs stayed silent.
    RecordingWindow window;

    EXPECT_EQ(DRAVLINEXIT(), ENGINE_NOT_READY);
    EXPECT_EQ(Main(kText, 0, 80, dir.File("before.txt"), sources, window.Window()), ENGINE_NOT_READY);
    EXPECT_FALSE(Exists(dir.File("before.txt")));

    EXPECT_EQ(DRAVLININIT(), ENGINE_OK);
    // A refused second start does not nest: the single DRAVLINEXIT below is enough to make the
    // engine not ready again.
    EXPECT_EQ(DRAVLININIT(), ENGINE_ALREADY_READY);
    EXPECT_EQ(Main(kText, 0, 80, dir.File("ready.txt"), sources, window.Window()), ENGINE_OK);
    EXPECT_NE(ReadFile(dir.File("ready.txt")).find("Text."), std::string::npos);
    EXPECT_EQ(DRAVLINEXIT(), ENGINE_OK);

    EXPECT_EQ(Main(kText, 0, 80, dir.File("after.txt"), sources, window.Window()), ENGINE_NOT_READY);
    EXPECT_FALSE(Exists(dir.File("after.txt")));
    EXPECT_EQ(DRAVLINEXIT(), ENGINE_NOT_READY);
    EXPECT_EQ(window.Reports().size(), 1u) << "only the run of the ready engine reports";

    EXPECT_EQ(DRAVLININIT(), ENGINE_OK) << "the engine starts again";
    EXPECT_EQ(DRAVLINEXIT(), ENGINE_OK);
}

// Each test runs between one successful start and one stop. GoogleTest builds a new fixture object
// for each test, so each has its own directory, which is destroyed only after TearDown has stopped
// the engine.
class Interface : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DRAVLININIT(), ENGINE_OK); }
    void TearDown() override { EXPECT_EQ(DRAVLINEXIT(), ENGINE_OK); }
    TempDir dir;
};

TEST_F(Interface, AnEmptySourceListIsRefusedBeforeTheDestinationIsOpened) {
    RecordingWindow window;
    // A list can be empty in two ways, an array holding just the closing null or no array at all,
    // and both must give the same answer.
    const char* const none[] = {nullptr};
    EXPECT_EQ(DRAVLINMAIN(kText, 0, 80, dir.File("new.txt").c_str(), none, window.Window()), ENGINE_NO_SOURCES);
    EXPECT_EQ(DRAVLINMAIN(kText, 0, 80, dir.File("new.txt").c_str(), nullptr, window.Window()), ENGINE_NO_SOURCES);
    EXPECT_FALSE(Exists(dir.File("new.txt")));

    // The same refusal with a destination that already exists: its bytes must survive, which they
    // would not if the file were opened for replacing before the sources were checked.
    CimWriter().Bytes("keep me").WriteTo(dir.File("old.txt"));
    EXPECT_EQ(DRAVLINMAIN(kText, 0, 80, dir.File("old.txt").c_str(), none, window.Window()), ENGINE_NO_SOURCES);
    EXPECT_EQ(ReadFile(dir.File("old.txt")), "keep me");
    EXPECT_TRUE(window.Reports().empty());
}

TEST_F(Interface, ADestinationThatCannotBeOpenedOrIsACimFileIsRefused) {
    const std::string source = Article(dir.File("a.art"));
    const std::string cimBytes = ReadFile(source);
    // The six signature bytes with no header after them are enough for a destination to be
    // refused.
    CimWriter().Bytes("VIS000").WriteTo(dir.File("signature-only"));
    struct Case {
        const char* name;
        std::string destination;
    };
    std::vector<Case> cases = {
        {"a directory", dir.Path()},
        {"in a missing directory", dir.File("missing/out.txt")},
        {"the CIM source itself", source},
        {"a file with the CIM signature", dir.File("signature-only")},
    };
#ifndef _WIN32  // FIFOs and symbolic links are POSIX
    // Opening a FIFO for writing normally blocks until a reader appears, so an engine that simply
    // opened it would hang here and not fail.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    // A relative link target is resolved from the link's own directory, so this leads to the CIM
    // source above.
    ASSERT_EQ(::symlink("a.art", dir.File("link").c_str()), 0);
    cases.push_back({"a FIFO without a reader", dir.File("fifo")});
    cases.push_back({"a link to a CIM file", dir.File("link")});
#endif
    for (const Case& c : cases) {
        // Each destination is tried in all four combinations of appending or replacing and text or
        // database output, as the refusal must not depend on the mode.
        for (const uint16_t append : {0u, OPT_APPEND}) {
            for (const uint16_t database : {0u, OPT_DATABASE}) {
                RecordingWindow window;
                EXPECT_EQ(Main(kText | append | database, 0, 80, c.destination, {source}, window.Window()),
                          ENGINE_DEST_ERROR)
                    << c.name << " append " << append << " database " << database;
                // The destination is refused before any source is reported, so the window hears
                // nothing.
                EXPECT_TRUE(window.Reports().empty()) << c.name;
            }
        }
    }
    // Checked after all the runs, since any one of them could have damaged the files. The source
    // was itself a destination, directly and on POSIX also through the link.
    EXPECT_EQ(ReadFile(source), cimBytes);
    EXPECT_EQ(ReadFile(dir.File("signature-only")), "VIS000");
    EXPECT_FALSE(Exists(dir.File("missing")));
}

// With OPT_WRAP the margin is held to 0 through 20 and the line length to 65 through 255. Without
// it the margin is 0 and the length 80, whatever was asked.
TEST_F(Interface, MarginAndLineLengthAreClamped) {
    const std::string source = Article(dir.File("a.art"));
    struct Case {
        uint16_t flags;
        int16_t margin, lineLength;
        // What the engine should really use, as opposed to the two requested values above.
        size_t usedMargin, usedLength;
    };
    // The rows sit on and just beside the limits: 20 stays while 25 becomes 20, and 65 and 66 stay
    // while 40 becomes 65. Negative and extreme values must not wrap around.
    const Case cases[] = {
        {kText, 0, 80, 0, 80},
        {kText, -5, 80, 0, 80},
        {kText, 7, 80, 7, 80},
        {kText, 20, 80, 20, 80},
        {kText, 25, 80, 20, 80},
        {kText, 32767, 80, 20, 80},
        {kText, 0, 40, 0, 65},
        {kText, 0, -300, 0, 65},
        {kText, 0, 65, 0, 65},
        {kText, 0, 66, 0, 66},
        {kText, 0, 254, 0, 254},
        {kText, 0, 255, 0, 255},
        {kText, 0, 300, 0, 255},
        {kText & ~OPT_WRAP, 12, 100, 0, 80},
        {kText & ~OPT_WRAP, -3, 40, 0, 80},
    };
    for (const Case& c : cases) {
        RecordingWindow window;
        const std::string out = dir.File("out.txt");
        ASSERT_EQ(Main(c.flags, c.margin, c.lineLength, out, {source}, window.Window()), ENGINE_OK);
        const std::string margin(c.usedMargin, ' ');
        // The rule is one character shorter than the line length, and the margin comes on top of
        // it. For margin 25 and length 80 the output starts with 20 blanks, 79 equals signs, an
        // empty line, then 20 blanks before "File".
        const std::string start = margin + std::string(c.usedLength - 1, '=') + "\r\n\r\n" + margin + "File       : '";
        // Only the start is compared, because it already shows both values and the rest depends on
        // the path and the article.
        EXPECT_EQ(ReadFile(out).substr(0, start.size()), start)
            << "margin " << c.margin << " line length " << c.lineLength << " flags " << c.flags;
    }
}

TEST_F(Interface, OptionBitsThatAreNotListedAreIgnored) {
    const std::string source = Article(dir.File("a.art"), "Some text\r\n");
    constexpr uint16_t kUnlisted = 0x0008 | 0x0200 | 0x0400 | 0x0800 | 0x4000 | 0x8000;
    // Text, database and maximum header output are each run with and without the extra bits. The
    // two files are compared with each other, so no expected text has to be kept here.
    for (const uint16_t flags : {kText, uint16_t(OPT_DATABASE), uint16_t(OPT_MAXHEADER | OPT_MESSAGE)}) {
        RecordingWindow window;
        ASSERT_EQ(Main(flags, 3, 70, dir.File("plain"), {source}, window.Window()), ENGINE_OK);
        ASSERT_EQ(Main(flags | kUnlisted, 3, 70, dir.File("more"), {source}, window.Window()), ENGINE_OK);
        EXPECT_EQ(ReadFile(dir.File("more")), ReadFile(dir.File("plain"))) << flags;
    }
}

// Nothing in database export shows the margin, so the engine's own state is looked at.
TEST(Driver, DatabaseExportAndNoWrapDropTheMargin) {
    TempDir dir;
    const std::string source = Article(dir.File("a.art"));
    const std::vector<const char*> sources = {source.c_str(), nullptr};
    struct Case {
        uint16_t flags;
        size_t margin;
        uint16_t lineLength;
    };
    // The same request, margin 9 and length 100, goes into each case. Database export alone drops
    // the margin but keeps the length at 100; leaving out OPT_WRAP resets both, to 0 and 80.
    for (const Case c :
         {Case{OPT_WRAP, 9, 100}, Case{OPT_WRAP | OPT_DATABASE, 0, 100}, Case{OPT_DATABASE, 0, 80}, Case{0, 0, 80}}) {
        // A separate engine object for each case, started directly, so this test neither needs nor
        // disturbs the engine behind the exported functions.
        engine::Engine engine;
        ASSERT_EQ(engine::InitEngine(engine), ENGINE_OK);
        // The null window answers zero and so ends the run after the first file, which does no
        // harm with a single source.
        EXPECT_EQ(engine::ConvertSources(engine, c.flags, 9, 100, dir.File("out").c_str(), sources.data(), nullptr),
                  ENGINE_OK);
        EXPECT_EQ(engine.margin, std::string(c.margin, ' ')) << c.flags;
        EXPECT_EQ(engine.lineLength, c.lineLength) << c.flags;
    }
}

TEST_F(Interface, DatabaseExportHasNoMarginAndNoWrapping) {
    // At 201 characters with one blank in the middle, this body would have to break at the
    // requested length of 65 if wrapping were still in force.
    const std::string body = std::string(100, 'w') + " " + std::string(100, 'x');
    const std::string source = Article(dir.File("a.art"), body);
    RecordingWindow window;
    // kText brings OPT_WRAP along, so the test shows that OPT_DATABASE overrides wrapping and the
    // margin of 15 even when both are requested.
    ASSERT_EQ(Main(OPT_DATABASE | kText, 15, 65, dir.File("out.csv"), {source}, window.Window()), ENGINE_OK);
    EXPECT_EQ(ReadFile(dir.File("out.csv")),
              kHeading + "\"" + source +
                  "\",\"Display article\",\"\",\"\",\"\",\"\",\"Subject\",\"\",\"\",\"SERVICE\",\"\",\"03/15/95\","
                  "\"10:20:30\",\"" +
                  body + "\"\r\n");
}

// The reported name is the last path component, cut or padded with blanks to twelve characters:
// "ok.art" gains six blanks, "averylongname.art" becomes "averylongnam", and "abcdefgh.art" fits
// exactly.
TEST_F(Interface, EveryFileIsReportedWithItsTwelveCharacterName) {
    Article(dir.File("ok.art"));
    Article(dir.File("averylongname.art"));
    Article(dir.File("abcdefgh.art"));
    CimWriter().Bytes("Just some notes.\r\n").WriteTo(dir.File("notes.txt"));
    // One byte short of the six-byte signature.
    CimWriter().Bytes("VIS00").WriteTo(dir.File("short.art"));
    CimWriter().Bytes("VIS001").U8(0).U16(0).U8(5).WriteTo(dir.File("vis001.art"));
    CommonHeaderFields four;
    // A complete common header whose file type is not convertible counts as a bad format, like a
    // wrong signature.
    four.fileType = 4;
    CimWriter().CommonHeader(four).WriteTo(dir.File("four.cim"));
    CommonHeaderFields cut;
    cut.fileType = FILE_TYPE_DISPLAY_ARTICLE;
    cut.subject = "Subject";
    // Here the signature is right but the header breaks off, which gives STATUS_HEADER_ERROR and
    // not STATUS_BAD_FORMAT.
    CimWriter().CommonHeader(cut).Truncate(20).WriteTo(dir.File("cut.art"));

    const std::vector<std::string> sources = {
        dir.File("*.plx"),     dir.File("missing/*.art"),     dir.File("gone.art"),
        dir.File("ok.art"),    dir.File("averylongname.art"), dir.File("abcdefgh.art"),
        dir.File("notes.txt"), dir.File("short.art"),         dir.File("vis001.art"),
        dir.File("four.cim"),  dir.File("cut.art"),           "relative-missing.art",
    };
    RecordingWindow window;
    // Nine of the twelve sources fail, yet the run answers ENGINE_OK: failures of single files
    // reach the caller only through the window.
    EXPECT_EQ(Main(kText, 0, 80, dir.File("out.txt"), sources, window.Window()), ENGINE_OK);
    const std::vector<StatusReport> expected = {
        {STATUS_NOT_FOUND, "*.plx       "},  {STATUS_NOT_FOUND, "*.art       "},    {STATUS_NOT_FOUND, "gone.art    "},
        {STATUS_OK, "ok.art      "},         {STATUS_OK, "averylongnam"},           {STATUS_OK, "abcdefgh.art"},
        {STATUS_BAD_FORMAT, "notes.txt   "}, {STATUS_BAD_FORMAT, "short.art   "},   {STATUS_BAD_FORMAT, "vis001.art  "},
        {STATUS_BAD_FORMAT, "four.cim    "}, {STATUS_HEADER_ERROR, "cut.art     "}, {STATUS_NOT_FOUND, "relative-mis"},
    };
    EXPECT_EQ(window.Reports(), expected);
    for (const StatusReport& report : window.Reports()) EXPECT_EQ(report.name.size(), 12u) << report.name;
}

#ifndef _WIN32  // "a.art" beside "A.art"; Windows has its own table of cases
// Matching ignores case, as "*.art" also finds "c.ART", but the order does not: the capital
// "A.art" comes before "a.art".
TEST_F(Interface, MatchesAreConvertedAndReportedInNameOrder) {
    for (const char* name : {"b.art", "a.art", "A.art", "c.ART"}) Article(dir.File(name), std::string(name) + "\r\n");
    RecordingWindow window;
    ASSERT_EQ(Main(kText, 0, 80, dir.File("out.txt"), {dir.File("*.art")}, window.Window()), ENGINE_OK);
    const std::vector<StatusReport> expected = {
        {0, "A.art       "}, {0, "a.art       "}, {0, "b.art       "}, {0, "c.ART       "}};
    EXPECT_EQ(window.Reports(), expected);
    const std::string out = ReadFile(dir.File("out.txt"));
    // The output puts a blank before the line end of the body, so searching for the name with that
    // ending finds the body line and not the path in the header.
    EXPECT_LT(out.find("A.art \r\n"), out.find("a.art \r\n"));
    EXPECT_LT(out.find("a.art \r\n"), out.find("b.art \r\n"));
    EXPECT_LT(out.find("b.art \r\n"), out.find("c.ART \r\n"));
}
#endif

TEST_F(Interface, AZeroAnswerStopsTheRunAfterThatFile) {
    for (const char* name : {"a.art", "b.art", "c.art", "d.art"}) Article(dir.File(name), std::string(name) + "\r\n");
    // Brackets are no pattern here: the first source matches none of the files and is reported
    // once under its own name. The second one expands to all four files, so a stop can fall in the
    // middle of a pattern.
    const std::vector<std::string> sources = {dir.File("[abc].art"), dir.File("*.art"), dir.File("d.art")};
    struct Case {
        // The number of the report that is answered with zero, counted from one.
        size_t stopAt;
        std::vector<StatusReport> reports;
        const char* lastConverted;
        const char* firstSkipped;
    };
    // The case that converts nothing has to come first. All cases share out.txt, and a run without
    // output leaves an earlier file in place, so after another case the file would still exist. In
    // the last case the fourth report is c.art, which is still written, while d.art is reached
    // neither by the pattern nor by its own name.
    const Case cases[] = {
        {1, {{101, "[abc].art   "}}, nullptr, "a.art"},
        {2, {{101, "[abc].art   "}, {0, "a.art       "}}, "a.art", "b.art"},
        {4, {{101, "[abc].art   "}, {0, "a.art       "}, {0, "b.art       "}, {0, "c.art       "}}, "c.art", "d.art"},
    };
    for (const Case& c : cases) {
        RecordingWindow window(c.stopAt);
        const std::string out = dir.File("out.txt");
        EXPECT_EQ(Main(kText, 0, 80, out, sources, window.Window()), ENGINE_OK);
        EXPECT_EQ(window.Reports(), c.reports) << c.stopAt;
        if (c.lastConverted == nullptr) {
            EXPECT_FALSE(Exists(out)) << "nothing written: the destination is deleted";
            continue;
        }
        const std::string text = ReadFile(out);
        EXPECT_NE(text.find(std::string(c.lastConverted) + " \r\n"), std::string::npos) << c.stopAt;
        EXPECT_EQ(text.find(std::string(c.firstSkipped) + " \r\n"), std::string::npos) << c.stopAt;
        // The last 81 characters are the closing rule: 79 equals signs for a line length of 80,
        // plus CR and LF.
        EXPECT_EQ(text.substr(text.size() - 81), std::string(79, '=') + "\r\n") << "the block is closed";
    }
}

TEST_F(Interface, ANullWindowOrProcedureAnswersZero) {
    const std::vector<std::string> sources = {Article(dir.File("a.art"), "first\r\n"),
                                              Article(dir.File("b.art"), "second\r\n")};
    // The context is set on purpose, so that only the procedure is missing.
    DravlinWindow noProc{nullptr, this};
    for (DravlinWindow* window : {static_cast<DravlinWindow*>(nullptr), &noProc}) {
        EXPECT_EQ(Main(kText, 0, 80, dir.File("out.txt"), sources, window), ENGINE_OK);
        const std::string text = ReadFile(dir.File("out.txt"));
        EXPECT_NE(text.find("first"), std::string::npos);
        // An answer of zero stops the run after the file just reported, so without a window or
        // procedure only the first source is converted.
        EXPECT_EQ(text.find("second"), std::string::npos);
    }
}

// The names in a directory, hidden ones included: a run leaves no temporary file behind.
std::vector<std::string> Entries(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator gives no particular order, so the names are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Interface, ARunThatWritesNothingLeavesTheDestinationAsItWas) {
    CimWriter().Bytes("not a CIM file").WriteTo(dir.File("bad.art"));
    CommonHeaderFields cut;
    cut.fileType = FILE_TYPE_DISPLAY_ARTICLE;
    CimWriter().CommonHeader(cut).Truncate(25).WriteTo(dir.File("cut.art"));
    // Three ways to produce no output, each with one report: a pattern without matches, a file
    // that is not CIM, and one whose header breaks off.
    const std::vector<std::string> failing = {dir.File("none.*"), dir.File("bad.art"), dir.File("cut.art")};
    CimWriter().Bytes("old text\r\n").WriteTo(dir.File("replaced.txt"));
    CimWriter().Bytes("old text\r\n").WriteTo(dir.File("kept.txt"));
    CimWriter().WriteTo(dir.File("empty.txt"));
    // The cases run in order in one directory and reuse names. The second run on new.txt or
    // rows.csv tests a missing destination only because the first left none behind.
    const struct {
        uint16_t flags;
        const char* destination;
        const char* after;  // null: does not exist
    } cases[] = {
        {kText, "new.txt", nullptr},
        {kText | OPT_APPEND, "new.txt", nullptr},  // created by the run, left empty: removed
        {kText, "replaced.txt", "old text\r\n"},   // a mistyped pattern destroys nothing
        {kText | OPT_APPEND, "kept.txt", "old text\r\n"},
        {kText | OPT_APPEND, "empty.txt", ""},  // not the run's own: it stays
        // The heading alone is no output: not made, not put in place of an earlier export, not
        // appended to a new file.
        {OPT_DATABASE, "rows.csv", nullptr},
        {OPT_DATABASE, "replaced.txt", "old text\r\n"},
        {OPT_DATABASE | OPT_APPEND, "rows.csv", nullptr},
        {OPT_DATABASE | OPT_APPEND, "empty.txt", ""},
    };
    for (const auto& c : cases) {
        RecordingWindow window;
        EXPECT_EQ(Main(c.flags, 0, 80, dir.File(c.destination), failing, window.Window()), ENGINE_OK);
        // All three sources are still reported, so the run went to its end and was not given up at
        // the first failure.
        EXPECT_EQ(window.Reports().size(), 3u);
        EXPECT_EQ(Exists(dir.File(c.destination)), c.after != nullptr) << c.destination;
        if (c.after != nullptr) {
            EXPECT_EQ(ReadFile(dir.File(c.destination)), c.after) << c.destination;
        }
    }
    // Besides the fixtures nothing may remain, neither new.txt and rows.csv nor a temporary file.
    EXPECT_EQ(Entries(dir.Path()),
              (std::vector<std::string>{"bad.art", "cut.art", "empty.txt", "kept.txt", "replaced.txt"}));
}

#ifndef _WIN32  // a file size limit is POSIX
// A file system that takes no more than a few hundred bytes, as a full disk does: the first
// file's output fails, the run stops there, and the destination is as it was before it. A
// destination that is replaced keeps the run whole or not at all, so the first file may be
// reported once its output is in the output stream, and the write fails with the last file.
TEST_F(Interface, AFailedWriteStopsTheRunAndKeepsNothingOfIt) {
    // Well above the limit of 500 bytes set below, so the output of the first file alone cannot
    // fit.
    const std::string body(2000, 'x');
    const std::vector<std::string> sources = {Article(dir.File("a.art"), body + "\r\n"),
                                              Article(dir.File("b.art"), "short\r\n")};
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    for (const uint16_t flags :
         {kText, static_cast<uint16_t>(kText | OPT_APPEND), static_cast<uint16_t>(OPT_DATABASE | OPT_APPEND)}) {
        SCOPED_TRACE(flags);
        CimWriter().Bytes("important\n").WriteTo(dir.File("keep.txt"));
        RecordingWindow window;
        rlimit small = before;
        // Only the soft limit is lowered, because a process without privileges can raise that
        // again up to the unchanged hard limit.
        small.rlim_cur = 500;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const uint16_t result = Main(flags, 0, 80, dir.File("keep.txt"), sources, window.Window());
        // The limit holds for the whole process, so it is lifted before anything is checked. That
        // is why the result is stored first: a failed assertion in between would leave later tests
        // unable to write larger files.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
        EXPECT_EQ(result, ENGINE_WRITE_ERROR);
        std::vector<StatusReport> reports{{STATUS_WRITE_ERROR, "a.art       "}};
        // Appending fails at a.art, and b.art is never reported. When replacing, a.art is already
        // reported as converted and the failure falls on b.art.
        if (!(flags & OPT_APPEND)) reports = {{STATUS_OK, "a.art       "}, {STATUS_WRITE_ERROR, "b.art       "}};
        EXPECT_EQ(window.Reports(), reports);
        EXPECT_EQ(ReadFile(dir.File("keep.txt")), "important\n");
        EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"a.art", "b.art", "keep.txt"}));
    }
    std::signal(SIGXFSZ, previous);
}
#endif

TEST_F(Interface, TheDatabaseHeadingGoesOnlyIntoAnEmptyDestination) {
    const std::string source = Article(dir.File("a.art"), "Body\r\n");
    // The source path appears as it was passed in, and the line end of the body becomes a single
    // blank, so "Body" and CRLF are exported as "Body ".
    const std::string row = "\"" + source +
                            "\",\"Display article\",\"\",\"\",\"\",\"\",\"Subject\",\"\",\"\",\"SERVICE\",\"\","
                            "\"03/15/95\",\"10:20:30\",\"Body \"\r\n";
    RecordingWindow window;
    const std::string out = dir.File("out.csv");
    ASSERT_EQ(Main(OPT_DATABASE | OPT_APPEND, 0, 80, out, {source}, window.Window()), ENGINE_OK);
    // The first run created the file and wrote the heading; this one finds content and adds just
    // its row.
    ASSERT_EQ(Main(OPT_DATABASE | OPT_APPEND, 0, 80, out, {source}, window.Window()), ENGINE_OK);
    EXPECT_EQ(ReadFile(out), kHeading + row + row) << "appending onto an earlier export adds rows";
    // Two sources in one run share a single heading, so replacing gives the same bytes as the two
    // appending runs.
    ASSERT_EQ(Main(OPT_DATABASE, 0, 80, out, {source, source}, window.Window()), ENGINE_OK);
    EXPECT_EQ(ReadFile(out), kHeading + row + row) << "replacing the file";
    // Empties the existing file, to show that the heading depends on the destination having no
    // content and not on its being new.
    CimWriter().WriteTo(out);
    ASSERT_EQ(Main(OPT_DATABASE | OPT_APPEND, 0, 80, out, {source}, window.Window()), ENGINE_OK);
    EXPECT_EQ(ReadFile(out), kHeading + row) << "an empty file gets the heading";
}

}  // namespace
}  // namespace dravlin::test
