// What the archive keeps of every message once it has been read, so that the pages that link
// messages (lists, trees, previous and next, replies, the search index) can be written at the
// end. The bodies are not kept here: they wait, already written as HTML, in the archive's
// scratch file.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "web/archive_message.h"

namespace dravlin::web {

struct CataloguedMessage {
    std::string messageId;  // the one the export gives it: distinct for distinct messages
    std::string inReplyTo;
    std::string subject;
    std::string authorName;
    std::optional<int64_t> time;
    int32_t utcOffset = 0;
    uint32_t folder = 0;  // the first folder that holds it (its previous and next are there)
    uint32_t thread = 0;  // the first thread page that draws it, 0 for none
    uint64_t bodyOffset = 0;
    uint64_t bodyLength = 0;
    uint64_t fieldsLength = 0;  // of the body: its heading and fields, before the texts
    uint64_t wordsLength = 0;   // of its words (DistinctWords), which follow the body
    std::vector<ArchiveAttachment> attachments;
};

struct CataloguedThread {
    uint32_t folder = 0;
    std::vector<uint32_t> messages;  // in the order of the file
    std::vector<int32_t> parents;    // as ThreadParents gives them
};

struct CataloguedFolder {
    std::string name;
    std::vector<uint32_t> messages;  // each once, in the order of the plan
    std::vector<uint32_t> threads;
};

// Messages, folders and threads are numbered from 1 in their pages' names; index 0 here is
// number 1.
struct Catalogue {
    std::deque<CataloguedMessage> messages;  // grows without copying what it holds
    std::vector<CataloguedFolder> folders;
    std::vector<CataloguedThread> threads;
};

}  // namespace dravlin::web
