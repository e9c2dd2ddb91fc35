/*
 * Checks how the engine turns a saved forum message file into text or into a database row. A test
 * starts from a default ForumMessageFields, changes the fields it is about, and hands it to
 * ConvertFixture, which writes the file and converts it under a set of OPT_ flags. The status code
 * and the output are then compared with text written out here, where {path} stands for the source
 * path and \n for a DOS line end. Damaged header records must leave no destination at all, while
 * an unreadable body still leaves the header in text output but no database row.
 */
#include <gtest/gtest.h>

#include "engine/driver.h"
#include "engine/line_writers.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"
#include "tools/fixtures/forum_message_fixture.h"

namespace dravlin::test {
namespace {

// Short header and wrapped body in the ANSI character set. Without OPT_ANSI the same output comes
// in the OEM set, as OemConversionOfEveryText expects.
constexpr uint16_t kText = OPT_HEADER | OPT_MESSAGE | OPT_WRAP | OPT_ANSI;
// With OPT_HEADER and OPT_MAXHEADER both set, the maximum header takes the place of the short one:
// the texts expected for these flags hold the three "info" blocks and no separate "To" and "From"
// lines.
constexpr uint16_t kMaximum = OPT_HEADER | OPT_MAXHEADER | OPT_MESSAGE | OPT_WRAP | OPT_ANSI;
// OPT_WRAP is not set, yet the expected row has the lines of the body joined by spaces, so the
// joining in a row does not depend on that flag.
constexpr uint16_t kDatabase = OPT_DATABASE | OPT_MESSAGE | OPT_ANSI;

// The file lines and the short header of the default message, which has a forum name.
const std::string kShortHeader =
    "===============================================================================\n"
    "\n"
    "File       : '{path}'\n"
    "Type       : Forum message file\n"
    "\n"
    "Forum      : Photography Forum\n"
    "Section    : Equipment\n"
    "Subject    : Lens for night skies?\n"
    "\n"
    "To         : All                         \n"
    "From       : Tomas Lindgren              72133,401\n"
    "Created    : 03-Oct-1995 , 21:14:05\n"
    "This copy  : 04-Oct-1995 , 08:02:40\n";

// The file stays in the directory after the call, so a test can convert the same message again
// with other flags through ConvertOne. A second call with the same directory writes F.MSG anew, so
// the cases of a loop each make a TempDir of their own.
ConversionResult ConvertFixture(const TempDir& dir, const ForumMessageFields& fields, uint16_t flags,
                                int16_t margin = 0) {
    ForumMessageFile(fields).WriteTo(dir.File("F.MSG"));
    return ConvertOne(dir.File("F.MSG"), flags, margin);
}

// Without a forum name the "Forum" line gives way to a "Service" line in the same place, and the
// rest of the short header does not change. An empty "Forum" line would be wrong.
TEST(ForumMessage, ShortHeaderNamesTheForumOrElseTheService) {
    const struct Case {
        bool withForumName;
        std::string expected;
    } cases[] = {
        {true, kShortHeader +
                   std::string("\n"
                               "-------------------------------------------------------------------------------\n"
                               "\n"
                               "Which lens would you take for the Milky Way? \n"
                               "\n"
                               "===============================================================================\n")},
        {false,
         "===============================================================================\n"
         "\n"
         "File       : '{path}'\n"
         "Type       : Forum message file\n"
         "\n"
         "Service    : PHOTOFORUM\n"
         "Section    : Equipment\n"
         "Subject    : Lens for night skies?\n"
         "\n"
         "To         : All                         \n"
         "From       : Tomas Lindgren              72133,401\n"
         "Created    : 03-Oct-1995 , 21:14:05\n"
         "This copy  : 04-Oct-1995 , 08:02:40\n"
         "\n"
         "-------------------------------------------------------------------------------\n"
         "\n"
         "Which lens would you take for the Milky Way? \n"
         "\n"
         "===============================================================================\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withForumName);
        TempDir dir;
        ForumMessageFields fields;
        // Both come from the message's own header, not from the cabinet's copy of them.
        fields.header.subject = "(saved copy)";
        fields.header.serviceName = "SAVED";
        if (!c.withForumName) fields.forumName.reset();
        // The line end inside the body becomes a space, and so does the one at its end, before the
        // output adds its own: "take\r\nfor" is expected as "take for" and "Way?\r\n" as "Way? ".
        // The trailing space in the expected text is therefore part of the result and must stay.
        fields.body = "Which lens would you take\r\nfor the Milky Way?\r\n";

        const ConversionResult run = ConvertFixture(dir, fields, kText);
        // ASSERT and not EXPECT, because the next line reads reports[0]. With an empty list that
        // would be undefined behaviour, while ASSERT leaves the test first.
        ASSERT_EQ(run.reports.size(), 1u);
        // The reported name is padded with spaces to 12 characters, the length of a full 8.3 name:
        // F.MSG has 5, so 7 spaces follow.
        EXPECT_EQ(run.reports[0], (StatusReport{STATUS_OK, "F.MSG       "}));
        // Both dates of the short header are those of the common header, 21:14:05 and 08:02:40.
        // The common message header holds 21:13:58 and 08:02:31, as the maximum header below
        // shows, so taking the dates from the wrong record would fail here.
        EXPECT_EQ(run.output, DosWithPath(c.expected, dir.File("F.MSG")));
    }
}

// A margin of 3 puts three spaces before the lines that have text and leaves blank lines empty.
// The separators keep their full length, so the margin comes on top of the line length and is not
// taken out of it.
TEST(ForumMessage, MaximumHeaderWithOptionalFieldsAndSurplusBytes) {
    TempDir dir;
    ForumMessageFields fields;
    // Fields of later versions that this reader does not know: skipped, so the next record
    // and the body are read from their true starts.
    fields.messageHeaderSurplus = "\x01\x02\x03";
    // The length must be given: built from the literal alone, the string would end at its first
    // zero byte and be empty, and no surplus would be written.
    fields.forumHeaderSurplus = std::string("\x00\x00\x00\x00\x07", 5);

    const ConversionResult run = ConvertFixture(dir, fields, kMaximum, 3);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].code, STATUS_OK);
    EXPECT_EQ(run.output,
              DosWithPath("   ===============================================================================\n"
                          "\n"
                          "   File       : '{path}'\n"
                          "   Type       : Forum message file\n"
                          "\n"
                          "   Common Header info:\n"
                          "   File Header        = VIS000\n"
                          "   Creation Date      = 03-Oct-1995 , 21:14:05\n"
                          "   Receipt  Date      = 04-Oct-1995 , 08:02:40\n"
                          "   Presentation Size  = 0\n"
                          "   'Not read'Bit      = 0\n"
                          "   Subject            = Lens for night skies?\n"
                          "   Creator Name       = Ingrid Berg\n"
                          "   Creator Address    = 76543,210\n"
                          "   Service Name       = PHOTOFORUM\n"
                          "\n"
                          "   Common Message Header info:\n"
                          "   Creation Date      = 03-Oct-1995 , 21:13:58\n"
                          "   Receipt  Date      = 04-Oct-1995 , 08:02:31\n"
                          "   Subject            = Lens for night skies?\n"
                          "   Author Name        = Tomas Lindgren\n"
                          "   Author Address     = 72133,401\n"
                          "   Recipient Name     = All\n"
                          "   Recipient Address  = \n"
                          "   Options            = 0000A01C\n"
                          "   Flags              = 00C1\n"
                          "\n"
                          "   Forum Message Header info:\n"
                          "   This Message ID    = 0001E240 = 123456\n"
                          "   Parent ID          = 0001E208 = 123400\n"
                          "   Next Sibling ID    = 00000000 = 0\n"
                          "   First Child ID     = 0001E24E = 123470\n"
                          "   Number of Replies  = 2\n"
                          "   Section Name       = Equipment, ID = 7\n"
                          "   Service Name       = PHOTOFORUM\n"
                          "   Forum Name         = Photography Forum\n"
                          "   Flags              = A4\n"
                          "   Thread ID          = 0001E208 = 123400\n"
                          "   Message Size       = 46\n"
                          "\n"
                          "   -------------------------------------------------------------------------------\n"
                          "\n"
                          "   Which lens would you take for the Milky Way? \n"
                          "\n"
                          "   ===============================================================================\n",
                          dir.File("F.MSG")));
}

// Fields that the file does not hold lose their line instead of printing as empty. "Flags" is gone
// from the common message header and "Forum Name" from the forum message header, while "Flags =
// A4" stays, since that is a different field of the last record.
TEST(ForumMessage, MaximumHeaderOfAnOlderFileWithoutFlagsOrForumName) {
    TempDir dir;
    ForumMessageFields fields;
    fields.messageFlags.reset();
    fields.forumName.reset();
    // The largest 32-bit ID has to print as unsigned: FFFFFFFF = 4294967295. A signed conversion
    // would print -1.
    fields.messageId = 0xFFFFFFFF;

    // Taking out OPT_MESSAGE removes the body together with the dashed separator above it.
    // "Message Size" is still listed, because it belongs to the header.
    const ConversionResult run = ConvertFixture(dir, fields, kMaximum & ~OPT_MESSAGE);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].code, STATUS_OK);
    EXPECT_EQ(run.output,
              DosWithPath("===============================================================================\n"
                          "\n"
                          "File       : '{path}'\n"
                          "Type       : Forum message file\n"
                          "\n"
                          "Common Header info:\n"
                          "File Header        = VIS000\n"
                          "Creation Date      = 03-Oct-1995 , 21:14:05\n"
                          "Receipt  Date      = 04-Oct-1995 , 08:02:40\n"
                          "Presentation Size  = 0\n"
                          "'Not read'Bit      = 0\n"
                          "Subject            = Lens for night skies?\n"
                          "Creator Name       = Ingrid Berg\n"
                          "Creator Address    = 76543,210\n"
                          "Service Name       = PHOTOFORUM\n"
                          "\n"
                          "Common Message Header info:\n"
                          "Creation Date      = 03-Oct-1995 , 21:13:58\n"
                          "Receipt  Date      = 04-Oct-1995 , 08:02:31\n"
                          "Subject            = Lens for night skies?\n"
                          "Author Name        = Tomas Lindgren\n"
                          "Author Address     = 72133,401\n"
                          "Recipient Name     = All\n"
                          "Recipient Address  = \n"
                          "Options            = 0000A01C\n"
                          "\n"
                          "Forum Message Header info:\n"
                          "This Message ID    = FFFFFFFF = 4294967295\n"
                          "Parent ID          = 0001E208 = 123400\n"
                          "Next Sibling ID    = 00000000 = 0\n"
                          "First Child ID     = 0001E24E = 123470\n"
                          "Number of Replies  = 2\n"
                          "Section Name       = Equipment, ID = 7\n"
                          "Service Name       = PHOTOFORUM\n"
                          "Flags              = A4\n"
                          "Thread ID          = 0001E208 = 123400\n"
                          "Message Size       = 46\n"
                          "\n"
                          "===============================================================================\n",
                          dir.File("F.MSG")));
}

