/*
 * Converts hand-built CIM articles and news stories through the engine and checks the output text,
 * the status codes and whether a destination is made. Small helpers fill header fields, CimWriter
 * turns them and a body into a file in a temporary directory, and ConvertOne converts that file
 * under given option flags, margin and line length. Expected texts are composed with plain line
 * feeds and pass through Dos or DosWithPath before the comparison. The failure tests shorten or
 * oversize the same kinds of file and tell header errors, which write nothing, from body errors,
 * which in text mode leave the header lines.
 */
#include <gtest/gtest.h>

#include "engine/driver.h"
#include "engine/engine.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::test {
namespace {

TEST(DisplayArticle, ShortHeaderAndBody) {
    TempDir dir;
    // The single line break becomes a space, the final one leaves the space after "world", and the
    // 0x1A at the end, the DOS end-of-file character, is not written. The expected line is
    // therefore "Hello world " with a trailing space.
    const std::string body = "Hello\r\nworld\r\n\x1A";
    CommonHeaderFields header;
    // The bare number instead of the constant that the later tests use, so this test also pins the
    // value stored in the file.
    header.fileType = 5;
    header.created = Date(1995, 3, 15, 10, 20, 30);
    // The presentation size covers the whole body, 15 bytes here with the line breaks and the
    // 0x1A; a smaller number would cut the body short.
    header.presentation = static_cast<uint32_t>(body.size());
    header.subject = "Weather";
    header.creatorName = "Ann";
    header.serviceName = "WEATHER";
    CimWriter().CommonHeader(header).Bytes(body).WriteTo(dir.File("A.ART"));

    const ConversionResult run = ConvertOne(dir.File("A.ART"), OPT_HEADER | OPT_MESSAGE | OPT_WRAP | OPT_ANSI);
    EXPECT_EQ(run.result, ENGINE_OK);
    ASSERT_EQ(run.reports.size(), 1u);
    // The reported name is the file name without its directory, padded with spaces.
    EXPECT_EQ(run.reports[0], (StatusReport{0, "A.ART       "}));
    EXPECT_EQ(run.output,
              DosWithPath("===============================================================================\n"
                          "\n"
                          "File       : '{path}'\n"
                          "Type       : Display article file\n"
                          "\n"
                          "Service    : WEATHER\n"
                          "Creator    : Ann\n"
                          "Subject    : Weather\n"
                          "Created    : 15-Mar-1995 , 10:20:30\n"
                          "\n"
                          "-------------------------------------------------------------------------------\n"
                          "\n"
                          "Hello world \n"
                          "\n"
                          "===============================================================================\n",
                          dir.File("A.ART")));
}

// The separator and the body rule of line length 80, written out.
const std::string kEquals = "===============================================================================";
// Stands between the header lines and the body, and is left out along with the body.
const std::string kDashes = "-------------------------------------------------------------------------------";
// The row of 14 column names that opens a database export. Rows fill all 14 columns and leave
// those that do not apply as empty strings.
const std::string kHeading =
    "\"File\",\"Type\",\"Forum\",\"Section\",\"Message ID\",\"Parent ID\",\"Subject\",\"To\",\"To ID\",\"From\","
    "\"From ID\",\"Creation Date\",\"Creation Time\",\"Message Body\"\n";
// The usual text conversion: short header, body, wrapping, and no conversion to the DOS code page.
constexpr uint16_t kText = OPT_HEADER | OPT_MESSAGE | OPT_WRAP | OPT_ANSI;

// The reception date and the creator's address do not appear in the short header; they are there
// for the maximum header. The presentation size is left for Article() or the test to set.
CommonHeaderFields ArticleHeader() {
    CommonHeaderFields h;
    h.fileType = FILE_TYPE_DISPLAY_ARTICLE;
    h.created = Date(1995, 3, 15, 10, 20, 30);
    h.received = Date(1995, 3, 16, 8, 0, 0);
    h.subject = "Weather";
    h.creatorName = "Ann";
    h.creatorAddress = "76543,210";
    h.serviceName = "WEATHER";
    return h;
}

// An article whose presentation size is its body's length (the 'not read' bit as given).
CimWriter Article(CommonHeaderFields h, const std::string& body) {
    // The top bit is the 'not read' flag and the lower 31 bits are the size: 0x80000000 with a
    // body of 73 bytes gives 0x80000049.
    h.presentation = (h.presentation & 0x80000000u) | static_cast<uint32_t>(body.size());
    return CimWriter().CommonHeader(h).Bytes(body);
}

// The story header has a date and a title of its own beside those of the common header. storySize
// is an upper bound on the body and not its exact length: with 500, a body of 500 bytes is read
// and one of 501 is an error.
struct StoryFields {
    CommonHeaderFields common;
    uint32_t number = 4711;
    CimDate created = Date(2003, 7, 4, 12, 0, 1);
    std::string wire = "AP";
    std::string title = "Storm warning";
    uint32_t storySize = 500;
};

// The common subject and date differ on purpose from the title and date of the story header, so
// that an expected text shows which of the two was used.
StoryFields Story() {
    StoryFields s;
    s.common.fileType = FILE_TYPE_NEWS_STORY;
    s.common.created = Date(1995, 1, 1, 1, 1, 1);
    s.common.subject = "Common subject";
    s.common.creatorName = "Bob";
    s.common.creatorAddress = "70000,1";
    s.common.serviceName = "NEWS";
    return s;
}

// The common header and the story header; the body follows.
CimWriter StoryHead(const StoryFields& s) {
    // The order of the calls is the order of the fields in the file, so it cannot be changed
    // freely. The 16-bit value in front of the story number shows up in none of the expected
    // headers.
    return CimWriter()
        .CommonHeader(s.common)
        .U16(0x1234)
        .U32(s.number)
        .DateTime(s.created)
        .String(s.wire)
        .String(s.title)
        .U32(s.storySize);
}

// The text block's start and the short header of ArticleHeader() at margin 0 and L = 80.
std::string ArticleStart(const std::string& path) {
    // Ends after the "Created" line with a single line feed. Callers add another one for the empty
    // line and then the dashes, or the closing separator if there is no body. The line feeds are
    // still plain, so the result has to go through Dos.
    return kEquals + "\n\nFile       : '" + path +
           "'\nType       : Display article file\n\n"
           "Service    : WEATHER\nCreator    : Ann\nSubject    : Weather\nCreated    : 15-Mar-1995 , 10:20:30\n";
}

// Without OPT_ANSI the text is written in the DOS code page: 0xE9 becomes 0x82, 0xFC becomes 0x81,
// and the separators are the line-drawing characters 0xCD and 0xC4. The margin of two spaces
// stands before each line that has text or a separator, and not on empty lines.
TEST(DisplayArticle, MaximumHeaderInOemWithMarginAndWrap) {
    TempDir dir;
    CommonHeaderFields h = ArticleHeader();
    h.received = Date(2001, 1, 2, 3, 4, 5);
    // Sets the 'not read' bit alone; Article() keeps it and adds the size, so the header shows 73
    // and the bit as 1.
    h.presentation = 0x80000000u;
    h.subject = "Caf\xE9 prices";
    h.creatorName = "Ren\xE9";
    h.serviceName = "FOOD";
    // 60 letters, a space and 10 more make 71 characters, too long for line length 65, so the line
    // breaks at the space. With the line break the body has 60 + 1 + 9 + 1 + 2 = 73 bytes.
    const std::string body = std::string(60, 'a') + " " + std::string(9, 'b') + "\xFC\r\n";
    Article(h, body).WriteTo(dir.File("cafe.art"));

    const ConversionResult run = ConvertOne(dir.File("cafe.art"), OPT_MAXHEADER | OPT_MESSAGE | OPT_WRAP, 2, 65);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].code, STATUS_OK);
    EXPECT_EQ(run.output,
              DosWithPath("  "
                          "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                          "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                          "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\n"
                          "\n"
                          "  File       : '{path}'\n"
                          "  Type       : Display article file\n"
                          "\n"
                          "  CommonHeader info:\n"
                          "  File Header        = VIS000\n"
                          "  Creation Date      = 15-Mar-1995 , 10:20:30\n"
                          "  Receipt  Date      = 02-Jan-2001 , 03:04:05\n"
                          "  Presentation Size  = 73\n"
                          "  'Not read'Bit      = 1\n"
                          "  Subject            = Caf\x82 prices\n"
                          "  Creator Name       = Ren\x82\n"
                          "  Creator Address    = 76543,210\n"
                          "  Service Name       = FOOD\n"
                          "\n"
                          "  "
                          "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                          "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                          "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\n"
                          "\n"
                          "  aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"
                          "  bbbbbbbbb\x81 \n"
                          "\n"
                          "  "
                          "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                          "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                          "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\n",
                          dir.File("cafe.art")));
}

