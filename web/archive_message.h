// A message as the archive shows it: the texts of its page, in UTF-8, and what places it in its
// folder and thread. Every text is a CIM file's and is escaped where it is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dravlin::web {

struct ArchiveAttachment {
    std::string name;         // the file name that the message gives it
    std::string contentType;  // "image/gif", ...
    std::string path;         // the file that holds its bytes
};

struct ArchiveMessage {
    std::string subject;
    std::string author;      // the sender as the page shows it: name and address
    std::string authorName;  // the sender in lists and trees: the name, or the address without one
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::vector<std::string> bcc;
    std::optional<int64_t> time;  // seconds since 1970 (UTC); none when the file's dates cannot be shown
    int32_t utcOffset = 0;        // of the zone at that time, in seconds
    std::string messageId;        // as the mail export gives it
    std::string inReplyTo;        // the Message-ID of the message it answers; empty: none
    std::string identity;         // what makes two messages of one Message-ID the same message
    std::vector<std::pair<std::string, std::string>> fields;  // further fields: label, value
    std::vector<std::string> texts;
    std::vector<ArchiveAttachment> attachments;
};

}  // namespace dravlin::web
