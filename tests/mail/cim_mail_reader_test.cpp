/*
 * Checks how saved e-mail, forum messages, forum threads, articles and news stories turn into
 * MailMessage values. A test builds a file with the fixtures, writes it to a temporary directory,
 * reads it through ReadMailMessages and compares the fields and the returned status. Reading adds
 * to the vector it is given, so tests that read a second file on its own clear the vector first,
 * while others collect two files in one vector on purpose. The engine must be initialised before
 * the first read and is closed after the test.
 */
#include "mail/cim_mail_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dravlinw.h"
#include "mail/mail_addresses.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"
#include "tools/fixtures/email_fixture.h"
#include "tools/fixtures/forum_message_fixture.h"
#include "tools/fixtures/forum_thread_fixture.h"

namespace dravlin::mail {
namespace {

using test::CimWriter;
using test::Date;
using test::TempDir;

// Holds an engine object of its own and passes it to the reader, so the exported functions and
// their ready state play no part here.
class MailReader : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(engine::InitEngine(engine_), ENGINE_OK); }
    void TearDown() override { engine::ExitEngine(engine_); }

    // Without settings there is no attachment directory, and files named in a mail become notes in
    // the text. Messages already in the vector stay there.
    uint16_t Read(const std::string& path, std::vector<MailMessage>& messages, const ReadSettings& settings = {}) {
        return ReadMailMessages(engine_, path, settings, messages);
    }

    engine::Engine engine_;
    TempDir dir_;
};

test::EMailItem TextItem(uint8_t itemId, uint8_t type, std::string text) {
    test::EMailItem item;
    item.itemId = itemId;
    item.itemType = type;
    item.text = std::move(text);
    return item;
}

// A file item carries just the path the sender's or receiver's program had stored, not the content
// of the file. The reader has to look for the file by its name.
test::EMailItem FileItem(uint8_t itemId, uint8_t type, std::string pathName) {
    test::EMailItem item;
    item.itemId = itemId;
    item.size = 1;
    item.itemType = type;
    item.pathName = std::move(pathName);
    return item;
}

// A parent of 0 stands for a posting that answers nothing; the thread test expects an empty
// inReplyTo for it.
test::ThreadMessage Posting(uint32_t id, uint32_t parent, std::string author, std::string body) {
    test::ThreadMessage message;
    message.id = id;
    message.parent = parent;
    message.author = std::move(author);
    message.body = std::move(body);
    return message;
}

// Fills the first lists of recipients as well as the further ones, so a test can see whether both
// are joined and in which order. The created and received dates are a day apart to tell them from
// each other. The type decides whether blind copies are shown.
test::EMailFixture MailWithAllLists(uint8_t type) {
    test::EMailFixture mail;
    mail.created = Date(1996, 9, 12, 16, 42, 7);
    mail.received = Date(1996, 9, 13, 8, 0, 0);
    mail.common.subject = "Budget";
    mail.authorName = "Marguerite Olsson";
    mail.authorAddress = "74120,1337";
    mail.primary = {{"Tomas Berg", "74120,2001", 0}};
    mail.flags = 0;
    mail.furtherPrimary = std::vector<test::EMailRecipient>{{"Per Holm", "INTERNET:per@example.se", 0}};
    mail.emailType = type;
    mail.copy = {{"Karin Ek", "74120,2010", 0}};
    mail.blindCopy = {{"Lars Nyberg", "74120,2020", 0}};
    mail.sendOptions2 = 0;
    mail.withFurtherCopies = true;
    mail.furtherCopy = {{"Desk", "INTERNET:desk@example.se", 0}};
    mail.furtherBlindCopy = {{"Archive", "74120,2099", 0}};
    mail.items = {TextItem(1, 0, "Hello\r\n")};
    return mail;
}

// Joins name and address into one string, so a single comparison covers both, the length and the
// order, and a failure prints readable text.
std::vector<std::string> Addresses(const std::vector<MailAddress>& list) {
    std::vector<std::string> addresses;
    for (const MailAddress& address : list) addresses.push_back(address.name + " <" + address.address + ">");
    return addresses;
}

