/*
 * Reads one open file into the model of its type and hands out its bodies on request. A reader
 * places its model in file.records and reads the records in file order, which leaves the input at
 * the first body. All bodies go through the one engine.bodyBuffer, so reading the next body
 * overwrites the text of the one before. Cleaning waits until Body::Text is called.
 */
#include "engine/message_model.h"

#include "engine/body_filter.h"

namespace dravlin::engine {
namespace {

// status comes from the read that has just filled the body buffer, so that read is over before the
// buffer is touched here.
Body BodyOf(MessageFile& file, uint16_t status, bool join) {
    char* text = file.source.engine.bodyBuffer.get();
    if (status != STATUS_OK) text[0] = 0;  // a body that cannot be read shows no text
    return Body(status, text, join);
}

}  // namespace

// The cleaning works in place on the body buffer, so it must not run twice on the same text. The
// stored length marks it as done, even when that length is 0.
std::string_view Body::Text() {
    if (text_ == nullptr) return {};
    if (!cleanedLength_) cleanedLength_ = CleanBodyText(text_, join_);
    return std::string_view(text_, *cleanedLength_);
}

uint16_t ReadEMailModel(MessageFile& file) {
    auto& [engine, in, convert] = file.source;
    EMailModel& model = file.records.emplace<EMailModel>();
    // The chain stops at the first record that fails. The model stays in file.records even then,
    // partly filled, so callers must go by the returned status.
    const bool read = ReadCommonHeader(model.common, in, convert) &&
                      ReadMessageHeader(model.message, engine.messageHeaderTables.get(), in, convert) &&
                      ReadEMailHeader(model.email, engine.emailHeaderTables.get(), in, convert);
    return read ? STATUS_OK : STATUS_HEADER_ERROR;
}

uint16_t ReadForumMessageModel(MessageFile& file) {
    auto& [engine, in, convert] = file.source;
    ForumMessageModel& model = file.records.emplace<ForumMessageModel>();
    const bool read = ReadCommonHeader(model.common, in, convert) &&
                      ReadCommonMessageHeader(model.message, in, convert) &&
                      ReadForumMessageHeader(model.forum, in, convert);
    return read ? STATUS_OK : STATUS_HEADER_ERROR;
}

uint16_t ReadForumThreadModel(MessageFile& file) {
    auto& [engine, in, convert] = file.source;
    ForumThreadModel& model = file.records.emplace<ForumThreadModel>();
    const bool read = ReadCommonHeader(model.common, in, convert) && ReadForumThreadHeader(model.thread, in, convert);
    return read ? STATUS_OK : STATUS_HEADER_ERROR;
}

// Leaves story empty, which is how ReadMessageBody tells an article from a news story.
uint16_t ReadDisplayArticleModel(MessageFile& file) {
    auto& [engine, in, convert] = file.source;
    SingleTextModel& model = file.records.emplace<SingleTextModel>();
    return ReadCommonHeader(model.common, in, convert) ? STATUS_OK : STATUS_HEADER_ERROR;
}

uint16_t ReadNewsStoryModel(MessageFile& file) {
    auto& [engine, in, convert] = file.source;
    SingleTextModel& model = file.records.emplace<SingleTextModel>();
    const bool read =
        ReadCommonHeader(model.common, in, convert) && ReadEnsStoryHeader(model.story.emplace(), in, convert);
    return read ? STATUS_OK : STATUS_HEADER_ERROR;
}

Body ReadItemBody(MessageFile& file, const EMailModel& model, const ContentsItem& item) {
    auto& [engine, in, convert] = file.source;
    return BodyOf(file, ReadItemBody(engine.bodyBuffer.get(), model.email, item, in, convert), JoinsLines(item));
}

Body ReadMessageBody(MessageFile& file, const ForumMessageModel& model) {
    auto& [engine, in, convert] = file.source;
    return BodyOf(file, ReadBody(engine.bodyBuffer.get(), model.forum.messageSize, in, convert), true);
}

Body ReadMessageBody(MessageFile& file, const SingleTextModel& model) {
    auto& [engine, in, convert] = file.source;
    char* buffer = engine.bodyBuffer.get();
    const uint16_t status = model.story ? ReadStoryBody(buffer, *model.story, in, convert)
                                        : ReadArticleBody(buffer, model.common, in, convert);
    return BodyOf(file, status, true);
}

// Returns true even when the body cannot be read; that shows only in the body's status. When the
// header fails, message.body is left as it was.
bool ReadThreadMessage(MessageFile& file, ThreadMessage& message) {
    if (!ReadThreadMessageHeader(file, message.header)) return false;
    auto& [engine, in, convert] = file.source;
    message.body = BodyOf(file, ReadThreadBody(engine.bodyBuffer.get(), message.header, in, convert), true);
    return true;
}

bool ReadThreadMessageHeader(MessageFile& file, ForumThreadMessageHeader& header) {
    return ReadForumThreadMessageHeader(header, file.source.in, file.source.convert);
}

// Counts from the current position, so it must directly follow the header read, before anything
// else moves the input.
bool SkipThreadBody(MessageFile& file, const ForumThreadMessageHeader& header) {
    return file.source.in.Skip(header.messageSize);
}

}  // namespace dravlin::engine