TEST(DisplayArticle, WithoutWrapTheBodyIsWrittenAsJoined) {
    TempDir dir;
    // One line break joins two lines with a space, and two in a row make an empty line without a
    // space before it. The run of 100 letters exceeds the line length of 65 passed below, so any
    // wrapping would show.
    const std::string body = "Line one\r\nline two " + std::string(100, 'x') + "\r\n\r\nNext paragraph.\r\n\x1A";
    Article(ArticleHeader(), body).WriteTo(dir.File("a.art"));
    // Without wrapping the margin and line length given are not used.
    const ConversionResult run = ConvertOne(dir.File("a.art"), OPT_HEADER | OPT_MESSAGE | OPT_ANSI, 6, 65);
    EXPECT_EQ(run.output, Dos(ArticleStart(dir.File("a.art")) + "\n" + kDashes + "\n\nLine one line two " +
                              std::string(100, 'x') + "\n\nNext paragraph. \n\n" + kEquals + "\n"));
}

TEST(DisplayArticle, TheViewerOptionDropsOnlyTheSeparatorLines) {
    TempDir dir;
    Article(ArticleHeader(), "Hello\r\n").WriteTo(dir.File("a.art"));
    const ConversionResult run = ConvertOne(dir.File("a.art"), kText | OPT_VIEWER);
    // The expected text drops the first separator with its line feed and also the closing one. The
    // empty line that followed the first stays, and so do the dashes between header and body.
    EXPECT_EQ(run.output,
              Dos(ArticleStart(dir.File("a.art")).substr(kEquals.size() + 1) + "\n" + kDashes + "\n\nHello \n\n"));
}

