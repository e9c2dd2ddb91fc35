/*
 * Builds e-mail files with EMailFixture, converts them with ConvertOne and checks the reported
 * status and the produced output, both as a text block and as quoted database rows. Lunch() gives
 * a message with its optional parts filled in, and Single() cuts that down to one recipient. A
 * test changes the fields it needs, writes the file into its own TempDir, converts it and
 * compares. Expected text is written with plain newlines and goes through Dos or DosWithPath
 * before the comparison. The tests share only constants and builders, so they do not depend on
 * their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_run.h"
#include "tools/fixtures/email_fixture.h"

namespace dravlin::test {
namespace {

// Leaving OPT_ANSI out of one of these sets gives OEM output: accented letters change their byte
// values, and the rules are drawn with 0xCD and 0xC4 instead of '=' and '-'.
constexpr uint16_t kText = OPT_HEADER | OPT_MESSAGE | OPT_ANSI;
constexpr uint16_t kMaxHeader = OPT_HEADER | OPT_MAXHEADER | OPT_MESSAGE | OPT_ANSI;
// Database export needs neither OPT_HEADER nor OPT_MESSAGE to fill the recipient and body columns.
// DatabaseRowsForEveryRecipientInListOrder adds both, and wrapping too, and still expects plain
// rows.
constexpr uint16_t kDatabase = OPT_DATABASE | OPT_ANSI;

// The fourteen column names, expected once before the first row. Row() must keep the same number
// and order of fields, since the tests compare heading and rows as one string.
const char kHeading[] =
    "\"File\",\"Type\",\"Forum\",\"Section\",\"Message ID\",\"Parent ID\",\"Subject\",\"To\",\"To ID\",\"From\","
    "\"From ID\",\"Creation Date\",\"Creation Time\",\"Message Body\"\n";

// The layout at line length 80 without a margin, written out: the separator that opens and closes
// a file's text block, the rule that opens a body section, and the lines that open an e-mail.
const std::string kSeparator = "===============================================================================\n";
// The leading newline makes an empty line above the rule, because the text before it has already
// ended its own line. A text that itself ends in CR LF therefore leaves two empty lines:
// "First\r\n" gives "First\n\n", and the rule adds the second.
const std::string kBodyRule = "\n-------------------------------------------------------------------------------\n\n";

// Has no empty line at its end. What follows must bring its own: kBodyRule starts with one, the
// short header is written with one, and a file without body sections gets the one before the
// closing separator.
std::string FileLines(const std::string& path) {
    return kSeparator + "\nFile       : '" + path + "'\nType       : E-Mail message file\n";
}

// Sets no size. The header listing then shows the byte count of the text, CR LF pairs included:
// "Line one\r\nLine two\r\n" is listed as 20. Tests that need a stated size different from the
// real one assign item.size afterwards.
EMailItem TextItem(const std::string& text, uint8_t type = 0) {
    EMailItem item;
    item.itemType = type;
    item.text = text;
    return item;
}

// Carries a path but no text, so it adds no bytes to the body part of the file. That lets a test
// use many of these items without caring where the next text starts.
EMailItem FileItem(uint8_t type, const std::string& pathName) {
    EMailItem item;
    item.itemType = type;
    item.pathName = pathName;
    return item;
}

// Each person gets a distinct name and address from the index, such as "Person 3" and "73". The
// options field is left at its default. A count of 0 gives an empty list.
std::vector<EMailRecipient> People(size_t count) {
    std::vector<EMailRecipient> people;
    for (size_t i = 0; i < count; ++i) people.push_back({"Person " + std::to_string(i), "7" + std::to_string(i)});
    return people;
}

// An e-mail with recipients in all six lists and one text message.
EMailFixture Lunch() {
    EMailFixture mail;
    // The common header and the message header hold different dates and subjects, so the output
    // shows which one was used. The short header takes the subject from here but the date from
    // mail.created, 08-Jun and not 09-Jun.
    mail.common.created = Date(1995, 6, 9, 8, 30, 5);
    mail.common.received = Date(1995, 6, 9, 9, 0, 0);
    // One value printed as two: the top bit becomes the 'Not read'Bit line with 1, and the
    // remaining 0x123 becomes a presentation size of 291.
    mail.common.presentation = 0x80000123u;
    mail.common.subject = "Lunch on Friday";
    mail.common.creatorName = "Ann Smith";
    mail.common.creatorAddress = "70000,101";
    mail.common.serviceName = "CompuServe Mail";
    mail.created = Date(1995, 6, 8, 17, 45, 0);
    // A month of 0 marks the whole date as undefined, whatever the other date fields hold. The
    // maximum header prints "(undefined)" for it.
    mail.received.month = 0;
    mail.subject = "Lunch on Friday (draft)";
    mail.authorName = "Ann Smith";
    mail.authorAddress = "70000,101";
    mail.primary = {{"Bob Jones", "70000,102", 1}, {"Carol King", "INTERNET:carol@example.com", 0}};
    mail.flags = 0x0A0B;
    // An optional list, so an empty one and an absent one are different files. Its members are
    // listed straight after those of primary and counted with them: 2 + 1 gives "Primary
    // Recipients = 3".
    mail.furtherPrimary = std::vector<EMailRecipient>{{"Dan Brown", "70000,104", 0x12345678}};
    mail.emailType = 2;
    mail.copy = {{"Eve Adams", "70000,105", 0}};
    mail.blindCopy = {{"Fay Wray", "70000,106", 0xFFFFFFFFu}};
    mail.messageId = "MSG-0042";
    mail.options = 0x00C0FFEE;
    mail.sendOptions = 0x05;
    mail.release = Date(1995, 6, 9, 12, 0, 0);
    mail.expiration = Date(1995, 7, 9, 12, 0, 0);
    mail.inReplyTo = "MSG-0041";
    // The only item, and its 42 bytes of text are the last bytes of the file.
    // HeadersCutShortFailAndWriteNothing relies on that to find where the headers end, so a second
    // item or a trailer here would break its arithmetic.
    mail.items = {TextItem("Shall we meet at noon?\r\nThe usual place.\r\n")};
    // Printed together with sendOptions as one number, this byte being the high one: 0x80 and 0x05
    // give "Send Options = 8005". The mail in MaximumHeaderWithoutOptionalFieldsInOemWrapped
    // leaves this field alone and gets two digits, "05".
    mail.sendOptions2 = 0x80;
    mail.withFurtherCopies = true;
    // The further copy list is merged into the copy recipients, and the further blind list into
    // the blind ones, each after its first list. Readers of the output cannot tell the two lists
    // apart, only their order.
    mail.furtherCopy = {{"Gus Grey", "70000,107", 2}};
    mail.furtherBlindCopy = {{"Hal Hope", "70000,108", 0}};
    return mail;
}

// Lunch() with Bob Jones as its only recipient.
EMailFixture Single() {
    EMailFixture mail = Lunch();
    mail.primary.resize(1);
    // Emptied, not reset: the list stays present in the file with no entries.
    // FlagsWithoutFurtherPrimaryRecipients covers the file in which it is absent.
    mail.furtherPrimary = std::vector<EMailRecipient>{};
    mail.copy.clear();
    mail.blindCopy.clear();
    mail.furtherCopy.clear();
    mail.furtherBlindCopy.clear();
    return mail;
}

// Pins the complete short-header layout, so a change of spacing, label width or recipient order
// shows up here first. Recipient options, flags and the item table do not appear in it.
TEST(EMail, ShortHeaderListsEveryRecipientAndTheBodyWrapped) {
    TempDir dir;
    const std::string path = dir.File("LUNCH.PLX");
    Lunch().WriteTo(path);

    // The last two arguments are the margin and the line length. The margin of 2 goes in front of
    // each line that has text, while empty lines stay empty.
    const ConversionResult run = ConvertOne(path, kText | OPT_WRAP, 2, 72);
    ASSERT_EQ(run.reports.size(), 1u);
    // The reported file name is padded with blanks to 12 characters, so the 9 characters of
    // LUNCH.PLX are followed by 3 blanks.
    EXPECT_EQ(run.reports[0], (StatusReport{0, "LUNCH.PLX   "}));
    EXPECT_EQ(run.output, DosWithPath("  =======================================================================\n"
                                      "\n"
                                      "  File       : '{path}'\n"
                                      "  Type       : E-Mail message file\n"
                                      "\n"
                                      "  Subject    : Lunch on Friday\n"
                                      "\n"
                                      "  To         : Bob Jones                   70000,102\n"
                                      "  To         : Carol King                  INTERNET:carol@example.com\n"
                                      "  To         : Dan Brown                   70000,104\n"
                                      "  Copy to    : Eve Adams                   70000,105\n"
                                      "  Copy to    : Gus Grey                    70000,107\n"
                                      "  Blind Copy : Fay Wray                    70000,106\n"
                                      "  Blind Copy : Hal Hope                    70000,108\n"
                                      "  From       : Ann Smith                   70000,101\n"
                                      "  Created    : 08-Jun-1995 , 17:45:00\n"
                                      "\n"
                                      "  -----------------------------------------------------------------------\n"
                                      "\n"
                                      "  Shall we meet at noon?\n"
                                      "  The usual place.\n"
                                      "\n"
                                      "\n"
                                      "  =======================================================================\n",
                                      path));
}

// Covers the item table and the body sections together: two texts of different types, then one
// file item for each of six type values. The two kinds of text differ in how line ends are
// treated, and the files contribute one line each.
TEST(EMail, MaximumHeaderWithEveryOptionalFieldAndEveryItemType) {
    TempDir dir;
    const std::string path = dir.File("ALL.PLX");
    EMailFixture mail = Lunch();
    EMailItem note = TextItem("Line one\r\nLine two\r\n");
    note.subject = "Note";
    // Of type 5, where each CR LF becomes a blank instead of a line end. The two source lines come
    // out as one, and the CR LF at the end leaves the blank after "goes on.". The listed size of
    // 103 still counts the stored bytes: 87 + 2 + 12 + 2.
    EMailItem object = TextItem(
        "This text object is one long paragraph that runs well past the eighty columns of a line\r\nand goes on.\r\n",
        5);
    object.itemId = 2;
    const struct {
        uint8_t type;
        const char* fileName;
        const char* pathName;
    } files[] = {{2, "MAP.GIF", "C:\\CIM\\MAP.GIF"},       {3, "DATA.BIN", "C:\\CIM\\DATA.BIN"},
                 {4, "README.TXT", "C:\\CIM\\README.TXT"}, {6, "PHOTO.JPG", "C:\\CIM\\PHOTO.JPG"},
                 {255, "MACFILE", "Mac:Files:Picture"},    {9, "ODD", "C:\\ODD"}};
    mail.items = {note, object};
    for (const auto& f : files) {
        EMailItem item = FileItem(f.type, f.pathName);
        // Two texts are already in the list when the loop starts, so the first file gets 2 + 1 = 3
        // and the last one gets 8. The cast is needed because size() is wider than the field.
        item.itemId = static_cast<uint8_t>(mail.items.size() + 1);
        item.fileName = f.fileName;
        // Gives each file its own size, such as 4096 * 3 = 12288 for the first. These bytes are
        // not in the file, and the conversion must still succeed, which shows that the size of a
        // file item is listed but not read from the body.
        item.size = 4096u * item.itemId;
        // Set for one item only, so the expected listing shows 77 there and 0 for the others.
        if (f.type == 255) item.directoryId = 77;
        mail.items.push_back(item);
    }
    mail.WriteTo(path);

    // Without wrapping the margin and the line length given are not used.
    const ConversionResult run = ConvertOne(path, kMaxHeader, 5, 100);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].code, STATUS_OK);
    // Type 255 has a name in the item table but no body text of its own, so its section says that
    // the type is unknown. Type 9 is unknown in both places.
    EXPECT_EQ(
        run.output,
        DosWithPath(
            "===============================================================================\n"
            "\n"
            "File       : '{path}'\n"
            "Type       : E-Mail message file\n"
            "\n"
            "Common Header info:\n"
            "File Header        = VIS000\n"
            "Creation Date      = 09-Jun-1995 , 08:30:05\n"
            "Receipt  Date      = 09-Jun-1995 , 09:00:00\n"
            "Presentation Size  = 291\n"
            "'Not read'Bit      = 1\n"
            "Subject            = Lunch on Friday\n"
            "Creator Name       = Ann Smith\n"
            "Creator Address    = 70000,101\n"
            "Service Name       = CompuServe Mail\n"
            "\n"
            "Message Header info:\n"
            "Creation Date      = 08-Jun-1995 , 17:45:00\n"
            "Receipt  Date      = (undefined)\n"
            "Subject            = Lunch on Friday (draft)\n"
            "Author Name        = Ann Smith\n"
            "Author Address     = 70000,101\n"
            "Primary Recipients = 3 ---------------\n"
            " Recipient Name    = Bob Jones\n"
            " Recipient Address = 70000,102\n"
            " Recipient Options = 00000001\n"
            " Recipient Name    = Carol King\n"
            " Recipient Address = INTERNET:carol@example.com\n"
            " Recipient Options = 00000000\n"
            " Recipient Name    = Dan Brown\n"
            " Recipient Address = 70000,104\n"
            " Recipient Options = 12345678\n"
            "Flags              = 0A0B\n"
            "\n"
            "E-Mail Header info:\n"
            "E-Mail type        = 2, outbasket message\n"
            "Copy Recipients    = 2 ---------------\n"
            " Recipient Name    = Eve Adams\n"
            " Recipient Address = 70000,105\n"
            " Recipient Options = 00000000\n"
            " Recipient Name    = Gus Grey\n"
            " Recipient Address = 70000,107\n"
            " Recipient Options = 00000002\n"
            "Blind Copy Recip.  = 2 ---------------\n"
            " Recipient Name    = Fay Wray\n"
            " Recipient Address = 70000,106\n"
            " Recipient Options = FFFFFFFF\n"
            " Recipient Name    = Hal Hope\n"
            " Recipient Address = 70000,108\n"
            " Recipient Options = 00000000\n"
            "Message ID         = MSG-0042\n"
            "Options            = 00C0FFEE\n"
            "Send Options       = 8005\n"
            "Release Date       = 09-Jun-1995 , 12:00:00\n"
            "Expiration Date    = 09-Jul-1995 , 12:00:00\n"
            "In reply to        = MSG-0041\n"
            "Number of contents = 8\n"
            " Item ID           = 1\n"
            " Item Size         = 20\n"
            " Subject           = Note\n"
            " File Name, if file= \n"
            " Item Type         = 0, Text message\n"
            " Directory ID (MAC)= 0\n"
            " Path Name, if file= \n"
            " Item ID           = 2\n"
            " Item Size         = 103\n"
            " Subject           = \n"
            " File Name, if file= \n"
            " Item Type         = 5, Text object\n"
            " Directory ID (MAC)= 0\n"
            " Path Name, if file= \n"
            " Item ID           = 3\n"
            " Item Size         = 12288\n"
            " Subject           = \n"
            " File Name, if file= MAP.GIF\n"
            " Item Type         = 2, GIF file\n"
            " Directory ID (MAC)= 0\n"
            " Path Name, if file= C:\\CIM\\MAP.GIF\n"
            " Item ID           = 4\n"
            " Item Size         = 16384\n"
            " Subject           = \n"
            " File Name, if file= DATA.BIN\n"
            " Item Type         = 3, Binary file\n"
            " Directory ID (MAC)= 0\n"
            " Path Name, if file= C:\\CIM\\DATA.BIN\n"
            " Item ID           = 5\n"
            " Item Size         = 20480\n"
            " Subject           = \n"
            " File Name, if file= README.TXT\n"
            " Item Type         = 4, Text file\n"
            " Directory ID (MAC)= 0\n"
            " Path Name, if file= C:\\CIM\\README.TXT\n"
            " Item ID           = 6\n"
            " Item Size         = 24576\n"
            " Subject           = \n"
            " File Name, if file= PHOTO.JPG\n"
            " Item Type         = 6, JPEG file\n"
            " Directory ID (MAC)= 0\n"
            " Path Name, if file= C:\\CIM\\PHOTO.JPG\n"
            " Item ID           = 7\n"
            " Item Size         = 28672\n"
            " Subject           = \n"
            " File Name, if file= MACFILE\n"
            " Item Type         = 255, MAC binary file\n"
            " Directory ID (MAC)= 77\n"
            " Path Name, if file= Mac:Files:Picture\n"
            " Item ID           = 8\n"
            " Item Size         = 32768\n"
            " Subject           = \n"
            " File Name, if file= ODD\n"
            " Item Type         = 9, unknown\n"
            " Directory ID (MAC)= 0\n"
            " Path Name, if file= C:\\ODD\n"
            "\n"
            "-------------------------------------------------------------------------------\n"
            "\n"
            "Line one\n"
            "Line two\n"
            "\n"
            "\n"
            "-------------------------------------------------------------------------------\n"
            "\n"
            "This text object is one long paragraph that runs well past the eighty columns of a line and goes on. \n"
            "\n"
            "-------------------------------------------------------------------------------\n"
            "\n"
            "GIF file to send: C:\\CIM\\MAP.GIF\n"
            "\n"
            "-------------------------------------------------------------------------------\n"
            "\n"
            "Binary file to send: C:\\CIM\\DATA.BIN\n"
            "\n"
            "-------------------------------------------------------------------------------\n"
            "\n"
            "Text file to send: C:\\CIM\\README.TXT\n"
            "\n"
            "-------------------------------------------------------------------------------\n"
            "\n"
            "JPEG file to send: C:\\CIM\\PHOTO.JPG\n"
            "\n"
            "-------------------------------------------------------------------------------\n"
            "\n"
            "Unknown item type identifier.\n"
            "\n"
            "-------------------------------------------------------------------------------\n"
            "\n"
            "Unknown item type identifier.\n"
            "\n"
            "===============================================================================\n",
            path));
}

// Checks OEM conversion and wrapping together with a mail that lacks the optional fields: there is
// no Flags line, and the empty lists still print their count of 0. The German text is split after
// \xDF because a hexadecimal escape takes in as many hex digits as follow, and the next letter, e,
// is one. The expected string is split in the same place.
TEST(EMail, MaximumHeaderWithoutOptionalFieldsInOemWrapped) {
    TempDir dir;
    const std::string path = dir.File("KOELN.PLX");
    EMailFixture mail;
    mail.common.created = Date(1996, 2, 29, 23, 59, 59);
    mail.common.received = Date(1996, 3, 1, 0, 0, 1);
    mail.common.presentation = 40;
    // The accented letters are given in the Windows character set and expected in OEM: 0xE9
    // becomes 0x82, 0xFC becomes 0x81, 0xF6 becomes 0x94 and 0xDF becomes 0xE1.
    mail.common.subject = "Caf\xE9 au lait";
    mail.common.creatorName = "Ren\xE9 L\xE9vesque";
    mail.common.creatorAddress = "76543,210";
    mail.common.serviceName = "CIS";
    mail.created = Date(1996, 2, 29, 23, 59, 59);
    mail.received = Date(1996, 3, 1, 0, 0, 1);
    mail.subject = "Caf\xE9 au lait";
    mail.authorName = "Ren\xE9 L\xE9vesque";
    mail.authorAddress = "76543,210";
    mail.primary = {{"J\xFCrgen M\xFCller", "INTERNET:jm@example.de", 0}};
    mail.emailType = 7;
    mail.sendOptions = 0x05;
    mail.release.month = 0;
    // A month above 12 counts as undefined just as 0 does, so both ends of the range are covered
    // by these two dates.
    mail.expiration.month = 13;
    // The only text of the e-mail is read whole, whatever size its item states.
    EMailItem text = TextItem(
        "Gr\xFC\xDF"
        "e aus K\xF6ln, wo der Dom seit mehr als siebenhundert Jahren am Rhein steht und wartet.\r\n");
    // The item table repeats the stated 10, while the body shows the complete sentence. The stated
    // size would matter if there were more items.
    text.size = 10;
    mail.items = {text};
    mail.WriteTo(path);

    // Clearing OPT_ANSI selects OEM. The margin of 4 is not taken out of the length of 65: the
    // first text line holds 64 characters up to "am", and "Rhein" would bring it to 70, so it
    // moves to the next line.
    const ConversionResult run = ConvertOne(path, (kMaxHeader & ~OPT_ANSI) | OPT_WRAP, 4, 65);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].code, STATUS_OK);
    EXPECT_EQ(run.output,
              DosWithPath("    "
                          "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                          "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                          "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\n"
                          "\n"
                          "    File       : '{path}'\n"
                          "    Type       : E-Mail message file\n"
                          "\n"
                          "    Common Header info:\n"
                          "    File Header        = VIS000\n"
                          "    Creation Date      = 29-Feb-1996 , 23:59:59\n"
                          "    Receipt  Date      = 01-Mar-1996 , 00:00:01\n"
                          "    Presentation Size  = 40\n"
                          "    'Not read'Bit      = 0\n"
                          "    Subject            = Caf\x82 au lait\n"
                          "    Creator Name       = Ren\x82 L\x82vesque\n"
                          "    Creator Address    = 76543,210\n"
                          "    Service Name       = CIS\n"
                          "\n"
                          "    Message Header info:\n"
                          "    Creation Date      = 29-Feb-1996 , 23:59:59\n"
                          "    Receipt  Date      = 01-Mar-1996 , 00:00:01\n"
                          "    Subject            = Caf\x82 au lait\n"
                          "    Author Name        = Ren\x82 L\x82vesque\n"
                          "    Author Address     = 76543,210\n"
                          "    Primary Recipients = 1 ---------------\n"
                          "     Recipient Name    = J\x81rgen M\x81ller\n"
                          "     Recipient Address = INTERNET:jm@example.de\n"
                          "     Recipient Options = 00000000\n"
                          "\n"
                          "    E-Mail Header info:\n"
                          "    E-Mail type        = 7, unknown\n"
                          "    Copy Recipients    = 0 ---------------\n"
                          "    Blind Copy Recip.  = 0 ---------------\n"
                          "    Message ID         = \n"
                          "    Options            = 00000000\n"
                          "    Send Options       = 05\n"
                          "    Release Date       = (undefined)\n"
                          "    Expiration Date    = (undefined)\n"
                          "    In reply to        = \n"
                          "    Number of contents = 1\n"
                          "     Item ID           = 1\n"
                          "     Item Size         = 10\n"
                          "     Subject           = \n"
                          "     File Name, if file= \n"
                          "     Item Type         = 0, Text message\n"
                          "     Directory ID (MAC)= 0\n"
                          "     Path Name, if file= \n"
                          "\n"
                          "    "
                          "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                          "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                          "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\n"
                          "\n"
                          "    Gr\x81\xE1"
                          "e aus K\x94ln, wo der Dom seit mehr als siebenhundert Jahren am\n"
                          "    Rhein steht und wartet.\n"
                          "\n"
                          "\n"
                          "    "
                          "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                          "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                          "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\n",
                          path));
}

// Trailing bytes that the reader does not know are skipped in both records.
TEST(EMail, RecordsLongerThanTheKnownFieldsAreSkipped) {
    TempDir dir;
    const std::string path = dir.File("LONG.PLX");
    // The same path is used for the plain and the longer file. The path is part of the output, so
    // two different names would make the comparisons below fail.
    Lunch().WriteTo(path);
    const ConversionResult plain = ConvertOne(path, kMaxHeader);
    const ConversionResult plainRows = ConvertOne(path, kDatabase);

    EMailFixture longer = Lunch();
    // The two tails have different lengths and contents, so skipping must go by the size of each
    // record. If too few bytes were skipped in the first, the second would be read from the wrong
    // place, and after the second the body would be.
    longer.messageHeaderTail = std::string(20, '\x7F');
    longer.emailHeaderTail = "unknown";
    longer.WriteTo(path);
    const ConversionResult run = ConvertOne(path, kMaxHeader);
    EXPECT_EQ(run.reports[0].code, STATUS_OK);
    EXPECT_EQ(run.output, plain.output);
    // Equal outputs alone would also pass if both runs had lost the body, so the text itself is
    // looked for too.
    EXPECT_NE(run.output.find("Shall we meet at noon?"), std::string::npos);
    EXPECT_EQ(ConvertOne(path, kDatabase).output, plainRows.output);
}

// A message header that ends with the flags word: the Flags line, and only the first list.
TEST(EMail, FlagsWithoutFurtherPrimaryRecipients) {
    TempDir dir;
    const std::string path = dir.File("FLAGS.PLX");
    EMailFixture mail = Lunch();
    // Removes the list from the file instead of leaving it empty. The flags word remains as the
    // last known field of the record.
    mail.furtherPrimary.reset();
    mail.WriteTo(path);
    const std::string output = ConvertOne(path, kMaxHeader).output;
    EXPECT_NE(output.find(Dos("Primary Recipients = 2 ---------------\n")), std::string::npos);
    // The 00000000 is the options value of the second and last primary recipient. Matching from
    // there to the next heading proves that nothing is printed between the list, the flags and the
    // e-mail header.
    EXPECT_NE(output.find(Dos("00000000\nFlags              = 0A0B\n\nE-Mail Header info:")), std::string::npos);
}

// Runs through the values 0 to 5. The first five have names, and 5 is the first value that falls
// back to "unknown", still with its number in front.
TEST(EMail, EMailTypeNames) {
    const char* const names[] = {"0, untyped message",          "1, inbasket message",       "2, outbasket message",
                                 "3, received cabinet message", "4, unsent cabinet message", "5, unknown"};
    for (uint8_t type = 0; type < 6; ++type) {
        TempDir dir;
        const std::string path = dir.File("TYPE.PLX");
        EMailFixture mail = Lunch();
        mail.emailType = type;
        mail.WriteTo(path);
        // The search text starts with a line end and runs into the next label, so the whole line
        // must match and not just its beginning.
        EXPECT_NE(ConvertOne(path, kMaxHeader)
                      .output.find(Dos(std::string("\nE-Mail type        = ") + names[type] + "\nCopy Recipients")),
                  std::string::npos)
            << names[type];
    }
}

// What the body section of each contents item holds, with the headers left out.
TEST(EMail, BodiesOfContentsItems) {
    // A first text with a file name, which is read to the end of the file even though another item
    // follows. It takes the bytes of the second text as well, giving "FirstSecond part", and the
    // second item then finds nothing left and fails.
    EMailItem named = TextItem("First");
    named.fileName = "NOTE.TXT";
    // States 6 bytes but stores none. Placed last, it makes the reader reach the end of the file
    // at once, which is a body error and gives no section of its own.
    EMailItem empty = TextItem("");
    empty.size = 6;
    // States 6 of its 11 bytes. As the only item it is read to the end, with the trailer " and
    // more" added to it, so the stated 6 has no effect.
    EMailItem stated = TextItem("Second part");
    stated.size = 6;
    // In the first case the trailer "rest" must not appear, because with two items each text is
    // read by its size. Where a case expects an error, the sections hold what was written before
    // the failing item.
    const struct Case {
        const char* name;
        std::vector<EMailItem> items;
        std::string trailer;
        uint16_t status;
        std::string sections;  // the body sections, each a rule, an empty line and the text
    } cases[] = {
        {"two texts, each with its size",
         {TextItem("First\r\n"), TextItem("Second\r\n", 5)},
         "rest",
         0,
         kBodyRule + "First\n\n" + kBodyRule + "Second \n"},
        {"the only text reads to the end", {stated}, " and more", 0, kBodyRule + "Second part and more\n"},
        {"a text with a file name reads to the end",
         {named, stated},
         "",
         STATUS_BODY_ERROR,
         kBodyRule + "FirstSecond part\n"},
        {"a text of which nothing can be read", {TextItem("Only"), empty}, "", STATUS_BODY_ERROR, kBodyRule + "Only\n"},
        {"GIF", {FileItem(2, "C:\\CIM\\A.GIF")}, "", 0, kBodyRule + "GIF file to send: C:\\CIM\\A.GIF\n"},
        {"binary", {FileItem(3, "C:\\CIM\\A.BIN")}, "", 0, kBodyRule + "Binary file to send: C:\\CIM\\A.BIN\n"},
        {"text file", {FileItem(4, "C:\\CIM\\A.TXT")}, "", 0, kBodyRule + "Text file to send: C:\\CIM\\A.TXT\n"},
        {"JPEG", {FileItem(6, "C:\\CIM\\A.JPG")}, "", 0, kBodyRule + "JPEG file to send: C:\\CIM\\A.JPG\n"},
        {"Macintosh", {FileItem(255, "Mac:A")}, "", 0, kBodyRule + "Unknown item type identifier.\n"},
        {"type 1", {FileItem(1, "C:\\A")}, "", 0, kBodyRule + "Unknown item type identifier.\n"},
        {"files read nothing from the file",
         {FileItem(2, "A.GIF"), TextItem("Text\r\n")},
         "",
         0,
         kBodyRule + "GIF file to send: A.GIF\n" + kBodyRule + "Text\n\n"},
        {"no contents", {}, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("ITEMS.PLX");
        EMailFixture mail = Lunch();
        mail.items = c.items;
        mail.trailer = c.trailer;
        mail.WriteTo(path);
        // Without OPT_HEADER the body sections follow directly on the file lines, so the expected
        // text needs no recipient or date lines.
        const ConversionResult run = ConvertOne(path, OPT_MESSAGE | OPT_ANSI);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(run.reports[0].code, c.status);
        // The closing separator is expected for failed bodies as well. With no contents it follows
        // the file lines after one empty line.
        EXPECT_EQ(run.output, Dos(FileLines(path) + c.sections + "\n" + kSeparator));
    }
}

// Looks at a text that is too large to be read, first with its real length of 70000 and then at
// the exact limit, in text output and in database export.
TEST(EMail, TextOfTheLongestSizeOrMoreFailsAfterTheLinesBeforeIt) {
    TempDir dir;
    const std::string path = dir.File("BIG.PLX");
    EMailFixture mail = Single();
    EMailItem big = TextItem(std::string(70000, 'x'));
    // The file item after the large text has no section in the expected output: the first failure
    // ends the body, and later items are not tried.
    mail.items = {TextItem("Before\r\n"), big, FileItem(2, "A.GIF")};
    mail.WriteTo(path);

    const ConversionResult run = ConvertOne(path, kText);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].code, STATUS_BODY_ERROR);
    EXPECT_EQ(run.output, Dos(FileLines(path) +
                              "\n"
                              "Subject    : Lunch on Friday\n"
                              "\n"
                              "To         : Bob Jones                   70000,102\n"
                              "From       : Ann Smith                   70000,101\n"
                              "Created    : 08-Jun-1995 , 17:45:00\n" +
                              kBodyRule + "Before\n\n" + "\n" + kSeparator));

    // 65504 is the first size refused: 65503 is read. In database export a refused first text
    // gives no row; a refused text after the first is never read there.
    for (const uint32_t size : {65503u, 65504u}) {
        SCOPED_TRACE(size);
        // Only the stated size changes, while the stored text keeps its 70000 bytes. With 65503
        // the reader stops before the end of the text, and the bytes left over cause no error.
        big.size = size;
        // Two items are needed, since a text that stands alone is read to the end of the file and
        // its stated size would not be tested.
        mail.items = {TextItem("Before\r\n"), big};
        mail.WriteTo(path);
        EXPECT_EQ(ConvertOne(path, OPT_MESSAGE | OPT_ANSI).reports[0].code,
                  size == 65504u ? STATUS_BODY_ERROR : STATUS_OK);
        // Succeeds for both sizes, because database export takes its body from the first item,
        // here the short text.
        EXPECT_EQ(ConvertOne(path, kDatabase).reports[0].code, STATUS_OK);
        mail.items = {big, TextItem("After")};
        mail.WriteTo(path);
        const ConversionResult rows = ConvertOne(path, kDatabase);
        EXPECT_EQ(rows.reports[0].code, size == 65504u ? STATUS_BODY_ERROR : STATUS_OK);
        // Shows that the heading is not left behind as a file of its own when the only possible
        // body is refused.
        if (size == 65504u) {
            EXPECT_FALSE(rows.destinationExists);
        }
    }
}

// Builds one row in the column order of kHeading, with the subject, sender and date that Lunch()
// and Single() give. The date is mail.created as month, day and year, so 8 June 1995 is 06/08/95.
// Nothing is escaped here: a caller that expects quotes in the body must pass them already
// doubled.
std::string Row(const std::string& path, const std::string& to, const std::string& toId, const std::string& body) {
    return "\"" + path + "\",\"E-Mail\",\"\",\"\",\"\",\"\",\"Lunch on Friday\",\"" + to + "\",\"" + toId +
           "\",\"Ann Smith\",\"70000,101\",\"06/08/95\",\"17:45:00\",\"" + body + "\"\n";
}

// The rows follow the order of the short header: primary, further primary, copy, further copy,
// blind copy, further blind copy. The body stands in the first row only, and the other rows leave
// that column empty.
TEST(EMail, DatabaseRowsForEveryRecipientInListOrder) {
    TempDir dir;
    const std::string path = dir.File("ROWS.PLX");
    EMailFixture mail = Lunch();
    // The quotes must come out doubled to stay inside their field, the tab at the start of a line
    // becomes eight blanks, and CR LF becomes a plain line end. The second text must not show up
    // anywhere.
    mail.items = {TextItem("Say \"hi\"\r\n\tto all\r\n"), TextItem("never read")};
    mail.WriteTo(path);

    // Header, message and wrap options are set along with a margin and a length to show that
    // database export ignores them.
    const ConversionResult run = ConvertOne(path, kDatabase | OPT_HEADER | OPT_MESSAGE | OPT_WRAP, 5, 65);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].code, STATUS_OK);
    EXPECT_EQ(run.output,
              Dos(kHeading + Row(path, "Bob Jones", "70000,102", "Say \"\"hi\"\"\n        to all\n") +
                  Row(path, "Carol King", "INTERNET:carol@example.com", "") + Row(path, "Dan Brown", "70000,104", "") +
                  Row(path, "Eve Adams", "70000,105", "") + Row(path, "Gus Grey", "70000,107", "") +
                  Row(path, "Fay Wray", "70000,106", "") + Row(path, "Hal Hope", "70000,108", "")));
}

// Covers how the body finds its row when lists or contents are missing, and how the first item's
// type shapes the body. The text is not followed by the extra line end that body sections have.
TEST(EMail, DatabaseRowCases) {
    EMailFixture joined = Single();
    joined.items = {TextItem("Joined\r\ntext\r\n", 5)};
    EMailFixture gif = Single();
    gif.items = {FileItem(2, "A.GIF"), TextItem("not exported")};
    EMailFixture copyOnly = Single();
    // With no primary recipient the body still needs a row. It gets one with an empty To and To
    // ID, and the copy recipient follows in a second row without a body.
    copyOnly.primary.clear();
    copyOnly.copy = {{"Eve Adams", "70000,105", 0}};
    EMailFixture furtherOnly = Single();
    furtherOnly.primary.clear();
    // A further primary recipient does not take the place of a missing first one. The blank row
    // with the body comes first here too, and this recipient's row has no body.
    furtherOnly.furtherPrimary = std::vector<EMailRecipient>{{"Dan Brown", "70000,104", 0}};
    EMailFixture noItems = Single();
    // Without contents the recipients still get their rows, with an empty body even in the first.
    noItems.items.clear();
    noItems.furtherBlindCopy = {{"Hal Hope", "70000,108", 0}};
    EMailFixture nothing = Single();
    // Even a mail with neither recipients nor contents gives one row, which still carries the
    // subject, the sender and the date.
    nothing.primary.clear();
    nothing.items.clear();
    EMailFixture oem = Single();
    oem.primary = {{"J\xFCrgen", "70000,110", 0}};
    oem.items = {TextItem("K\xF6ln")};
    const struct Case {
        const char* name;
        EMailFixture mail;
        uint16_t flags;
        std::vector<std::vector<std::string>> rows;  // to, to ID, body
    } cases[] = {
        {"a text object is joined", joined, kDatabase, {{"Bob Jones", "70000,102", "Joined text "}}},
        {"a file item", gif, kDatabase, {{"Bob Jones", "70000,102", "GIF file to send: A.GIF"}}},
        {"no primary recipient",
         copyOnly,
         kDatabase,
         {{"", "", "Shall we meet at noon?\nThe usual place.\n"}, {"Eve Adams", "70000,105", ""}}},
        {"an empty first primary list",
         furtherOnly,
         kDatabase,
         {{"", "", "Shall we meet at noon?\nThe usual place.\n"}, {"Dan Brown", "70000,104", ""}}},
        {"no contents", noItems, kDatabase, {{"Bob Jones", "70000,102", ""}, {"Hal Hope", "70000,108", ""}}},
        {"neither recipients nor contents", nothing, kDatabase, {{"", "", ""}}},
        {"OEM", oem, OPT_DATABASE, {{"J\x81rgen", "70000,110", "K\x94ln"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("ROW.PLX");
        c.mail.WriteTo(path);
        const ConversionResult run = ConvertOne(path, c.flags);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(run.reports[0].code, STATUS_OK);
        // The heading is expected once per file, and the rows follow it in the order in which the
        // case lists them.
        std::string expected = kHeading;
        for (const auto& row : c.rows) expected += Row(path, row[0], row[1], row[2]);
        EXPECT_EQ(run.output, Dos(expected));
    }
}

// All tables of one header must fit together in its work buffer: 518 bytes a recipient,
// 781 an item, 65504 in all.
TEST(EMail, TablesThatDoNotFitTheirWorkBufferFailTheHeader) {
    // Uses file items because they fill a table entry but need no text, so a failure can only come
    // from the tables.
    const auto items = [](size_t count) { return std::vector<EMailItem>(count, FileItem(2, "A.GIF")); };
    // The cases stand in pairs on either side of the limit. 126 recipients take 126 * 518 = 65268
    // bytes and fit, while 127 take 65786. 83 items take 64823, which leaves room for one
    // recipient (65341) but not for two (65859), and 84 items take 65604. 80 items take 62480, so
    // five further recipients fit with 65070 and six do not with 65588.
    const struct Case {
        const char* name;
        size_t primary, furtherPrimary, copy, blind, contents, furtherCopy, furtherBlind;
        uint16_t status;
    } cases[] = {
        {"126 primary", 126, 0, 0, 0, 1, 0, 0, STATUS_OK},
        {"127 primary", 127, 0, 0, 0, 1, 0, 0, STATUS_HEADER_ERROR},
        {"100 and 26 further primary", 100, 26, 0, 0, 1, 0, 0, STATUS_OK},
        {"100 and 27 further primary", 100, 27, 0, 0, 1, 0, 0, STATUS_HEADER_ERROR},
        {"each header its own buffer", 126, 0, 126, 0, 0, 0, 0, STATUS_OK},
        {"60 copy and 66 blind", 1, 0, 60, 66, 0, 0, 0, STATUS_OK},
        {"60 copy and 67 blind", 1, 0, 60, 67, 0, 0, 0, STATUS_HEADER_ERROR},
        {"1 copy and 83 items", 1, 0, 1, 0, 83, 0, 0, STATUS_OK},
        {"2 copy and 83 items", 1, 0, 2, 0, 83, 0, 0, STATUS_HEADER_ERROR},
        {"84 items", 1, 0, 0, 0, 84, 0, 0, STATUS_HEADER_ERROR},
        {"80 items and 5 further copy", 1, 0, 0, 0, 80, 5, 0, STATUS_OK},
        {"80 items and 6 further copy", 1, 0, 0, 0, 80, 6, 0, STATUS_HEADER_ERROR},
        {"80 items, 2 further copy and 3 further blind", 1, 0, 0, 0, 80, 2, 3, STATUS_OK},
        {"80 items, 2 further copy and 4 further blind", 1, 0, 0, 0, 80, 2, 4, STATUS_HEADER_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("ROOM.PLX");
        EMailFixture mail = Single();
        // The primary and further primary lists share one buffer, and the copy lists, blind lists
        // and items share another. That is why 126 primary and 126 copy recipients fit together,
        // while 60 copy and 67 blind do not.
        mail.primary = People(c.primary);
        mail.furtherPrimary = People(c.furtherPrimary);
        mail.copy = People(c.copy);
        mail.blindCopy = People(c.blind);
        mail.items = items(c.contents);
        mail.furtherCopy = People(c.furtherCopy);
        mail.furtherBlindCopy = People(c.furtherBlind);
        mail.WriteTo(path);
        // Both kinds of output are tried because both read the same tables, so the limit must not
        // depend on the format.
        for (const uint16_t flags : {kMaxHeader, kDatabase}) {
            const ConversionResult run = ConvertOne(path, flags);
            ASSERT_EQ(run.reports.size(), 1u);
            EXPECT_EQ(run.reports[0].code, c.status);
            if (c.status != STATUS_OK) {
                // Nothing is written (the heading alone is no output): the destination is removed.
                EXPECT_FALSE(run.destinationExists);
            }
        }
    }
}

// Tries each length of a file that ends too early. A record may end before its optional fields if
// its own size says so, but a file that ends before the announced size is an error.
TEST(EMail, HeadersCutShortFailAndWriteNothing) {
    TempDir dir;
    const std::string path = dir.File("CUT.PLX");
    const EMailFixture mail = Lunch();
    const std::string bytes = mail.Bytes();
    // The end of the headers is found by taking the length of the one text from the whole length.
    // This holds because that text comes last and Lunch() adds no trailer.
    const size_t headersEnd = bytes.size() - mail.items[0].text.size();
    // From the file type on, every cut inside the three records fails the header, the
    // optional fields that a record's size announces included.
    for (size_t length = 10; length < headersEnd; ++length) {
        SCOPED_TRACE(length);
        CimWriter().Bytes(bytes.substr(0, length)).WriteTo(path);
        const ConversionResult run = ConvertOne(path, kMaxHeader);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(run.reports[0].code, STATUS_HEADER_ERROR);
        EXPECT_FALSE(run.destinationExists);
    }
    // Exactly the headers are left, with none of the text. The header can now be read, so the
    // failure moves from the header to the body.
    CimWriter().Bytes(bytes.substr(0, headersEnd)).WriteTo(path);
    EXPECT_EQ(ConvertOne(path, kMaxHeader).reports[0].code, STATUS_BODY_ERROR);
    // Without OPT_MESSAGE the body is not read, so its absence goes unnoticed and the same file
    // converts without an error.
    EXPECT_EQ(ConvertOne(path, kText & ~OPT_MESSAGE).reports[0].code, STATUS_OK);
}

}  // namespace
}  // namespace dravlin::test