TEST_F(MailReader, EMailRecipientsAndBlindCopiesOnlyInTheSendersCopy) {
    const std::vector<std::string> to = {"Tomas Berg <74120.2001@compuserve.com>", "Per Holm <per@example.se>"};
    const std::vector<std::string> cc = {"Karin Ek <74120.2010@compuserve.com>", "Desk <desk@example.se>"};
    const std::vector<std::string> bcc = {"Lars Nyberg <74120.2020@compuserve.com>",
                                          "Archive <74120.2099@compuserve.com>"};
    for (const uint8_t type : {0, 1, 2, 3, 4}) {
        MailWithAllLists(type).WriteTo(dir_.File("M.PLX"));
        std::vector<MailMessage> messages;
        ASSERT_EQ(Read(dir_.File("M.PLX"), messages), STATUS_OK);
        ASSERT_EQ(messages.size(), 1u);
        const MailMessage& mail = messages[0];
        EXPECT_EQ(mail.from->name, "Marguerite Olsson");
        EXPECT_EQ(mail.from->address, "74120.1337@compuserve.com");
        EXPECT_EQ(Addresses(mail.to), to);
        EXPECT_EQ(Addresses(mail.cc), cc);
        // Types 2 and 4 show blind copies; for 0, 1 and 3 the list must be empty although the file
        // holds both names. The other lists are the same for all five types.
        const bool sendersCopy = type == 2 || type == 4;
        EXPECT_EQ(Addresses(mail.bcc), sendersCopy ? bcc : std::vector<std::string>{}) << int(type);
    }
}

TEST_F(MailReader, EMailIdsSubjectDatesAndReadMark) {
    test::EMailFixture mail = MailWithAllLists(3);
    mail.common.subject = "Caf\xE9";  // Windows-1252
    mail.messageId = "CAB-1995-0315-01";
    mail.inReplyTo = "OUT-1995-0314-09";
    mail.common.presentation = 0x80000000u;  // not read
    mail.WriteTo(dir_.File("M.PLX"));
    std::vector<MailMessage> messages;
    ASSERT_EQ(Read(dir_.File("M.PLX"), messages), STATUS_OK);
    // The single byte E9 becomes the two bytes C3 A9, so the subject leaves the reader as UTF-8.
    EXPECT_EQ(messages[0].subject, "Caf\xC3\xA9");
    EXPECT_EQ(messages[0].messageId, "CAB-1995-0315-01@mail.cim.invalid");
    EXPECT_EQ(messages[0].inReplyTo, MessageIdOfMailId("OUT-1995-0314-09"));
    // The day of creation, the 12th, is the date; the day of receipt, the 13th, is kept beside it
    // as the fallback.
    EXPECT_EQ(messages[0].date.day, 12);
    EXPECT_EQ(messages[0].fallbackDate.day, 13);
    EXPECT_FALSE(messages[0].seen);

    // The second half takes the opposite values: ids left empty must stay empty and not turn into
    // a bare host part, and with the top bit of the presentation field cleared the message counts
    // as read.
    mail.messageId.clear();
    mail.inReplyTo.clear();
    mail.common.presentation = 0;
    mail.WriteTo(dir_.File("M.PLX"));
    messages.clear();
    ASSERT_EQ(Read(dir_.File("M.PLX"), messages), STATUS_OK);
    EXPECT_EQ(messages[0].messageId, "");  // made from the content when it is written
    EXPECT_EQ(messages[0].inReplyTo, "");
    EXPECT_TRUE(messages[0].seen);
}