// The ID and parent ID columns stay empty although the message has both numbers, and the "To ID"
// column is empty because the default recipient has no address. The forum column falls back to the
// service name just as the short header does.
TEST(ForumMessage, DatabaseRowWithoutIdsAndWithTheForumLabel) {
    struct Case {
        bool withForumName;
        std::string forum;
        std::string surplus;  // bytes after the forum name: never part of the body
    };
    for (const Case& c : {Case{true, "Photography Forum", "xyz"}, Case{false, "PHOTOFORUM", ""}}) {
        SCOPED_TRACE(c.forum);
        TempDir dir;
        ForumMessageFields fields;
        if (!c.withForumName) fields.forumName.reset();
        fields.forumHeaderSurplus = c.surplus;
        // Quotes inside a field are doubled, so "fast" becomes ""fast"" and does not end the field
        // early. The comma after "lens" needs nothing more than the quotes around the whole field.
        fields.body = "A \"fast\" lens,\r\nf/2.8 or better.\r\n";

        const ConversionResult run = ConvertFixture(dir, fields, kDatabase);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(run.reports[0].code, STATUS_OK);
        EXPECT_EQ(run.output, Dos(std::string(engine::kCsvHeading) + "\"" + dir.File("F.MSG") +
                                  "\",\"Forum message\",\"" + c.forum +
                                  "\",\"Equipment\",\"\",\"\",\"Lens for night skies?\",\"All\",\"\","
                                  "\"Tomas Lindgren\",\"72133,401\",\"10/03/95\",\"21:14:05\","
                                  "\"A \"\"fast\"\" lens, f/2.8 or better. \"\n"));
    }
}

