// The records of a forum message file: who wrote to whom and when, then the message's place
// in its forum and thread; the body follows them.
#pragma once

#include <cstdint>

#include "engine/cim_records.h"

namespace dravlin::engine {

// The first record after the common header of a forum message: who wrote to whom, and when.
struct CommonMessageHeader {
    CimDateTime creationDate;
    CimDateTime receiptDate;
    CimString subject;
    CimString authorName;
    CimString authorAddress;     // the From ID of the database row
    uint8_t recipientCount = 0;  // a forum message has exactly one recipient
    CimString recipientName;
    CimString recipientAddress;  // the To ID of the database row
    uint32_t options = 0;
    uint16_t flags = 0;
    bool hasFlags = false;  // older files end the record after the options
};

// The second record: the message's place in its forum and thread, and the body's length.
struct ForumMessageHeader {
    uint32_t messageId = 0;
    uint32_t parentId = 0;       // 0: the message answers none
    uint32_t nextSiblingId = 0;  // next answer to the same parent, 0 if none
    uint32_t firstChildId = 0;   // first answer to this message, 0 if none
    uint8_t replies = 0;
    uint8_t sectionId = 0;
    CimString sectionName;
    CimString serviceName;
    uint8_t flags = 0;
    uint32_t threadId = 0;
    uint32_t messageSize = 0;  // length of the body that follows the record
    CimString forumName;
    bool hasForumName = false;  // older files end the record after the message size
};

// Both fail on a short read or a failed skip of the record's tail; the first also when the
// message does not have exactly one recipient.
bool ReadCommonMessageHeader(CommonMessageHeader& header, InputFile& in, bool convert);
bool ReadForumMessageHeader(ForumMessageHeader& header, InputFile& in, bool convert);

// What names the message's forum: the forum name where the file has one, else the service.
const char* ForumLabel(const ForumMessageHeader& header);

}  // namespace dravlin::engine
