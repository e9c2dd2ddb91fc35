// A whole e-mail file from a few fields with defaults, for tests and samples: the common
// header, the message header, the e-mail header and the texts of the text items.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/cim_writer.h"

namespace dravlin::test {

struct EMailRecipient {
    std::string name;
    std::string address;
    uint32_t options = 0;
};

struct EMailItem {
    uint8_t itemId = 1;
    std::optional<uint32_t> size;  // absent: the length of text
    std::string subject;
    std::string fileName;
    uint8_t itemType = 0;  // 0 text message, 2 GIF, 3 binary, 4 text file, 5 text object, 6 JPEG, 255 Macintosh
    uint32_t directoryId = 0;
    std::string pathName;
    std::string text;  // written after the headers, for text items (types 0 and 5) only
};

struct EMailFixture {
    CommonHeaderFields common;  // its file type is always written as 1

    // Message header.
    CimDate created;
    CimDate received;
    std::string subject;
    std::string authorName;
    std::string authorAddress;
    std::vector<EMailRecipient> primary;
    std::optional<uint16_t> flags;                              // absent: the record ends after the list
    std::optional<std::vector<EMailRecipient>> furtherPrimary;  // needs flags
    std::string messageHeaderTail;                              // unknown bytes inside the record

    // E-mail header.
    uint8_t emailType = 1;
    std::vector<EMailRecipient> copy;
    std::vector<EMailRecipient> blindCopy;
    std::string messageId;
    uint32_t options = 0;
    uint8_t sendOptions = 0;
    CimDate release;
    CimDate expiration;
    std::string inReplyTo;
    std::vector<EMailItem> items;
    std::optional<uint8_t> sendOptions2;  // absent: the record ends after the items
    bool withFurtherCopies = false;       // both further lists; needs sendOptions2
    std::vector<EMailRecipient> furtherCopy;
    std::vector<EMailRecipient> furtherBlindCopy;
    std::string emailHeaderTail;  // unknown bytes inside the record

    std::string trailer;  // bytes after the texts

    // The file's bytes; throws std::logic_error for an optional field without the ones before it.
    std::string Bytes() const;
    void WriteTo(const std::string& path) const;
};

}  // namespace dravlin::test
