/*
 * Reads the thread header and then, for each message, a header and its body, all from the current
 * position. These records are read without a SizedRecord, so nothing skips unread bytes: every
 * field must be read, in exactly this order, or the next record starts in the wrong place.
 */
#include "engine/forum_thread_records.h"

namespace dravlin::engine {

bool ReadForumThreadHeader(ForumThreadHeader& thread, InputFile& in, bool convert) {
    return ReadU16(in, thread.unknownWord) && ReadU8(in, thread.sectionId) &&
           ReadCimString(thread.serviceName, in, convert) && ReadU32(in, thread.threadId) &&
           ReadCimString(thread.sectionName, in, convert) && ReadCimString(thread.forumName, in, convert) &&
           ReadU16(in, thread.messageCount) && ReadCimString(thread.subject, in, convert) &&
           ReadU32(in, thread.highWaterMark);
}

// The chain stops at the first failed read, leaving later fields as they were.
bool ReadForumThreadMessageHeader(ForumThreadMessageHeader& message, InputFile& in, bool convert) {
    return ReadU16(in, message.unknownWord) && ReadU32(in, message.messageId) && ReadU32(in, message.parentId) &&
           ReadU32(in, message.firstChildId) && ReadU32(in, message.nextSiblingId) && ReadU8(in, message.replies) &&
           ReadCimDateTime(in, message.creationDate) && ReadCimDateTime(in, message.receiptDate) &&
           ReadCimString(message.authorName, in, convert) && ReadCimString(message.authorAddress, in, convert) &&
           ReadCimString(message.recipientName, in, convert) && ReadCimString(message.recipientAddress, in, convert) &&
           ReadU8(in, message.flags) && ReadU16(in, message.messageSize);
}

uint16_t ReadThreadBody(char* buffer, const ForumThreadMessageHeader& message, InputFile& in, bool convert) {
    const uint16_t status = ReadBody(buffer, message.messageSize, in, convert);
    // Skips the whole messageSize, not just the excess, which relies on ReadBody having consumed
    // nothing of an oversized body. The status stays that of ReadBody.
    if (message.messageSize > kMaxBodyLength) in.Skip(message.messageSize);
    return status;
}

}  // namespace dravlin::engine