TEST(DisplayArticle, HeaderAndMessageOptions) {
    TempDir dir;
    CommonHeaderFields h = ArticleHeader();
    h.presentation = 0xFFE0;  // the body is read only for the message
    // The file holds far less than the size its header gives, and that size is one that fails as
    // soon as the body is read. STATUS_OK below therefore shows that the body was left alone.
    CimWriter().CommonHeader(h).Bytes("Hello\r\n").WriteTo(dir.File("huge.art"));
    Article(ArticleHeader(), "Hello\r\n").WriteTo(dir.File("a.art"));

    const ConversionResult headerOnly = ConvertOne(dir.File("huge.art"), OPT_HEADER | OPT_WRAP | OPT_ANSI);
    EXPECT_EQ(headerOnly.reports[0].code, STATUS_OK);
    EXPECT_EQ(headerOnly.output, Dos(ArticleStart(dir.File("huge.art")) + "\n" + kEquals + "\n"));

    // Without the header option the "File" and "Type" lines are still written; it is the service,
    // creator, subject and date that go.
    const ConversionResult messageOnly = ConvertOne(dir.File("a.art"), OPT_MESSAGE | OPT_WRAP | OPT_ANSI);
    EXPECT_EQ(messageOnly.output,
              Dos(kEquals + "\n\nFile       : '" + dir.File("a.art") + "'\nType       : Display article file\n\n" +
                  kDashes + "\n\nHello \n\n" + kEquals + "\n"));

    // With neither option the "File" and "Type" lines between two separators are all that is left.
    const ConversionResult neither = ConvertOne(dir.File("huge.art"), OPT_WRAP | OPT_ANSI);
    EXPECT_EQ(neither.reports[0].code, STATUS_OK);
    EXPECT_EQ(neither.output, Dos(kEquals + "\n\nFile       : '" + dir.File("huge.art") +
                                  "'\nType       : Display article file\n\n" + kEquals + "\n"));
}

TEST(NewsStory, ShortHeaderShowsTheWireAndTheTitle) {
    TempDir dir;
    // The short header takes the story's own title and date, "Storm warning" and 2003, and not the
    // common subject and 1995. The creator still comes from the common header, as the story header
    // has none.
    StoryHead(Story()).Block("Winds\r\nrising.\r\n").WriteTo(dir.File("s.nws"));
    const ConversionResult run = ConvertOne(dir.File("s.nws"), kText);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0], (StatusReport{STATUS_OK, "s.nws       "}));
    EXPECT_EQ(run.output, Dos(kEquals + "\n\nFile       : '" + dir.File("s.nws") +
                              "'\nType       : News story file\n\n"
                              "News source: AP\nCreator    : Bob\nSubject    : Storm warning\n"
                              "Created    : 04-Jul-2003 , 12:00:01\n\n" +
                              kDashes + "\n\nWinds rising. \n\n" + kEquals + "\n"));
}

