/*
 * Writes one article or story from its SingleTextModel, either as a database row or as a text
 * block. Both forms take the body from ReadMessageBody and pass its text on to the body filter;
 * whether the model holds a story decides which header fields are used. An unreadable body
 * suppresses the row entirely, while a text block keeps its header and is still closed.
 */
#include "engine/converters/article_story.h"

#include "dravlinw.h"
#include "engine/article_story_records.h"
#include "engine/body_filter.h"
#include "engine/line_writers.h"
#include "engine/message_model.h"

namespace dravlin::engine {
namespace {

void WriteStoryHeaderBlock(Engine& engine, const EnsStoryHeader& story) {
    WriteHeadingLine(engine, "EnsStoryHeader info:");
    WriteNumberLine(engine, "Story Number       = ", story.storyNumber);
    WriteDateLine(engine, "Creation Date      = ", story.creationDate, "\n");
    WriteLabelLine(engine, "Wire ID            = ", story.wireId.text);
    WriteLabelLine(engine, "Title              = ", story.title.text);
    WriteNumberLine(engine, "Story Size         = ", story.storySize);
}

}  // namespace

// The file's records must already hold a SingleTextModel, as std::get throws otherwise. The body
// is read before the row is built, so a failure leaves no partial row in the output.
uint16_t WriteSingleTextRows(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags) {
    const auto& model = std::get<SingleTextModel>(file.records);
    const CommonHeader& header = model.common;
    Body body = ReadMessageBody(file, model);
    if (body.Status() != STATUS_OK) return STATUS_BODY_ERROR;
    CsvRow row;
    row.file = path.c_str();
    row.type = TypeName(header.fileType);
    row.subject = model.Subject();
    // A story names its creator as the sender, an article the service it came from.
    row.from = model.story ? header.creatorName.text : header.serviceName.text;
    row.created = model.Created();
    row.body = FormBody(engine, body.Text(), flags);
    WriteCsvRow(engine, row);
    return STATUS_OK;
}

uint16_t WriteSingleTextText(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags) {
    const auto& model = std::get<SingleTextModel>(file.records);
    const CommonHeader& header = model.common;
    WriteTextBlockStart(engine, flags, path.c_str(), header.fileType);
    // The full header needs both flags; OPT_MAXHEADER without OPT_HEADER writes no header at all.
    if ((flags & OPT_HEADER) && (flags & OPT_MAXHEADER)) {
        WriteCommonHeaderBlock(engine, header, "CommonHeader info:");
        if (model.story) WriteStoryHeaderBlock(engine, *model.story);
    } else if (flags & OPT_HEADER) {
        engine.output.Write("\n");
        if (model.story) {
            WriteLabelLine(engine, "News source: ", model.story->wireId.text);
        } else {
            WriteLabelLine(engine, "Service    : ", header.serviceName.text);
        }
        WriteLabelLine(engine, "Creator    : ", header.creatorName.text);
        WriteLabelLine(engine, "Subject    : ", model.Subject());
        WriteDateLine(engine, "Created    : ", model.Created(), "\n");
    }
    uint16_t status = STATUS_OK;
    if (flags & OPT_MESSAGE) {
        Body body = ReadMessageBody(file, model);
        status = body.Status();
        if (status == STATUS_OK) WriteBodySection(engine, body.Text(), flags);
    }
    // Reached after a body error too, so that each block started is also ended; the error is only
    // returned.
    WriteTextBlockEnd(engine, flags);
    return status;
}

}  // namespace dravlin::engine