TEST_F(MailReader, EMailItemsInOrderAttachedWhenFoundElseNamed) {
    const std::string attachments = dir_.File("files");
    std::filesystem::create_directory(attachments);
    // The length is given because the content has a zero byte in it; without it the string would
    // end after "GIF89a". The file name is in lower case while the item below has it in upper
    // case.
    std::ofstream(attachments + "/q3chart.gif", std::ios::binary) << std::string("GIF89a\0\x01", 8);
    test::EMailFixture mail = MailWithAllLists(1);
    // One item for each outcome: text with its breaks kept, a file that is found, one that is
    // missing, text that is joined, and an item type the reader does not know. The unknown one
    // still gives a part, so five items make five parts.
    mail.items = {
        TextItem(1, 0, "Line one\r\nline two\r\n"),
        FileItem(2, 2, "C:\\CIM\\DOWNLOAD\\Q3CHART.GIF"),
        FileItem(3, 3, "C:\\CIM\\DOWNLOAD\\Q3BUDGET.XLS"),
        TextItem(4, 5, "Joined\r\nparagraph\r\n"),
        FileItem(5, 9, "C:\\ODD.DAT"),
    };
    mail.WriteTo(dir_.File("M.PLX"));

    std::vector<MailMessage> messages;
    ReadSettings settings;
    settings.attachmentDirectory = attachments;
    ASSERT_EQ(Read(dir_.File("M.PLX"), messages, settings), STATUS_OK);
    const std::vector<MailPart>& parts = messages.at(0).parts;
    ASSERT_EQ(parts.size(), 5u);
    // A text message keeps its line breaks; a text object is joined, as in the text export.
    EXPECT_EQ(parts[0].content, "Line one\nline two\n");
    EXPECT_EQ(parts[1].kind, MailPart::Kind::kAttachment);
    EXPECT_EQ(parts[1].contentType, "image/gif");
    // The name is what follows the last backslash of the stored path, in the case written in the
    // mail and not that of the file on disk.
    EXPECT_EQ(parts[1].fileName, "Q3CHART.GIF");
    // Found by its name in any case, and read only as the message is written.
    EXPECT_EQ(parts[1].content, "");
    // The part refers to the file by its path, so the file has to stay in place until the message
    // has been written.
    EXPECT_EQ(test::ReadFile(parts[1].filePath), std::string("GIF89a\0\x01", 8));
    EXPECT_EQ(parts[2].kind, MailPart::Kind::kText);
    EXPECT_EQ(parts[2].content, "[Binary file not found: C:\\CIM\\DOWNLOAD\\Q3BUDGET.XLS]\n");
    EXPECT_EQ(parts[3].content, "Joined paragraph ");
    EXPECT_EQ(parts[4].content, "[Item of unknown type 9: C:\\ODD.DAT]\n");

    // Without an attachment directory every file is a note.
    messages.clear();
    ASSERT_EQ(Read(dir_.File("M.PLX"), messages), STATUS_OK);
    EXPECT_EQ(messages.at(0).parts[1].content, "[GIF file not found: C:\\CIM\\DOWNLOAD\\Q3CHART.GIF]\n");
}

TEST_F(MailReader, AttachmentTypesOfTheItemTypes) {
    const std::string attachments = dir_.File("files");
    std::filesystem::create_directory(attachments);
    struct Case {
        uint8_t itemType;
        const char* contentType;
    };
    // The type comes from the item type and not from the file extension: the same F.BIN is sent as
    // image/gif for 2 and as text/plain for 4.
    const Case cases[] = {{2, "image/gif"},
                          {3, "application/octet-stream"},
                          {4, "text/plain"},
                          {6, "image/jpeg"},
                          {255, "application/octet-stream"}};
    for (const Case& c : cases) {
        std::ofstream(attachments + "/F.BIN") << "x";
        test::EMailFixture mail = MailWithAllLists(1);
        // A path with colons as separators; the file name is the part after the last colon. The
        // backslash form is covered by the test before.
        mail.items = {FileItem(1, c.itemType, "MAC:Disk:F.BIN")};
        mail.WriteTo(dir_.File("M.PLX"));
        std::vector<MailMessage> messages;
        ReadSettings settings;
        settings.attachmentDirectory = attachments;
        ASSERT_EQ(Read(dir_.File("M.PLX"), messages, settings), STATUS_OK);
        ASSERT_EQ(messages[0].parts.size(), 1u);
        EXPECT_EQ(messages[0].parts[0].contentType, c.contentType) << int(c.itemType);
        EXPECT_EQ(messages[0].parts[0].fileName, "F.BIN");
    }
}

TEST_F(MailReader, FilesThatCannotBeReadGiveTheirStatusAndNoMessage) {
    test::EMailFixture unreadableText = MailWithAllLists(1);
    unreadableText.items = {TextItem(1, 0, "")};  // no byte to read
    unreadableText.WriteTo(dir_.File("EMPTY.PLX"));
    CimWriter cut = CimWriter().Bytes(MailWithAllLists(1).Bytes());
    // Cut inside the header, so the file is recognised but cannot be read. That is a different
    // status from the two files below, which are not recognised or not supported.
    cut.Truncate(40).WriteTo(dir_.File("CUT.PLX"));
    // The explicit length of 10 keeps the zero bytes, which would otherwise end the string after
    // the signature. The last of the ten bytes is the file type.
    CimWriter().Bytes(std::string_view("VIS000\0\0\0\x04", 10)).Bytes("more").WriteTo(dir_.File("TYPE4.CIM"));
    CimWriter().Bytes("plain text").WriteTo(dir_.File("TEXT.TXT"));
    struct Case {
        std::string file;
        uint16_t status;
    };
    const Case cases[] = {{"EMPTY.PLX", STATUS_BODY_ERROR},
                          {"CUT.PLX", STATUS_HEADER_ERROR},
                          {"TYPE4.CIM", STATUS_BAD_FORMAT},
                          {"TEXT.TXT", STATUS_BAD_FORMAT},
                          {"MISSING.PLX", STATUS_NOT_FOUND}};
    for (const Case& c : cases) {
        // A new vector for each file, so that the check for emptiness also catches a message added
        // before the failure was noticed.
        std::vector<MailMessage> messages;
        EXPECT_EQ(Read(dir_.File(c.file), messages), c.status) << c.file;
        EXPECT_TRUE(messages.empty()) << c.file;
    }
}