// The maximum header lists the common header first and the story header after it, so both creation
// dates appear. Names and titles go through the same change of code page as the body: 0xE9 becomes
// 0x82 and 0xFC becomes 0x81.
TEST(NewsStory, MaximumHeaderInOem) {
    TempDir dir;
    StoryFields s = Story();
    s.common.subject = "S\xE9";
    // A date that does not exist is shown as "(undefined)" and is no error.
    s.common.received = Date(1995, 13, 1);  // no such month
    s.wire = "R\xE9uters";
    s.title = "Gr\xFCn";
    StoryHead(s).Block("Text.\r\n").WriteTo(dir.File("s.nws"));
    const ConversionResult run = ConvertOne(dir.File("s.nws"), OPT_MAXHEADER | OPT_MESSAGE | OPT_WRAP, 1, 70);
    EXPECT_EQ(
        run.output,
        DosWithPath(" \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\n"
                    "\n"
                    " File       : '{path}'\n"
                    " Type       : News story file\n"
                    "\n"
                    " CommonHeader info:\n"
                    " File Header        = VIS000\n"
                    " Creation Date      = 01-Jan-1995 , 01:01:01\n"
                    " Receipt  Date      = (undefined)\n"
                    " Presentation Size  = 0\n"
                    " 'Not read'Bit      = 0\n"
                    " Subject            = S\x82\n"
                    " Creator Name       = Bob\n"
                    " Creator Address    = 70000,1\n"
                    " Service Name       = NEWS\n"
                    "\n"
                    " EnsStoryHeader info:\n"
                    " Story Number       = 4711\n"
                    " Creation Date      = 04-Jul-2003 , 12:00:01\n"
                    " Wire ID            = R\x82uters\n"
                    " Title              = Gr\x81n\n"
                    " Story Size         = 500\n"
                    "\n"
                    " \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\n"
                    "\n"
                    " Text. \n"
                    "\n"
                    " \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\n",
                    dir.File("s.nws")));
}

TEST(DatabaseExport, OneRowPerFile) {
    TempDir dir;
    // The tab fills up to the next multiple of eight, so "Tab" is followed by five spaces. Quotes
    // inside the column are doubled, and line breaks become spaces. The 90 letters would be
    // wrapped at line length 65 if wrapping had any effect here.
    Article(ArticleHeader(), "Tab\tthen \"quote\"\r\nnext " + std::string(90, 'z') + "\r\n").WriteTo(dir.File("a.art"));
    StoryFields s = Story();
    s.title = "Gr\xFCn";
    StoryHead(s).Block("Caf\xE9\r\n").WriteTo(dir.File("s.nws"));

    // Database export ignores the header options, the margin and wrapping.
    const uint16_t ignored = OPT_HEADER | OPT_MAXHEADER | OPT_MESSAGE | OPT_WRAP;
    // The "From" column of an article holds the service name, WEATHER, and not the creator, Ann.
    // The address is not exported: "From ID" stays empty. Dates are written as month/day/year with
    // two digits each.
    const ConversionResult article = ConvertOne(dir.File("a.art"), OPT_DATABASE | OPT_ANSI | ignored, 10, 65);
    EXPECT_EQ(article.output,
              Dos(kHeading + "\"" + dir.File("a.art") +
                  "\",\"Display article\",\"\",\"\",\"\",\"\",\"Weather\",\"\",\"\",\"WEATHER\",\"\",\"03/15/95\","
                  "\"10:20:30\",\"Tab     then \"\"quote\"\" next " +
                  std::string(90, 'z') + " \"\n"));

    // A story's row takes the title and the date of the story header and puts the creator in
    // "From". Without OPT_ANSI the row is in the DOS code page, as text output is.
    const ConversionResult story = ConvertOne(dir.File("s.nws"), OPT_DATABASE | ignored, 10, 65);
    EXPECT_EQ(story.output, Dos(kHeading + "\"" + dir.File("s.nws") +
                                "\",\"News story\",\"\",\"\",\"\",\"\",\"Gr\x81n\",\"\",\"\",\"Bob\",\"\",\"07/04/03\","
                                "\"12:00:01\",\"Caf\x82 \"\n"));
}