// The counts 0 and 2 lie on either side of the accepted 1. Both are treated as a header error in
// all three kinds of output, so a message with two recipients is refused and not shown with the
// first one alone.
TEST(ForumMessage, RecipientCountOtherThanOneWritesNothing) {
    for (const uint8_t count : {0, 2}) {
        for (const uint16_t flags : {kText, kMaximum, kDatabase}) {
            // The count is turned into an int because a uint8_t is streamed as a character, and 0
            // and 2 would then show up as control characters in the trace.
            SCOPED_TRACE(testing::Message() << "count " << int{count} << " flags " << flags);
            TempDir dir;
            ForumMessageFields fields;
            fields.recipientCount = count;
            const ConversionResult run = ConvertFixture(dir, fields, flags);
            ASSERT_EQ(run.reports.size(), 1u);
            EXPECT_EQ(run.reports[0].code, STATUS_HEADER_ERROR);
            // The heading alone is no output.
            EXPECT_FALSE(run.destinationExists);
        }
    }
}

TEST(ForumMessage, ShortReadInAnyRecordWritesNothing) {
    ForumMessageFields fields;
    const CimWriter whole = ForumMessageFile(fields);
    // Taken from the writer and not fixed as a number, so the cut still falls ten bytes into the
    // second record when the default texts of the header change in length.
    const size_t commonHeader = CimWriter().CommonHeader(fields.header).Size();
    // The body is the last part of the file, so the total size less the body gives the offset
    // where the body starts. Three bytes before it is still inside the forum name.
    const size_t records = whole.Size() - fields.body.size();
    // Inside the common header, inside the common message header, and inside the forum name
    // at the end of the forum message header.
    for (const size_t length : {size_t{20}, commonHeader + 10, records - 3}) {
        SCOPED_TRACE(length);
        TempDir dir;
        // Each length cuts a fresh copy. Cutting the shared writer to 20 bytes first would leave
        // nothing for the two longer cases to cut.
        CimWriter(whole).Truncate(length).WriteTo(dir.File("F.MSG"));
        const ConversionResult run = ConvertOne(dir.File("F.MSG"), kText);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(run.reports[0].code, STATUS_HEADER_ERROR);
        EXPECT_FALSE(run.destinationExists);
    }
}

