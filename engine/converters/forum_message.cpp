/*
 * Turns one forum message, already parsed into file.records, into a text block or a single
 * database row on engine.output. Both entry points take the model from the variant and read the
 * body separately through ReadMessageBody. The row writer needs the body before it writes
 * anything, while the text writer puts out the block start and the chosen header first and reads
 * the body only when the flags ask for it.
 */
#include "engine/converters/forum_message.h"

#include "dravlinw.h"
#include "engine/body_filter.h"
#include "engine/line_writers.h"

namespace dravlin::engine {
namespace {

void WriteMaximumHeader(Engine& engine, const ForumMessageModel& model) {
    const CommonMessageHeader& message = model.message;
    const ForumMessageHeader& forum = model.forum;
    WriteCommonHeaderBlock(engine, model.common, "Common Header info:");

    WriteHeadingLine(engine, "Common Message Header info:");
    WriteDateLine(engine, "Creation Date      = ", message.creationDate, "\n");
    WriteDateLine(engine, "Receipt  Date      = ", message.receiptDate, "\n");
    WriteLabelLine(engine, "Subject            = ", message.subject.text);
    WriteLabelLine(engine, "Author Name        = ", message.authorName.text);
    WriteLabelLine(engine, "Author Address     = ", message.authorAddress.text);
    WriteLabelLine(engine, "Recipient Name     = ", message.recipientName.text);
    WriteLabelLine(engine, "Recipient Address  = ", message.recipientAddress.text);
    WriteHexLine(engine, "Options            = ", message.options, 8);
    // Without hasFlags the line is left out, so a missing field is not shown as zero.
    if (message.hasFlags) WriteHexLine(engine, "Flags              = ", message.flags, 4);

    WriteHeadingLine(engine, "Forum Message Header info:");
    WriteIdLine(engine, "This Message ID    = ", forum.messageId);
    WriteIdLine(engine, "Parent ID          = ", forum.parentId);
    WriteIdLine(engine, "Next Sibling ID    = ", forum.nextSiblingId);
    WriteIdLine(engine, "First Child ID     = ", forum.firstChildId);
    WriteNumberLine(engine, "Number of Replies  = ", forum.replies);
    WriteSectionLine(engine, forum.sectionName.text, forum.sectionId);
    WriteLabelLine(engine, "Service Name       = ", forum.serviceName.text);
    if (forum.hasForumName) WriteLabelLine(engine, "Forum Name         = ", forum.forumName.text);
    WriteHexLine(engine, "Flags              = ", forum.flags, 2);
    WriteIdLine(engine, "Thread ID          = ", forum.threadId);
    WriteNumberLine(engine, "Message Size       = ", forum.messageSize);
}

// The dates here come from the common header, whereas the maximum header prints those of the
// message header as well, so the two forms can differ.
void WriteShortHeader(Engine& engine, const ForumMessageModel& model) {
    const CommonMessageHeader& message = model.message;
    const ForumMessageHeader& forum = model.forum;
    engine.output.Write("\n");
    // The forum name is optional in the model; the service name takes its place, so one of the two
    // lines is written either way.
    if (forum.hasForumName) {
        WriteLabelLine(engine, "Forum      : ", forum.forumName.text);
    } else {
        WriteLabelLine(engine, "Service    : ", forum.serviceName.text);
    }
    WriteLabelLine(engine, "Section    : ", forum.sectionName.text);
    WriteLabelLine(engine, "Subject    : ", message.subject.text);
    engine.output.Write("\n");
    WriteColumnLine(engine, "To", message.recipientName.text, message.recipientAddress.text);
    WriteColumnLine(engine, "From", message.authorName.text, message.authorAddress.text);
    WriteDateLine(engine, "Created    : ", model.common.creationDate, "\n");
    WriteDateLine(engine, "This copy  : ", model.common.receiptDate, "\n");
}

}  // namespace

uint16_t WriteForumMessageRows(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags) {
    // std::get throws if the variant holds another model, so the reader for this file type must
    // have run first, as ConvertFile ensures.
    const auto& model = std::get<ForumMessageModel>(file.records);
    Body body = ReadMessageBody(file, model);
    // Any body failure becomes STATUS_BODY_ERROR and leaves no partial row; the text writer
    // returns the body's own status instead.
    if (body.Status() != STATUS_OK) return STATUS_BODY_ERROR;
    // The ID columns keep their defaults, though the model has both IDs; thread rows set withIds,
    // messageId and parentId.
    CsvRow row;
    row.file = path.c_str();
    row.type = TypeName(FILE_TYPE_FORUM_MESSAGE);
    row.forum = ForumLabel(model.forum);
    row.section = model.forum.sectionName.text;
    row.subject = model.message.subject.text;
    row.to = model.message.recipientName.text;
    row.toId = model.message.recipientAddress.text;
    row.from = model.message.authorName.text;
    row.fromId = model.message.authorAddress.text;
    row.created = model.common.creationDate;
    row.body = FormBody(engine, body.Text(), flags);
    WriteCsvRow(engine, row);
    return STATUS_OK;
}

uint16_t WriteForumMessageText(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags) {
    const auto& model = std::get<ForumMessageModel>(file.records);
    WriteTextBlockStart(engine, flags, path.c_str(), FILE_TYPE_FORUM_MESSAGE);
    // OPT_MAXHEADER alone selects no header here. RunConversion adds OPT_HEADER to it beforehand,
    // but a direct caller of ConvertFile must pass both.
    if ((flags & OPT_HEADER) && (flags & OPT_MAXHEADER)) {
        WriteMaximumHeader(engine, model);
    } else if (flags & OPT_HEADER) {
        WriteShortHeader(engine, model);
    }
    uint16_t status = STATUS_OK;
    // Without OPT_MESSAGE the body is not read, so an unreadable one goes unnoticed and the result
    // is STATUS_OK.
    if (flags & OPT_MESSAGE) {
        Body body = ReadMessageBody(file, model);
        status = body.Status();
        if (status == STATUS_OK) WriteBodySection(engine, body.Text(), flags);
    }
    // Runs after a failed body too, so the block is closed and its header stays in the output
    // while the error is returned.
    WriteTextBlockEnd(engine, flags);
    return status;
}

}  // namespace dravlin::engine
