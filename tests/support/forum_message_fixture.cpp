/*
 * Writes a forum message file front to back: the common header, a record for the message header, a
 * record for the forum header, then the body outside any record. Values go out as given, even
 * where they contradict each other, so a test can build a malformed file by changing one field.
 */
#include "tests/support/forum_message_fixture.h"

namespace dravlin::test {

CommonHeaderFields ForumCommonHeader() {
    CommonHeaderFields header;
    header.fileType = 2;
    header.created = Date(1995, 10, 3, 21, 14, 5);
    header.received = Date(1995, 10, 4, 8, 2, 40);
    header.subject = "Lens for night skies?";
    // The cabinet's owner, who saved the message, not its author.
    header.creatorName = "Ingrid Berg";
    header.creatorAddress = "76543,210";
    header.serviceName = "PHOTOFORUM";
    return header;
}

CimWriter ForumMessageFile(const ForumMessageFields& f) {
    CommonHeaderFields header = f.header;
    header.fileType = 2;
    CimWriter file;
    file.CommonHeader(header);

    file.BeginRecord().DateTime(f.created).DateTime(f.received).String(f.subject).String(f.authorName);
    file.String(f.authorAddress).U8(f.recipientCount).String(f.recipientName).String(f.recipientAddress);
    file.U32(f.options);
    // Without flags nothing stands in for them, so surplus bytes would follow the options
    // directly.
    if (f.messageFlags) file.U16(*f.messageFlags);
    file.Bytes(f.messageHeaderSurplus).EndRecord();

    file.BeginRecord().U32(f.messageId).U32(f.parentId).U32(f.nextSiblingId).U32(f.firstChildId);
    file.U8(f.replies).U8(f.sectionId).String(f.sectionName).String(f.serviceName).U8(f.forumFlags);
    // A set messageSize changes only this number; the body is still written whole.
    file.U32(f.threadId).U32(f.messageSize.value_or(static_cast<uint32_t>(f.body.size())));
    if (f.forumName) file.String(*f.forumName);
    file.Bytes(f.forumHeaderSurplus).EndRecord();

    return file.Bytes(f.body);
}

}  // namespace dravlin::test