// By the time the body fails, the text header is already out, so the output keeps it and is closed
// with the final separator. The dashed separator that introduces a body is missing, as there is
// none to introduce. A database row cannot be complete without its body, so nothing is written
// there.
TEST(ForumMessage, UnreadableBodyEndsTheTextAfterTheHeaderAndWritesNoRow) {
    struct Case {
        const char* what;
        uint32_t messageSize;
        std::string body;
    };
    // The stored size is set apart from the bytes that follow: 0 with four bytes present, 0xFFE0 =
    // 65504 with four bytes present, and 10 with none.
    for (const Case& c : {Case{"empty", 0, "text"}, Case{"too long", 0xFFE0, "text"}, Case{"missing", 10, ""}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ForumMessageFields fields;
        fields.messageSize = c.messageSize;
        fields.body = c.body;

        const ConversionResult text = ConvertFixture(dir, fields, kText);
        ASSERT_EQ(text.reports.size(), 1u);
        EXPECT_EQ(text.reports[0].code, STATUS_BODY_ERROR);
        EXPECT_EQ(text.output,
                  DosWithPath(kShortHeader +
                                  "\n"
                                  "===============================================================================\n",
                              dir.File("F.MSG")));

        // Converts the F.MSG that the text run above left in the directory, so both kinds of
        // output are checked on the same bytes.
        const ConversionResult database = ConvertOne(dir.File("F.MSG"), kDatabase);
        ASSERT_EQ(database.reports.size(), 1u);
        EXPECT_EQ(database.reports[0].code, STATUS_BODY_ERROR);
        EXPECT_FALSE(database.destinationExists);
    }
}

// A size of 0 gives STATUS_BODY_ERROR when the body is wanted, as the test above shows. STATUS_OK
// here therefore proves that a single message's body is left alone when OPT_MESSAGE is not set.
TEST(ForumMessage, WithoutHeaderAndMessageOnlyTheFrameIsWritten) {
    TempDir dir;
    ForumMessageFields fields;
    fields.messageSize = 0;  // the body is not read, so it cannot fail
    const ConversionResult run = ConvertFixture(dir, fields, OPT_ANSI);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].code, STATUS_OK);
    EXPECT_EQ(run.output,
              DosWithPath("===============================================================================\n"
                          "\n"
                          "File       : '{path}'\n"
                          "Type       : Forum message file\n"
                          "\n"
                          "===============================================================================\n",
                          dir.File("F.MSG")));
}

