// A whole forum message file from readable fields, for tests and samples: every field has a
// plausible default, so a fixture names only what it is about.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/cim_writer.h"

namespace dravlin::test {

// The common header of the default forum message.
CommonHeaderFields ForumCommonHeader();

struct ForumMessageFields {
    // The common header; its file type is always written as 2.
    CommonHeaderFields header = ForumCommonHeader();

    // The common message header.
    CimDate created = Date(1995, 10, 3, 21, 13, 58);
    CimDate received = Date(1995, 10, 4, 8, 2, 31);
    std::string subject = "Lens for night skies?";
    std::string authorName = "Tomas Lindgren";
    std::string authorAddress = "72133,401";
    uint8_t recipientCount = 1;  // the one recipient below is written whatever the count says
    std::string recipientName = "All";
    std::string recipientAddress = "";
    uint32_t options = 0x0000A01C;
    std::optional<uint16_t> messageFlags = 0x00C1;  // none: the record ends after the options
    std::string messageHeaderSurplus;               // bytes after the known fields, counted in the size word

    // The forum message header.
    uint32_t messageId = 123456;
    uint32_t parentId = 123400;
    uint32_t nextSiblingId = 0;
    uint32_t firstChildId = 123470;
    uint8_t replies = 2;
    uint8_t sectionId = 7;
    std::string sectionName = "Equipment";
    std::string serviceName = "PHOTOFORUM";
    uint8_t forumFlags = 0xA4;
    uint32_t threadId = 0x0001E208;
    std::optional<uint32_t> messageSize;                         // none: the length of the body
    std::optional<std::string> forumName = "Photography Forum";  // none: the record ends after the size
    std::string forumHeaderSurplus;

    std::string body = "Which lens would you take for the Milky Way?\r\n";
};

CimWriter ForumMessageFile(const ForumMessageFields& fields);

}  // namespace dravlin::test