TEST_F(MailReader, ThreadMessagesOnceEachWithTheirParents) {
    test::ForumThread thread;
    thread.serviceName = "COOKING";
    thread.sectionId = 4;
    thread.subject = "Starter";
    thread.forumName = "Bakers";
    thread.sectionName = "Breads";
    // Eight records with five different ids, so five messages come out, in the order in which the
    // ids first appear. The first copy of 1001 wins, which keeps "Ann" as its author. For 1005 the
    // first copy names no parent and the later one supplies 1002. For 1002 the parent 1001 is
    // already known, so the later 1004 is ignored.
    thread.messages = {
        Posting(1001, 0, "Ann", "First\r\n"),
        Posting(1002, 1001, "Bob", "Second\r\n"),
        Posting(1001, 0, "Copy", "Retrieved twice\r\n"),
        Posting(1003, 999, "Cid", "Parent not in the file\r\n"),
        Posting(1004, 1004, "Dan", "Names itself\r\n"),
        Posting(1005, 0, "Eve", "Later copy knows the parent\r\n"),
        Posting(1005, 1002, "Eve", "Later copy knows the parent\r\n"),
        Posting(1002, 1004, "Bob", "A later copy never changes a parent named\r\n"),
    };
    // Only this posting has a recipient. The others show the default, the name "All" with an empty
    // address.
    thread.messages[1].recipient = "Ann";
    thread.messages[1].recipientAddress = "70000,1";
    test::ThreadFile(thread).WriteTo(dir_.File("T.THD"));
    std::vector<MailMessage> messages;
    ASSERT_EQ(Read(dir_.File("T.THD"), messages), STATUS_OK);
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].from->name, "Ann");
    // The id is made of message number, section and service name in lower case. It holds nothing
    // about the file, which is what lets other files refer to the same message.
    EXPECT_EQ(messages[0].messageId, "1001.4.cooking@forum.cim.invalid");
    EXPECT_EQ(messages[0].inReplyTo, "");
    EXPECT_EQ(messages[0].subject, "Starter");
    EXPECT_EQ(messages[0].parts.at(0).content, "First ");
    EXPECT_EQ(messages[1].inReplyTo, "1001.4.cooking@forum.cim.invalid");
    EXPECT_EQ(Addresses(messages[1].to), std::vector<std::string>{"Ann <70000.1@compuserve.com>"});
    // A parent outside the file is still named: a forum message saved on its own may be it.
    EXPECT_EQ(messages[2].inReplyTo, "999.4.cooking@forum.cim.invalid");
    // Message 1004 gives itself as its parent. The reader drops that, since a reply to itself
    // would make a loop in the discussion.
    EXPECT_EQ(messages[3].inReplyTo, "");
    EXPECT_EQ(messages[4].inReplyTo, "1002.4.cooking@forum.cim.invalid");
    const std::vector<std::pair<std::string, std::string>> place = {{"X-CIM-Forum", "Bakers"},
                                                                    {"X-CIM-Section", "Breads"}};
    EXPECT_EQ(messages[1].extraHeaders, place);
    EXPECT_EQ(messages[0].to.at(0).name, "All");
    EXPECT_EQ(messages[0].to.at(0).address, "");
}

// A thread keeps every message whose record can be read, and its status is that of its last
// body, as in the text export: a body that cannot be read leaves only its message's text out.
TEST_F(MailReader, ThreadMessageWhoseBodyCannotBeReadKeepsItsHeadersAndTheRestIsKept) {
    const std::string tooLong(65504, 'x');  // longer than any body the engine holds
    // The same failure in two places. In the middle, a good body follows it and the status is
    // STATUS_OK; at the end it decides the status. In both cases the message is there, with an
    // empty text.
    const struct {
        const char* name;
        std::vector<test::ThreadMessage> messages;
        uint16_t status;
        std::vector<std::string> texts;
    } cases[] = {
        {"in the middle",
         {Posting(1, 0, "Ann", "One\r\n"), Posting(2, 0, "Bob", tooLong), Posting(3, 1, "Cid", "Three\r\n")},
         STATUS_OK,
         {"One ", "", "Three "}},
        {"the last", {Posting(1, 0, "Ann", "One\r\n"), Posting(2, 0, "Bob", tooLong)}, STATUS_BODY_ERROR, {"One ", ""}},
    };
    for (const auto& c : cases) {
        test::ForumThread thread;
        thread.messages = c.messages;
        test::ThreadFile(thread).WriteTo(dir_.File("T.THD"));
        std::vector<MailMessage> messages;
        EXPECT_EQ(Read(dir_.File("T.THD"), messages), c.status) << c.name;
        // Has to stop the test on a mismatch, because the loop uses one index for the messages,
        // the expected texts and the postings.
        ASSERT_EQ(messages.size(), c.texts.size()) << c.name;
        for (size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].parts.at(0).content, c.texts[i]) << c.name << " " << i;
            EXPECT_EQ(messages[i].from->name, c.messages[i].author) << c.name << " " << i;
        }
    }
}