TEST(ForumMessage, OemConversionOfEveryText) {
    TempDir dir;
    ForumMessageFields fields;
    // A hex escape in a literal takes in every hex digit that follows it, so a new text with a
    // digit or a letter from a to f right after an escape must be split into two literals. In the
    // texts used here the next character is never one of these.
    fields.forumName = "Caf\xE9 Forum";
    fields.sectionName = "G\xE9n\xE9ral";
    fields.subject = "Cr\xE8me br\xFBl\xE9";
    fields.recipientName = "Ren\xE9";
    // 0xA7 becomes 0x15 in the OEM set, a code below the space character, which still has to reach
    // the output as text.
    fields.recipientAddress = "\xA7-1";
    fields.authorName = "J\xF6rg M\xFCller";
    // 0x80 is the euro sign in Windows-1252. The OEM set has no such character, so an underscore
    // is expected for it, while 0xEA and 0xE0 have the counterparts 0x88 and 0x85.
    fields.body = "Pr\xEAt \xE0 5 \x80\r\n";

    const ConversionResult run = ConvertFixture(dir, fields, OPT_HEADER | OPT_MESSAGE);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].code, STATUS_OK);
    EXPECT_EQ(run.output, DosWithPath("\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\n"
                                      "\n"
                                      "File       : '{path}'\n"
                                      "Type       : Forum message file\n"
                                      "\n"
                                      "Forum      : Caf\x82 Forum\n"
                                      "Section    : G\x82n\x82ral\n"
                                      "Subject    : Cr\x8Ame br\x96l\x82\n"
                                      "\n"
                                      "To         : Ren\x82                        \x15-1\n"
                                      "From       : J\x94rg M\x81ller                 72133,401\n"
                                      "Created    : 03-Oct-1995 , 21:14:05\n"
                                      "This copy  : 04-Oct-1995 , 08:02:40\n"
                                      "\n"
                                      "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                                      "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                                      "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                                      "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\n"
                                      "\n"
                                      "Pr\x88t \x85 5 _ \n"
                                      "\n"
                                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\n",
                                      dir.File("F.MSG")));
}

// The one open serves the type test and the conversion: a file that cannot be opened is not found.
TEST(ForumMessage, UnopenableFileIsNotFound) {
    // Calls ConvertFile directly, so the status is its return value and not an entry in a list of
    // reports. The engine has to be initialised first, and ASSERT ends the test if that fails.
    TempDir dir;
    engine::Engine engine;
    ASSERT_EQ(engine::InitEngine(engine), ENGINE_OK);
    EXPECT_EQ(engine::ConvertFile(engine, dir.File("MISSING.MSG"), kText), STATUS_NOT_FOUND);
}

}  // namespace
}  // namespace dravlin::test
