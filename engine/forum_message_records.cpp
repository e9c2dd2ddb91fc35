/*
 * Reads the two header records of a forum message file, the common one first, and picks the label
 * of its forum. Each reader clears its struct, reads the fixed fields in file order, takes an
 * optional last field if the record has bytes left, and lets Finish deal with the rest.
 */
#include "engine/forum_message_records.h"

namespace dravlin::engine {

bool ReadCommonMessageHeader(CommonMessageHeader& header, InputFile& in, bool convert) {
    // Clears what a reused struct held, so hasFlags is true only if this file has the field.
    header = CommonMessageHeader();
    SizedRecord record;
    if (!record.Begin(in) || !ReadCimDateTime(in, header.creationDate) || !ReadCimDateTime(in, header.receiptDate) ||
        !ReadCimString(header.subject, in, convert) || !ReadCimString(header.authorName, in, convert) ||
        !ReadCimString(header.authorAddress, in, convert) || !ReadU8(in, header.recipientCount)) {
        return false;
    }
    // Checked before the recipient is read, since the struct has room for one; a count of 0 or 2
    // fails.
    if (header.recipientCount != 1) return false;
    if (!ReadCimString(header.recipientName, in, convert) || !ReadCimString(header.recipientAddress, in, convert) ||
        !ReadU32(in, header.options)) {
        return false;
    }
    if (record.HasMore()) {
        if (!ReadU16(in, header.flags)) return false;
        header.hasFlags = true;
    }
    return record.Finish();
}

bool ReadForumMessageHeader(ForumMessageHeader& header, InputFile& in, bool convert) {
    header = ForumMessageHeader();
    SizedRecord record;
    if (!record.Begin(in) || !ReadU32(in, header.messageId) || !ReadU32(in, header.parentId) ||
        !ReadU32(in, header.nextSiblingId) || !ReadU32(in, header.firstChildId) || !ReadU8(in, header.replies) ||
        !ReadU8(in, header.sectionId) || !ReadCimString(header.sectionName, in, convert) ||
        !ReadCimString(header.serviceName, in, convert) || !ReadU8(in, header.flags) || !ReadU32(in, header.threadId) ||
        !ReadU32(in, header.messageSize)) {
        return false;
    }
    if (record.HasMore()) {
        if (!ReadCimString(header.forumName, in, convert)) return false;
        header.hasForumName = true;
    }
    return record.Finish();
}

// The result points into the header and lives no longer than it. A forum name that is present but
// empty is still chosen.
const char* ForumLabel(const ForumMessageHeader& header) {
    return header.hasForumName ? header.forumName.text : header.serviceName.text;
}

}  // namespace dravlin::engine
