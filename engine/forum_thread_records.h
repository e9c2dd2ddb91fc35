// The records of a forum thread file: a thread header, then any number of messages, each a
// message header followed by its body.
#pragma once

#include <cstdint>

#include "engine/cim_records.h"

namespace dravlin::engine {

// The record after the common header of a thread file.
struct ForumThreadHeader {
    uint16_t unknownWord = 0;
    uint8_t sectionId = 0;
    CimString serviceName;
    uint32_t threadId = 0;
    CimString sectionName;
    CimString forumName;
    uint16_t messageCount = 0;  // as the file claims; reading never depends on it
    CimString subject;          // the messages have no subject of their own
    uint32_t highWaterMark = 0;
};

// The record before each message body. Unlike a forum message file, the first child comes
// before the next sibling.
struct ForumThreadMessageHeader {
    uint16_t unknownWord = 0;
    uint32_t messageId = 0;
    uint32_t parentId = 0;  // 0: answers no message
    uint32_t firstChildId = 0;
    uint32_t nextSiblingId = 0;
    uint8_t replies = 0;
    CimDateTime creationDate;
    CimDateTime receiptDate;
    CimString authorName;
    CimString authorAddress;
    CimString recipientName;
    CimString recipientAddress;
    uint8_t flags = 0;
    uint16_t messageSize = 0;  // length of the body that follows
};

bool ReadForumThreadHeader(ForumThreadHeader& thread, InputFile& in, bool convert);
bool ReadForumThreadMessageHeader(ForumThreadMessageHeader& message, InputFile& in, bool convert);

// Reads the body after a message header into a work buffer. A body too long for the buffer is
// stepped over, so that the next record is read from its own start.
uint16_t ReadThreadBody(char* buffer, const ForumThreadMessageHeader& message, InputFile& in, bool convert);

}  // namespace dravlin::engine
