// The read side of every output: one CIM file as a plain, read-only message model. The records
// of its type are read up to the first body; the bodies follow in file order, each only when a
// writer asks for it, into the engine's body buffer, so that one body is held at a time and a
// thread of any length takes the memory of one message. The writers (text, database rows, mail)
// take the model and know nothing of the file format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "dravlinw.h"
#include "engine/article_story_records.h"
#include "engine/cim_records.h"
#include "engine/email_records.h"
#include "engine/engine.h"
#include "engine/forum_message_records.h"
#include "engine/forum_thread_records.h"

namespace dravlin::engine {

// Where the model of one open file is read from: the file, at its start, and the engine's work
// buffers. convert: texts are converted to the OEM set as they are read.
struct ModelSource {
    Engine& engine;
    InputFile& in;
    bool convert;
};

// One body as the body filter's cleaning gives it (DOS characters gone, '@' codes applied, the
// lines of a paragraph joined where its type joins them). The text lies in the body buffer and
// is valid until the next body is read. It is cleaned when first asked for, so that a body read
// only to step over it, or for its status, costs no more than its reading.
class Body {
public:
    Body() = default;
    Body(uint16_t status, char* text, bool join) : status_(status), text_(text), join_(join) {}

    // STATUS_OK, or STATUS_BODY_ERROR: the body cannot be read and its text is empty.
    uint16_t Status() const { return status_; }
    std::string_view Text();

private:
    uint16_t status_ = STATUS_BODY_ERROR;
    char* text_ = nullptr;
    bool join_ = true;
    std::optional<size_t> cleanedLength_;
};

// The records of each file type, read up to the first body.

struct EMailModel {
    CommonHeader common;
    MessageHeader message;  // its recipient tables in the engine's message header tables
    EMailHeader email;      // its lists and contents items in the engine's e-mail header tables
};

struct ForumMessageModel {
    CommonHeader common;
    CommonMessageHeader message;
    ForumMessageHeader forum;
};

// A thread's messages are read one at a time with ReadThreadMessage.
struct ForumThreadModel {
    CommonHeader common;
    ForumThreadHeader thread;
};

// A display article (no story header) or a news story: one text without threading.
struct SingleTextModel {
    CommonHeader common;
    std::optional<EnsStoryHeader> story;

    // A story shows its title and its own date; an article those of its common header.
    const char* Subject() const { return story ? story->title.text : common.subject.text; }
    const CimDateTime& Created() const { return story ? story->creationDate : common.creationDate; }
};

// Empty (monostate) until the reader of the file's type has read it.
using MessageRecords = std::variant<std::monostate, EMailModel, ForumMessageModel, ForumThreadModel, SingleTextModel>;

// One open file as its model: the records read by the reader of its type, the bodies read from
// source on demand.
struct MessageFile {
    ModelSource source;
    MessageRecords records;
};

// The readers of the file-type table: the records of one type from the start of the file;
// STATUS_OK or STATUS_HEADER_ERROR.
uint16_t ReadEMailModel(MessageFile& file);
uint16_t ReadForumMessageModel(MessageFile& file);
uint16_t ReadForumThreadModel(MessageFile& file);
uint16_t ReadDisplayArticleModel(MessageFile& file);
uint16_t ReadNewsStoryModel(MessageFile& file);

// The body of one contents item of an e-mail, the items taken in their order: a text item's
// text, or one line that names the file sent with the e-mail.
Body ReadItemBody(MessageFile& file, const EMailModel& model, const ContentsItem& item);
// The one body of a forum message, an article or a story.
Body ReadMessageBody(MessageFile& file, const ForumMessageModel& model);
Body ReadMessageBody(MessageFile& file, const SingleTextModel& model);

// The next message of a thread, its body read after its header (always: the next record
// follows it, and its status is the file's when it is the last). False at the end of the file or
// at a record that cannot be read: damaged or not, it is the end of the thread.
struct ThreadMessage {
    ForumThreadMessageHeader header;
    Body body;
};
bool ReadThreadMessage(MessageFile& file, ThreadMessage& message);
// The next message header only, for the message map, which reads no body: the caller steps over
// it with SkipThreadBody. False at the end or at a record that cannot be read.
bool ReadThreadMessageHeader(MessageFile& file, ForumThreadMessageHeader& header);
// Steps over the body after a header read by ReadThreadMessageHeader; false when the seek fails.
bool SkipThreadBody(MessageFile& file, const ForumThreadMessageHeader& header);

}  // namespace dravlin::engine
