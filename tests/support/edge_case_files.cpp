/*
 * Builds four whole CIM files in memory, one function for each, and EdgeCaseFiles pairs them with
 * file names. Each function fills in the fields of an e-mail, forum message or thread fixture and
 * returns the encoded bytes; nothing is written to disk here.
 */
#include "tests/support/edge_case_files.h"

#include "tools/fixtures/email_fixture.h"
#include "tools/fixtures/forum_message_fixture.h"
#include "tools/fixtures/forum_thread_fixture.h"

namespace dravlin::test {
namespace {

std::string EMailWithEveryPart() {
    EMailFixture mail;
    mail.subject = "All the lists";
    mail.primary = {{"Ann", "70001,1", 1}};
    // Stored as 02 01; the two bytes differ, so reading them in the wrong order gives another
    // value. The word must be set, or Bytes throws because of the further recipients below.
    mail.flags = 0x0102;
    mail.furtherPrimary = std::vector<EMailRecipient>{{"Bob", "70002,2", 2}};
    mail.copy = {{"Cid", "70003,3", 3}};
    mail.blindCopy = {{"Dot", "70004,4", 4}};
    mail.sendOptions2 = 7;
    mail.withFurtherCopies = true;
    mail.furtherCopy = {{"Eve", "70005,5", 5}};
    mail.furtherBlindCopy = {{"Fay", "70006,6", 6}};
    EMailItem text;
    text.text = "First text.\r\n@bSecond line\r\n";
    EMailItem object;
    object.itemType = 5;
    object.text = "An \"object\"\twith a tab.\r\n";
    EMailItem gif;
    gif.itemType = 2;
    // The header claims 1000 bytes, but none follow: the e-mail fixture writes texts for types 0
    // and 5 only.
    gif.size = 1000;
    gif.pathName = "C:\\PIC.GIF";
    EMailItem mac;
    mac.itemType = 255;
    mail.items = {text, object, gif, mac};
    // Both tails fall inside their records and are counted in the size words, so a reader must
    // skip to the record's end by its size.
    mail.messageHeaderTail = "xy";
    mail.emailHeaderTail = "tail";
    return mail.Bytes();
}

std::string ForumMessageWithoutOptionalFields() {
    ForumMessageFields forum;
    forum.messageFlags.reset();
    forum.forumName.reset();
    return ForumMessageFile(forum).Bytes();
}

// Bytes after the optional fields, which a reader skips.
std::string ForumMessageWithSurplus() {
    ForumMessageFields forum;
    forum.messageHeaderSurplus = "??";
    forum.forumHeaderSurplus = "surplus";
    return ForumMessageFile(forum).Bytes();
}

// Sets just these four fields; the others keep the defaults of ThreadMessage.
ThreadMessage Message(uint32_t id, uint32_t parent, const std::string& author, const std::string& body) {
    ThreadMessage message;
    message.id = id;
    message.parent = parent;
    message.author = author;
    message.body = body;
    return message;
}

std::string ThreadWithRepeatsOrphanAndEmptyBody() {
    ForumThread thread;
    // Id 10 occurs twice, the second time with parent 99, which no message here has; 12 likewise
    // names a missing parent, 77. Message 13 has a real parent, 11, but no body. It also stands
    // before 12, so the ids are not in ascending order.
    thread.messages = {
        Message(10, 0, "Root", "Question\r\n"),   Message(11, 10, "Answer", "Reply\r\n"),
        Message(10, 99, "Again", "Repeated\r\n"), Message(13, 11, "Empty", ""),
        Message(12, 77, "Orphan", "Lost\r\n"),
    };
    return ThreadFile(thread).Bytes();
}

}  // namespace

std::vector<EdgeCaseFile> EdgeCaseFiles() {
    return {
        {"every-part.plx", EMailWithEveryPart()},
        {"no-options.msg", ForumMessageWithoutOptionalFields()},
        {"surplus.msg", ForumMessageWithSurplus()},
        {"repeats.thd", ThreadWithRepeatsOrphanAndEmptyBody()},
    };
}

}  // namespace dravlin::test