TEST(Failures, AHeaderCutShortWritesNothing) {
    TempDir dir;
    const CimWriter article = Article(ArticleHeader(), "Body\r\n");
    // The body "Body\r\n" has 6 bytes, and what is left is the length of the header.
    const size_t articleHeader = article.Size() - 6;
    const CimWriter story = StoryHead(Story()).Block("Body\r\n");
    // A story's body is preceded by a 4-byte length, so 4 + 6 bytes come off to leave the two
    // headers.
    const size_t storyHeaders = story.Size() - 10;
    struct Cut {
        // Points at one of the two writers above, which have to outlive the list of cuts.
        const CimWriter* file;
        size_t length;
    };
    std::vector<Cut> cuts;
    // Shorter than ten bytes the file is no CIM file at all.
    for (size_t length = 10; length < articleHeader; ++length) cuts.push_back({&article, length});
    // The lengths run up to one byte less than the complete headers, so a file that lacks just the
    // last header byte is covered too.
    for (size_t length = 10; length < storyHeaders; ++length) cuts.push_back({&story, length});
    for (const Cut& cut : cuts) {
        // Works on a copy, so that each cut starts from the complete file.
        CimWriter(*cut.file).Truncate(cut.length).WriteTo(dir.File("cut"));
        const ConversionResult text = ConvertOne(dir.File("cut"), kText | OPT_MAXHEADER);
        EXPECT_EQ(text.reports[0].code, STATUS_HEADER_ERROR) << cut.length;
        // Not even the opening separator is written, so the headers must have been read in full
        // before any output is made.
        EXPECT_FALSE(text.destinationExists) << cut.length;
        const ConversionResult rows = ConvertOne(dir.File("cut"), OPT_DATABASE);
        EXPECT_EQ(rows.reports[0].code, STATUS_HEADER_ERROR) << cut.length;
        // The heading alone is no output: the destination is not made.
        EXPECT_FALSE(rows.destinationExists) << cut.length;
    }
}

// Three kinds of body fail: one whose stated size is 65504 or more, one with nothing in it or cut
// off before its first byte, and a story's body that is longer than the story size.
TEST(Failures, ABodyThatCannotBeReadGives105AfterTheHeaderLines) {
    struct Case {
        const char* name;
        CimWriter file;
    };
    CommonHeaderFields huge = ArticleHeader();
    // 0xFFE0 is 65504, one more than the 65503 that the next test reads without error.
    huge.presentation = 0xFFE0;
    CommonHeaderFields hugeNotRead = ArticleHeader();
    // In an article the top bit is the 'not read' flag, so this is a size of 2^31-1. The same
    // value in a story is a plain number, 2^32-1.
    hugeNotRead.presentation = 0xFFFFFFFFu;
    CommonHeaderFields tenBytes = ArticleHeader();
    // The header promises ten bytes, but the file ends where they should start.
    tenBytes.presentation = 10;
    StoryFields big = Story();
    big.storySize = 0xFFE0;
    StoryFields hugeStory = Story();
    hugeStory.storySize = 0xFFFFFFFFu;
    const Case cases[] = {
        {"article of presentation size 65504", CimWriter().CommonHeader(huge).Bytes(std::string(0xFFE0, 'x'))},
        {"article of presentation size 2^31-1", CimWriter().CommonHeader(hugeNotRead).Bytes("Body")},
        {"article with an empty body", Article(ArticleHeader(), "")},
        {"article that ends after its header", CimWriter().CommonHeader(tenBytes)},
        {"story whose body is longer than its story size", StoryHead(Story()).Block(std::string(501, 's'))},
        {"story of story size 65504", StoryHead(big).Block("Short body")},
        {"story of story size 2^32-1", StoryHead(hugeStory).Block("Short body")},
        {"story with an empty body", StoryHead(Story()).Block("")},
        {"story that ends after its headers", StoryHead(Story())},
        {"story whose body length is cut", StoryHead(Story()).U16(5)},
    };
    TempDir dir;
    for (const Case& c : cases) {
        c.file.WriteTo(dir.File("f"));
        const ConversionResult text = ConvertOne(dir.File("f"), kText);
        EXPECT_EQ(text.reports[0].code, STATUS_BODY_ERROR) << c.name;
        // The header lines, then the empty line and the closing separator: what the file gives without its body.
        const ConversionResult headerOnly = ConvertOne(dir.File("f"), kText & ~OPT_MESSAGE);
        EXPECT_EQ(headerOnly.reports[0].code, STATUS_OK) << c.name;
        EXPECT_EQ(text.output, headerOnly.output) << c.name;

        const ConversionResult rows = ConvertOne(dir.File("f"), OPT_DATABASE | OPT_ANSI);
        EXPECT_EQ(rows.reports[0].code, STATUS_BODY_ERROR) << c.name;
        // A row cannot be written without its body, so unlike text mode the export leaves nothing
        // at all, not even the heading.
        EXPECT_FALSE(rows.destinationExists) << c.name;
    }
    cases[0].file.WriteTo(dir.File("huge.art"));
    // The loop compares the engine with itself. This case is checked against a text written out by
    // hand, so an error common to both runs would be noticed.
    EXPECT_EQ(ConvertOne(dir.File("huge.art"), kText).output,
              Dos(ArticleStart(dir.File("huge.art")) + "\n" + kEquals + "\n"));
}

