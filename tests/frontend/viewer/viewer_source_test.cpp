/*
 * Follows a source from conversion to the characters on screen, in three stages that are tested
 * apart and then together. A conversion leaves its output in a temporary file in the start
 * directory; a read of that file turns the line ends into CR LF and cuts the text at a limit; a
 * last step decodes the Windows-1252 bytes into UTF-8 with plain line feeds. The read and decoding
 * tests use bytes written by hand. The fixture's tests run the engine, which has to be initialised
 * before the first conversion, and compare the result with the command line or with the temporary
 * file itself.
 */
#include "frontend/viewer/viewer_source.h"

#include <gtest/gtest.h>

#include <fstream>

#include "frontend/viewer/viewer_parameters.h"
#include "tests/frontend/viewer/viewer_fixtures.h"
#include "tests/support/engine_run.h"

namespace dravlin::frontend {
namespace {

using test::ReadFile;
using test::TempDir;

// Binary mode keeps CR and LF exactly as given on Windows too. The stream is a temporary, so the
// file is flushed and closed when the statement ends, before a caller reads it.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A null result is recorded as a failure and then stands as an empty string, so that the remaining
// cases of a loop still run.
std::string ReadBack(const std::string& bytes) {
    TempDir dir;
    WriteBytes(dir.File("viewer.tmp"), bytes);
    const std::unique_ptr<WDVBuffer> text = ReadViewerText(dir.File("viewer.tmp"));
    EXPECT_NE(text, nullptr);
    return text ? std::string(text->View()) : std::string();
}

// CR LF, a lone LF and a lone CR each count as one line end. In "a\r\r\nb" the first CR stands
// alone and the second belongs to the LF, which makes two line ends.
TEST(ReadViewerText, ReadsInTextModeAndExpandsTheLineEnds) {
    struct Case {
        const char* what;
        std::string file;
        std::string shown;
    };
    // The literals break after \xB0 because a hex escape would take the following C as another
    // digit. The text with the zero byte gives its length, 5, since the constructor would
    // otherwise stop at the zero itself.
    const Case cases[] = {
        {"CR LF, as the engine writes", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"a line feed alone", "a\nb", "a\r\nb"},
        {"a carriage return alone", "a\rb", "a\r\nb"},
        {"a carriage return before CR LF", "a\r\r\nb", "a\r\n\r\nb"},
        {"a carriage return at the end", "a\r", "a\r\n"},
        {"an empty file", "", ""},
        {"Windows-1252 bytes as they are",
         "H\xE9l\xE8ne, 18\xB0"
         "C",
         "H\xE9l\xE8ne, 18\xB0"
         "C"},
        {"a zero byte ends the text", std::string("ab\0cd", 5), "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadBack(c.file), c.shown) << c.what;
}

TEST(ReadViewerText, ShowsTheFirst32766Characters) {
    // Without line ends the text is cut at the limit.
    std::string file(40000, 'x');
    // Index 32765 is the 32766th character, the last one shown; the 'z' behind it is the first to
    // be cut.
    file[32765] = 'y';
    file[32766] = 'z';
    EXPECT_EQ(ReadBack(file), std::string(32765, 'x') + "y");

    // CR LF counts as one character and comes back as the same pair: what is shown is the
    // file's own beginning, no line end split into a lone CR.
    std::string lines;
    while (lines.size() < 70000) lines += "0123456789\r\n";
    const std::string shown = ReadBack(lines);
    // The size may be one above the limit, the room that a CR LF kept whole at the cut would need.
    ASSERT_GE(shown.size(), 32766u);
    EXPECT_LE(shown.size(), 32767u);
    EXPECT_EQ(shown, lines.substr(0, shown.size()));
}

TEST(ReadViewerText, NothingWhenTheFileCannotBeOpened) {
    TempDir dir;
    EXPECT_EQ(ReadViewerText(dir.File("viewer.tmp")), nullptr);
    EXPECT_EQ(ReadViewerText(dir.Path()), nullptr);  // a directory
}

// A root directory already ends in its separator, so no second one may be put before the file
// name.
TEST(ViewerTemporaryPath, InTheStartDirectory) {
#ifdef _WIN32
    EXPECT_EQ(ViewerTemporaryPath("C:\\Users\\Ann\\cim"), "C:\\Users\\Ann\\cim\\viewer.tmp");
    EXPECT_EQ(ViewerTemporaryPath("C:\\"), "C:\\viewer.tmp");
#else
    EXPECT_EQ(ViewerTemporaryPath("/home/ann/cim"), "/home/ann/cim/viewer.tmp");
    EXPECT_EQ(ViewerTemporaryPath("/"), "/viewer.tmp");
#endif
}

TEST(ViewerDisplayText, Windows1252AsTheCharactersTheyAre) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // The bytes 0x80 to 0x9F are where Windows-1252 differs from Latin-1: 0x93 must become U+201C
    // and 0x80 the euro sign, not the control characters of the same number.
    const Case cases[] = {
        {"H\xE9l\xE8ne", "H\u00E9l\u00E8ne"},
        {"18\xB0"
         "C",
         "18\u00B0C"},
        {"\x93quoted\x94 \x91single\x92", "\u201Cquoted\u201D \u2018single\u2019"},
        {"wait\x85 \x80 5 \x96 6", "wait\u2026 \u20AC 5 \u2013 6"},
        {"line\r\nnext\r\n\r\nlast", "line\nnext\n\nlast"},
        {"\x81\x8D", "\u0081\u008D"},  // undefined in Windows-1252: their C1 controls, not a replacement mark
    };
    for (const Case& c : cases) EXPECT_EQ(ViewerDisplayText(c.text), c.shown) << c.text;

    std::string everyHighByte;
    // The counter is an int because a char could not pass 0xFF and the loop would not end.
    for (int b = 0x80; b <= 0xFF; ++b) everyHighByte.push_back(static_cast<char>(b));
    EXPECT_EQ(ViewerDisplayText(everyHighByte).find("\uFFFD"), std::string::npos);
}

// The engine is started once for the whole suite, while the directory, the settings and the window
// are new for each test, so no temporary file or option carries over.
class ConvertForViewerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DRAVLININIT(); }
    static void TearDownTestSuite() { DRAVLINEXIT(); }

