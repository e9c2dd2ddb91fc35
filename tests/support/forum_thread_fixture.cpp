/*
 * Writes a forum thread file as one stream: the common header, the thread's own fields, then each
 * message's header directly followed by its body. Both Write functions append to the caller's
 * writer and return it, so a test can build a file piece by piece, header first, or take it whole
 * from ThreadFile.
 */
#include "tests/support/forum_thread_fixture.h"

namespace dravlin::test {

CommonHeaderFields ForumThread::DefaultHeader() {
    CommonHeaderFields header;
    header.fileType = 3;
    header.created = Date(1995, 6, 3, 10, 0, 0);
    header.received = Date(1995, 6, 1, 9, 0, 0);
    header.subject = "Topic";
    header.creatorName = "CIM";
    header.serviceName = "FORUM";
    return header;
}

CimWriter& WriteThreadHeader(CimWriter& file, const ForumThread& thread) {
    CommonHeaderFields header = thread.header;
    header.fileType = 3;
    return file.CommonHeader(header)
        .U16(thread.unknownWord)
        .U8(thread.sectionId)
        .String(thread.serviceName)
        .U32(thread.threadId)
        .String(thread.sectionName)
        .String(thread.forumName)
        .U16(thread.messageCount)
        .String(thread.subject)
        .U32(thread.highWaterMark);
}

CimWriter& WriteThreadMessage(CimWriter& file, const ThreadMessage& message) {
    // The size field has 16 bits, so the length of a longer body wraps: 65,537 bytes are announced
    // as 1, though all of them are written.
    const auto size = message.sizeWord ? *message.sizeWord : static_cast<uint16_t>(message.body.size());
    return file.U16(message.unknownWord)
        .U32(message.id)
        .U32(message.parent)
        .U32(message.firstChild)
        .U32(message.nextSibling)
        .U8(message.replies)
        .DateTime(message.created)
        .DateTime(message.received)
        .String(message.author)
        .String(message.authorAddress)
        .String(message.recipient)
        .String(message.recipientAddress)
        .U8(message.flags)
        .U16(size)
        .Bytes(message.body);
}

CimWriter ThreadFile(const ForumThread& thread) {
    CimWriter file;
    WriteThreadHeader(file, thread);
    // The header's messageCount is not taken from this list; it stays 0 unless the caller sets it.
    for (const ThreadMessage& message : thread.messages) WriteThreadMessage(file, message);
    return file;
}

}  // namespace dravlin::test