TEST_F(MailReader, ForumMessageFileJoinsTheDiscussionOfItsThreadFile) {
    test::ForumMessageFields fields;
    fields.serviceName = "PHOTOFORUM";
    fields.sectionId = 7;
    fields.messageId = 123456;
    fields.parentId = 123400;
    test::ForumMessageFile(fields).WriteTo(dir_.File("M.MSG"));
    test::ForumThread thread;
    // Written in lower case while the message file has upper case. The two ids can only match if
    // the case of the service name is levelled out.
    thread.serviceName = "photoforum";
    thread.sectionId = 7;
    thread.messages = {Posting(123400, 0, "Ann", "Question\r\n")};
    test::ThreadFile(thread).WriteTo(dir_.File("T.THD"));

    std::vector<MailMessage> messages;
    ASSERT_EQ(Read(dir_.File("M.MSG"), messages), STATUS_OK);
    ASSERT_EQ(Read(dir_.File("T.THD"), messages), STATUS_OK);
    ASSERT_EQ(messages.size(), 2u);
    // The message file is read first and its parent comes from the thread file, so the link rests
    // on both readers making the same id from service, section 7 and number 123400.
    EXPECT_EQ(messages[0].inReplyTo, messages[1].messageId);
    EXPECT_EQ(messages[0].extraHeaders[0].second, "Photography Forum");
    // Without a forum name the service names the forum, as in the database export.
    fields.forumName.reset();
    test::ForumMessageFile(fields).WriteTo(dir_.File("M.MSG"));
    messages.clear();
    ASSERT_EQ(Read(dir_.File("M.MSG"), messages), STATUS_OK);
    EXPECT_EQ(messages[0].extraHeaders[0].second, "PHOTOFORUM");
}

TEST_F(MailReader, ArticleAndStorySenderIsANameWithoutAddress) {
    test::CommonHeaderFields article;
    // The article and the story share one header, so the differences checked below come from the
    // file type and from the story's own fields.
    article.fileType = FILE_TYPE_DISPLAY_ARTICLE;
    article.subject = "Weather";
    article.creatorName = "Ann";
    article.serviceName = "WEATHER";
    article.presentation = 5;
    CimWriter().CommonHeader(article).Bytes("Sunny").WriteTo(dir_.File("A.ART"));
    test::CommonHeaderFields story = article;
    story.fileType = FILE_TYPE_NEWS_STORY;
    CimWriter()
        .CommonHeader(story)
        .U16(0)
        .U32(42)
        .DateTime(Date(1997, 6, 30, 22, 45, 0))
        .String("UPI")
        .String("Harbour festival")
        .U32(100)
        .Block("Crowds")
        .WriteTo(dir_.File("S.NWS"));

    std::vector<MailMessage> messages;
    ASSERT_EQ(Read(dir_.File("A.ART"), messages), STATUS_OK);
    ASSERT_EQ(Read(dir_.File("S.NWS"), messages), STATUS_OK);
    ASSERT_EQ(messages.size(), 2u);
    // The sender of an article is the service, although a creator is given. For the story below it
    // is the creator, "Ann".
    EXPECT_EQ(messages[0].from->name, "WEATHER");
    EXPECT_EQ(messages[0].from->address, "");
    EXPECT_EQ(messages[0].subject, "Weather");
    EXPECT_EQ(messages[1].from->name, "Ann");
    // The story's own headline replaces the subject "Weather" from the common header.
    EXPECT_EQ(messages[1].subject, "Harbour festival");
    // Years are counted from 1970, so 1997 is 27.
    EXPECT_EQ(messages[1].date.years, 27);
    EXPECT_TRUE(messages[1].to.empty());
}

}  // namespace
}  // namespace dravlin::mail
