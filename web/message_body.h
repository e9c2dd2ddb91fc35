// The part of a message's page that only the message itself decides (its heading, fields and
// texts), and the words the search finds it by. Made where the message is read, on any thread.
#pragma once

#include <string>
#include <vector>

#include "web/archive_message.h"

namespace dravlin::web {

struct PreparedMessage {
    ArchiveMessage message;  // without its texts, which are in body
    // HTML: the heading and the fields of a <dl> left open, for the Message-ID that the export
    // settles only in plan order, then the texts.
    std::string body;
    size_t fieldsLength = 0;  // of the heading and fields, at the start of body
    std::string words;        // of subject, author and texts, as DistinctWords gives them
};

PreparedMessage PrepareMessage(ArchiveMessage message);

// The date of a message for lists: "1996-03-15 14:02", or "" without one.
std::string ListDate(const ArchiveMessage& message);

}  // namespace dravlin::web
