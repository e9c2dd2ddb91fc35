/*
 * Pins down the exact bytes that the line and CSV writers put into an Engine's output stream. Most
 * tests hand a lambda to Written, which sets margin and line length, runs the writer and returns
 * the file's content for comparison. The text writers indent by the margin and keep a line's
 * content one character below the line length, while the CSV writers ignore both settings. Type
 * names and the CSV heading are compared directly as strings.
 */
#include "engine/line_writers.h"

#include <gtest/gtest.h>

#include <functional>

#include "dravlinw.h"
#include "engine/engine.h"
#include "tests/support/engine_run.h"

namespace dravlin::engine {
namespace {

using test::Dos;

// What the writers put into the output stream, with the given margin and line length.
std::string Written(const std::function<void(Engine&)>& write, size_t margin = 0, uint16_t lineLength = 80) {
    // Declared before the engine, so it is destroyed after it and outlives the output stream
    // writing into it.
    test::TempDir dir;
    Engine engine;
    engine.margin.assign(margin, ' ');
    engine.lineLength = lineLength;
    EXPECT_TRUE(engine.output.Open(dir.File("out"), false));
    write(engine);
    // The stream must be closed before the file is read back, so that the whole output is
    // compared.
    engine.output.Close();
    return test::ReadFile(dir.File("out"));
}

// Takes the day first, while CimDateTime is initialized from the seconds upward. The years count
// from 1970, so 25 means 1995.
CimDateTime Date(uint8_t day, uint8_t month, uint8_t years, uint8_t hours = 0, uint8_t minutes = 0,
                 uint8_t seconds = 0) {
    return CimDateTime{seconds, minutes, hours, day, month, years};
}

// The margin of 3 does not count towards the line length: 80 - 1 - 13 leaves 66 for the value, and
// the rest is cut. With an empty label and a length of 255, 254 of the 300 characters remain.
TEST(WriteLabelLine, LabelAndValueStayBelowTheLineLength) {
    struct Case {
        size_t valueLength;
        size_t written;
    };
    // "Subject    : " is 13 characters: at L = 80 the value may have 66.
    for (const Case c : {Case{0, 0}, Case{66, 66}, Case{67, 66}, Case{70, 66}, Case{255, 66}}) {
        const std::string value(c.valueLength, 'v');
        EXPECT_EQ(Written([&](Engine& e) { WriteLabelLine(e, "Subject    : ", value.c_str()); }, 3),
                  Dos("   Subject    : " + std::string(c.written, 'v') + "\n"))
            << c.valueLength;
    }
    const std::string value(300, 'v');
    EXPECT_EQ(Written([&](Engine& e) { WriteLabelLine(e, "", value.c_str()); }, 0, 255),
              Dos(std::string(254, 'v') + "\n"));
}

// Label, ": " and name take 11 + 2 + 26 = 39 columns and the gap 2 more, so a value of up to 38
// fits beside them within 79. From 39 on it moves to the next line, indented by 13 to stand below
// the name, which leaves room for 66. From 67 on it starts at the margin instead and is cut at 79.
// The margin itself is not counted.
TEST(WriteColumnLine, ValueBesideTheNameBelowItOrAtTheMargin) {
    const std::string margin = "  ";
    // Label and name left-justified in 11 and 26 columns.
    const std::string head = "  To         : Ann Smith                 ";
    struct Case {
        size_t valueLength;
        std::string expected;
    };
    const std::string v38(38, 'v'), v39(39, 'v'), v66(66, 'v'), v67(67, 'v'), v79(79, 'v');
    const Case cases[] = {
        {0, head + "  \n"},
        {38, head + "  " + v38 + "\n"},
        {39, head + "\n" + margin + "             " + v39 + "\n"},
        {66, head + "\n" + margin + "             " + v66 + "\n"},
        {67, head + "\n" + margin + v67 + "\n"},
        {79, head + "\n" + margin + v79 + "\n"},
        {80, head + "\n" + margin + v79 + "\n"},
        {200, head + "\n" + margin + v79 + "\n"},
    };
    for (const Case& c : cases) {
        const std::string value(c.valueLength, 'v');
        EXPECT_EQ(Written([&](Engine& e) { WriteColumnLine(e, "To", "Ann Smith", value.c_str()); }, margin.size()),
                  Dos(c.expected))
            << c.valueLength;
    }
}

// The column widths only pad. The label fills its 11 columns exactly and the name exceeds its 26,
// yet both are written whole. The value still goes on the same line, as 11 + 2 + 30 + 2 + 3 = 48
// stays below 80.
TEST(WriteColumnLine, LongLabelsAndNamesAreNotCut) {
    const std::string name(30, 'n');
    EXPECT_EQ(Written([&](Engine& e) { WriteColumnLine(e, "Recipients:", name.c_str(), "x@y"); }),
              Dos("Recipients:: " + name + "  x@y\n"));
}

// Only the month decides whether a date is defined, since it has to select a name: 0 and anything
// above 12 give "(undefined)" in place of both date and time. The year is 1970 plus the stored
// byte, so 30 gives 2000 and 255 gives 2225.
TEST(WriteDateLine, DayMonthFullYearAndTime) {
    struct Case {
        CimDateTime date;
        std::string text;
    };
    const Case cases[] = {
        {Date(31, 12, 25, 23, 59, 58), "31-Dec-1995 , 23:59:58"},
        {Date(1, 1, 0, 0, 0, 0), "01-Jan-1970 , 00:00:00"},
        {Date(15, 3, 29, 1, 2, 3), "15-Mar-1999 , 01:02:03"},
        {Date(15, 3, 30, 1, 2, 3), "15-Mar-2000 , 01:02:03"},
        {Date(29, 2, 54, 12, 0, 0), "29-Feb-2024 , 12:00:00"},
        {Date(9, 7, 255, 9, 8, 7), "09-Jul-2225 , 09:08:07"},
        {Date(99, 6, 25, 25, 61, 99), "99-Jun-1995 , 25:61:99"},  // printed as stored
        {Date(1, 0, 25), "(undefined)"},
        {Date(1, 13, 25), "(undefined)"},
        {Date(1, 255, 25), "(undefined)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written([&](Engine& e) { WriteDateLine(e, "Created    : ", c.date, "\n"); }, 2),
                  Dos("  Created    : " + c.text + "\n"))
            << c.text;
    }
}

// The writer adds no line end of its own, so two calls with a blank suffix run on in one line. The
// suffix also follows an undefined date.
TEST(WriteDateLine, TheSuffixEndsTheLine) {
    EXPECT_EQ(Written([](Engine& e) {
                  WriteDateLine(e, "", Date(2, 2, 26), "      ");
                  WriteDateLine(e, "", Date(2, 0, 26), "      ");
              }),
              "02-Feb-1996 , 00:00:00      (undefined)      ");
}

// The rule is one character shorter than the line length, 254 for 255, with the margin in front.
// OPT_ANSI selects '=' over the byte 0xCD. OPT_VIEWER suppresses the whole line, margin and line
// end included, whether or not OPT_ANSI is set.
TEST(WriteSeparatorLine, EqualsSignsBoxCharactersOrNothing) {
    EXPECT_EQ(Written([](Engine& e) { WriteSeparatorLine(e, OPT_ANSI); }, 4, 65),
              Dos("    ================================================================\n"));
    EXPECT_EQ(Written([](Engine& e) { WriteSeparatorLine(e, 0); }, 0, 255), Dos(std::string(254, '\xCD') + "\n"));
    EXPECT_EQ(Written([](Engine& e) { WriteSeparatorLine(e, OPT_VIEWER | OPT_ANSI); }, 4), "");
    EXPECT_EQ(Written([](Engine& e) { WriteSeparatorLine(e, OPT_VIEWER); }, 4), "");
}

// The limit of 255 applies to the text after its quotes are doubled, without the enclosing quotes
// and the comma. A doubled pair is not split: after 254 letters a quote would need positions 255
// and 256, so the field ends at 254 and the "b" behind it is dropped too. For the same reason 200
// quotes yield 127 pairs, 254 characters.
TEST(WriteCsvField, QuotedDoubledAndCutAt255) {
    struct Case {
        const char* name;
        std::string text;
        std::string field;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"plain", "Hello, world", "Hello, world"},
        {"one quote", "say \"hi", "say \"\"hi"},
        {"300 characters", std::string(300, 'a'), std::string(255, 'a')},
        {"255 characters", std::string(255, 'a'), std::string(255, 'a')},
        {"pair ends at 255", std::string(253, 'a') + "\"", std::string(253, 'a') + "\"\""},
        {"pair would straddle the cut", std::string(254, 'a') + "\"b", std::string(254, 'a')},
        {"only quotes", std::string(200, '"'), std::string(254, '"')},
        {"OEM and ANSI bytes as given", "\xE9\x82", "\xE9\x82"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written([&](Engine& e) { WriteCsvField(e, c.text.c_str()); }), "\"" + c.field + "\",") << c.name;
    }
}

// Margin 5 and line length 65 are set to show that a row is neither indented nor cut by them.
TEST(WriteCsvRow, FourteenFieldsInOrder) {
    CsvRow row;
    row.file = "/cim/a.art";
    row.type = "Forum thread";
    row.forum = "Forum";
    row.section = "Section";
    row.withIds = true;
    row.messageId = 4294967295u;
    row.parentId = 0;
    row.subject = "Sub\"ject";
    row.to = "To";
    row.toId = "1,2";
    row.from = "From";
    row.fromId = "3,4";
    row.created = Date(15, 3, 25, 8, 9, 10);
    // The body is passed with its quotes already doubled and is written as it stands, unlike the
    // subject, whose quote is doubled on writing. Its line break becomes CR LF like the one ending
    // the row.
    row.body = "line one\nhe said \"\"no\"\"";
    EXPECT_EQ(Written([&](Engine& e) { WriteCsvRow(e, row); }, 5, 65),
              Dos("\"/cim/a.art\",\"Forum thread\",\"Forum\",\"Section\",\"4294967295\",\"0\",\"Sub\"\"ject\",\"To\","
                  "\"1,2\",\"From\",\"3,4\",\"03/15/95\",\"08:09:10\",\"line one\nhe said \"\"no\"\"\"\n"));
}

// With withIds left at its default, the message and parent ids come out as empty fields rather
// than "0", so the row keeps its fourteen columns.
TEST(WriteCsvRow, WithoutIdsTheTwoIdColumnsAreEmpty) {
    CsvRow row;
    row.created = Date(1, 1, 0);
    EXPECT_EQ(Written([&](Engine& e) { WriteCsvRow(e, row); }),
              Dos("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"01/01/70\",\"00:00:00\",\"\"\n"));
}

// The month comes first and the year is taken modulo 100: 130 stands for 2100 and prints "00".
// Month 0 or 13 is printed as a number, where WriteDateLine would give "(undefined)".
TEST(WriteCsvRow, DatesHaveTwoDigitYearsWithoutAValidityCheck) {
    struct Case {
        CimDateTime date;
        std::string text;
    };
    const Case cases[] = {
        {Date(15, 3, 25, 1, 2, 3), "\"03/15/95\",\"01:02:03\""},
        {Date(15, 3, 30, 1, 2, 3), "\"03/15/00\",\"01:02:03\""},
        {Date(31, 12, 54), "\"12/31/24\",\"00:00:00\""},
        {Date(1, 1, 130), "\"01/01/00\",\"00:00:00\""},
        {Date(0, 0, 0), "\"00/00/70\",\"00:00:00\""},
        {Date(40, 13, 1, 99, 99, 99), "\"13/40/71\",\"99:99:99\""},
    };
    for (const Case& c : cases) {
        CsvRow row;
        row.created = c.date;
        const std::string written = Written([&](Engine& e) { WriteCsvRow(e, row); });
        // Eleven empty fields precede the date, each three characters long with its two quotes and
        // comma, so the date starts at offset 33.
        EXPECT_EQ(written.substr(11 * 3, c.text.size()), c.text) << c.text;
    }
}

// The start writes separator, blank line, file and type; the end writes a blank line and the
// separator. Blank lines carry no margin.
TEST(TextBlock, StartAndEndLines) {
    EXPECT_EQ(Written(
                  [](Engine& e) {
                      WriteTextBlockStart(e, OPT_ANSI, "/cim/x.nws", FILE_TYPE_NEWS_STORY);
                      WriteTextBlockEnd(e, OPT_ANSI);
                  },
                  1, 65),
              Dos(" ================================================================\n"
                  "\n"
                  " File       : '/cim/x.nws'\n"
                  " Type       : News story file\n"
                  "\n"
                  " ================================================================\n"));
    // In the viewer the separators vanish but both blank lines stay.
    EXPECT_EQ(Written([](Engine& e) {
                  WriteTextBlockStart(e, OPT_VIEWER, "a", FILE_TYPE_EMAIL);
                  WriteTextBlockEnd(e, OPT_VIEWER);
              }),
              Dos("\nFile       : 'a'\nType       : E-Mail message file\n\n"));
}

// The line form adds " file" to the column name, except for e-mail, where it adds " message file".
// OPT_VIEWER keeps the separator out of the expected text.
TEST(TypeNames, ColumnAndLineWords) {
    struct Case {
        uint8_t type;
        const char* column;
        const char* line;
    };
    const Case cases[] = {
        {FILE_TYPE_EMAIL, "E-Mail", "E-Mail message file"},
        {FILE_TYPE_FORUM_MESSAGE, "Forum message", "Forum message file"},
        {FILE_TYPE_FORUM_THREAD, "Forum thread", "Forum thread file"},
        {FILE_TYPE_DISPLAY_ARTICLE, "Display article", "Display article file"},
        {FILE_TYPE_NEWS_STORY, "News story", "News story file"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(TypeName(c.type), c.column);
        EXPECT_EQ(Written([&](Engine& e) { WriteTextBlockStart(e, OPT_VIEWER, "p", c.type); }),
                  Dos(std::string("\nFile       : 'p'\nType       : ") + c.line + "\n"));
    }
}

// The names must stay in the order in which WriteCsvRow writes its fields. The constant ends in a
// plain '\n', as it has not passed through the output stream here.
TEST(CsvHeading, FourteenColumnNames) {
    EXPECT_STREQ(kCsvHeading,
                 "\"File\",\"Type\",\"Forum\",\"Section\",\"Message ID\",\"Parent ID\",\"Subject\",\"To\",\"To ID\","
                 "\"From\",\"From ID\",\"Creation Date\",\"Creation Time\",\"Message Body\"\n");
}

}  // namespace
}  // namespace dravlin::engine
