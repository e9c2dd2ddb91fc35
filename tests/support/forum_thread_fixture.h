// Builds forum thread files for tests, samples and benchmarks: a thread header with readable
// defaults and a list of messages, each written with its body.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/cim_writer.h"

namespace dravlin::test {

struct ThreadMessage {
    uint16_t unknownWord = 0;
    uint32_t id = 0;
    uint32_t parent = 0;
    uint32_t firstChild = 0;
    uint32_t nextSibling = 0;
    uint8_t replies = 0;
    CimDate created = Date(1995, 6, 1, 12, 0, 0);
    CimDate received = Date(1995, 6, 2, 8, 30, 0);
    std::string author = "Author";
    std::string authorAddress = "70000,1";
    std::string recipient = "All";
    std::string recipientAddress = "";
    uint8_t flags = 0;
    std::string body = "Text\r\n";
    std::optional<uint16_t> sizeWord;  // written instead of the body's length when set
};

struct ForumThread {
    CommonHeaderFields header = DefaultHeader();  // the file type is always written as 3
    uint16_t unknownWord = 0;
    uint8_t sectionId = 1;
    std::string serviceName = "FORUM";
    uint32_t threadId = 0x1234;
    std::string sectionName = "General";
    std::string forumName = "Test Forum";
    uint16_t messageCount = 0;  // as claimed by the file; readers never depend on it
    std::string subject = "Topic";
    uint32_t highWaterMark = 0xABCD;
    std::vector<ThreadMessage> messages;

    static CommonHeaderFields DefaultHeader();
};

// The common header and the thread header.
CimWriter& WriteThreadHeader(CimWriter& file, const ForumThread& thread);
// One message header and its body.
CimWriter& WriteThreadMessage(CimWriter& file, const ThreadMessage& message);
// The whole file.
CimWriter ThreadFile(const ForumThread& thread);

}  // namespace dravlin::test