    // "(nothing)" keeps a conversion that gave no text apart from one that gave an empty text.
    std::string View(const std::string& source) {
        const std::unique_ptr<WDVBuffer> text = ConvertForViewer(settings, start.Path(), source, &status);
        return text ? std::string(text->View()) : std::string("(nothing)");
    }

    TempDir start;
    AppSettings settings;
    DravlinWindow status{nullptr, nullptr};  // answers 0, as an opener that does not handle it
};

// Every sample with the viewer's defaults and a few other choices shows what the command line
// writes with the same options, without the separator lines, each line end CR LF. (The command
// line is started through a POSIX shell; on Windows its output is compared with Linux's by the
// agreement test of the Windows build.)
#ifndef _WIN32
TEST_F(ConvertForViewerTest, ShowsWhatTheCommandLineWritesWithoutSeparators) {
    struct Choice {
        const char* what;
        bool header, message, maxHeader, map, wrap;
        int lineLength;
    };
    const Choice choices[] = {
        {"defaults", true, true, false, false, true, 80},
        {"maximum header, narrow", true, true, true, false, true, 65},
        {"message only, wide", false, true, false, false, true, 255},
        {"message map only", false, false, false, true, true, 80},
        {"no wrap", true, true, false, false, false, 120},
    };
    // Each round sets all six options, so nothing remains from the choice before it.
    for (const Choice& c : choices) {
        settings.viewerHeader = c.header;
        settings.viewerMessage = c.message;
        settings.viewerMaxHeader = c.maxHeader;
        settings.viewerMessageMap = c.map;
        settings.viewerWrap = c.wrap;
        settings.viewerLineLength = c.lineLength;
        for (const std::string& sample : SampleFiles()) {
            const std::string expected = CommandLineView(sample, settings);
            ASSERT_FALSE(expected.empty()) << sample;
            EXPECT_EQ(View(sample), expected) << c.what << ": " << sample;
        }
    }
}
#endif

TEST_F(ConvertForViewerTest, AccentsAndTypographicQuotesOfAnOwnFixture) {
    const std::string article = start.File("meteo.art");
    WriteWeatherArticle(article);
    const std::string shown = ViewerDisplayText(View(article));
    EXPECT_NE(shown.find("H\u00E9l\u00E8ne"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\u201C18\u00B0C at noon\u201D"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\r'), std::string::npos);
    // A separator line would show up as such a run of equals signs.
    EXPECT_EQ(shown.find(std::string(79, '=')), std::string::npos);
}

TEST_F(ConvertForViewerTest, AFileThatIsNoCimFileGivesNothing) {
    const std::string junk = start.File("junk.plx");
    WriteBytes(junk, "This is no message file at all.\r\n");

    EXPECT_EQ(View(junk), "(nothing)");

    // Not even after a view that left text in the temporary file.
    const std::string article = start.File("meteo.art");
    WriteWeatherArticle(article);
    // Without a successful view there would be no leftover text, and the next check would prove
    // nothing about it.
    ASSERT_NE(View(article), "(nothing)");
    EXPECT_EQ(View(junk), "(nothing)");
    EXPECT_EQ(View(start.File("missing.plx")), "(nothing)");
}

TEST_F(ConvertForViewerTest, ALongConversionIsCut) {
    const std::string article = start.File("long.art");
    WriteLongArticle(article, 60000);
    const std::string shown = View(article);
    // The temporary file is still there after the view and holds the uncut conversion, against
    // which the shown part is compared as a prefix.
    const std::string whole = test::ReadFile(ViewerTemporaryPath(start.Path()));
    ASSERT_GT(whole.size(), 40000u);
    ASSERT_GE(shown.size(), 32766u);
    EXPECT_LE(shown.size(), 32767u);
    EXPECT_EQ(shown, whole.substr(0, shown.size()));
}

TEST_F(ConvertForViewerTest, TheStatusMessageGoesToTheOpenersWindow) {
    test::RecordingWindow opener;
    const std::string article = start.File("meteo.art");
    WriteWeatherArticle(article);
    ASSERT_NE(ConvertForViewer(settings, start.Path(), article, opener.Window()), nullptr);
    // The count is asserted before the first report is read, as an empty list has no element 0.
    ASSERT_EQ(opener.Reports().size(), 1u);
    EXPECT_EQ(opener.Reports()[0].code, STATUS_OK);
}

}  // namespace
}  // namespace dravlin::frontend