// The stated size is an upper limit on what is read: bytes after it are ignored, and a file that
// ends earlier gives what it has. With a stated length of 20 and 5 bytes present, the body is
// those 5 and the status is still OK.
TEST(Bodies, WhatIsReadOfTheFile) {
    struct Case {
        const char* name;
        CimWriter file;
        std::string body;
    };
    CommonHeaderFields notRead = ArticleHeader();
    // The flag must be masked off before the size is used: the lower bits say 100, so "TRAILING"
    // is not part of the body.
    notRead.presentation = 0x80000000u | 100;
    CommonHeaderFields longer = ArticleHeader();
    longer.presentation = 1000;
    StoryFields largest = Story();
    // 0xFFDF is 65503, the largest story size that is accepted.
    largest.storySize = 0xFFDF;
    const std::string s500(500, 's');
    const Case cases[] = {
        {"'not read' bit and presentation size 100",
         CimWriter().CommonHeader(notRead).Bytes(std::string(100, 'n') + "TRAILING"), std::string(100, 'n')},
        {"article shorter than its presentation size", CimWriter().CommonHeader(longer).Bytes("only twenty bytes!!!"),
         "only twenty bytes!!!"},
        {"story body as long as its story size", StoryHead(Story()).Block(s500), s500},
        {"story of story size 65503", StoryHead(largest).Block("Short body"), "Short body"},
        {"story that ends inside its body", StoryHead(Story()).U32(20).Bytes("five!"), "five!"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        c.file.WriteTo(dir.File("f"));
        const ConversionResult rows = ConvertOne(dir.File("f"), OPT_DATABASE | OPT_ANSI);
        EXPECT_EQ(rows.reports[0].code, STATUS_OK) << c.name;
        // The body is the last column of a row, so comparing the end of the output picks out the
        // body alone. These bodies have no tabs, quotes or line breaks, so they must come through
        // unchanged.
        const std::string end = ",\"" + c.body + "\"\r\n";
        // Stops the test before the subtraction below, which would wrap around if the output were
        // shorter than the expected end.
        ASSERT_GE(rows.output.size(), end.size()) << c.name;
        EXPECT_EQ(rows.output.substr(rows.output.size() - end.size()), end) << c.name;
        EXPECT_EQ(ConvertOne(dir.File("f"), kText).reports[0].code, STATUS_OK) << c.name;
    }
}

// The one open serves the type test and the conversion: a file that cannot be opened is one that
// is not found, in both modes, and nothing is written for it.
TEST(Failures, AFileThatCannotBeOpenedGives101) {
    TempDir dir;
    engine::Engine engine;
    ASSERT_EQ(engine::InitEngine(engine), ENGINE_OK);
    // ConvertFile writes to the engine's output, so the output is opened before the calls. It
    // stays open through all of them, and its length at the end covers every attempt.
    ASSERT_TRUE(engine.output.Open(dir.File("out"), false));
    // A path that does not exist and a directory, which exists but cannot be read as a file, must
    // give the same status.
    for (const std::string& path : {dir.File("missing"), dir.Path()}) {
        EXPECT_EQ(engine::ConvertFile(engine, path, kText), STATUS_NOT_FOUND) << path;
        EXPECT_EQ(engine::ConvertFile(engine, path, kText | OPT_DATABASE), STATUS_NOT_FOUND) << path;
    }
    // A length of zero means that neither a separator nor the heading of the database export was
    // written before the open failed.
    EXPECT_EQ(engine.output.Length(), 0u);
}

}  // namespace
}  // namespace dravlin::test
