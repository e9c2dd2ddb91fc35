#include "engine/converters/article_story.h"

#include "dravlinw.h"
#include "engine/article_story_records.h"
#include "engine/body_filter.h"
#include "engine/line_writers.h"

namespace dravlin::engine {
namespace {

// What tells the two types apart; the rest of their conversion is the same.
struct SingleTextFile {
    uint8_t fileType;
    const EnsStoryHeader* story;  // null for a display article

    const char* Subject(const CommonHeader& header) const { return story ? story->title.text : header.subject.text; }
    const CimDateTime& Created(const CommonHeader& header) const {
        return story ? story->creationDate : header.creationDate;
    }
};

uint16_t ReadSingleTextBody(Engine& engine, const SingleTextFile& file, InputFile& in, bool convert) {
    if (file.story) return ReadStoryBody(engine.buffer1.get(), *file.story, in, convert);
    return ReadArticleBody(engine.buffer1.get(), engine.commonHeader, in, convert);
}

void WriteStoryHeaderBlock(Engine& engine, const EnsStoryHeader& story) {
    const char* margin = engine.margin.c_str();
    engine.output.Printf("\n%sEnsStoryHeader info:\n", margin);
    engine.output.Printf("%sStory Number       = %lu\n", margin, static_cast<unsigned long>(story.storyNumber));
    WriteDateLine(engine, "Creation Date      = ", story.creationDate, "\n");
    WriteLabelLine(engine, "Wire ID            = ", story.wireId.text);
    WriteLabelLine(engine, "Title              = ", story.title.text);
    engine.output.Printf("%sStory Size         = %lu\n", margin, static_cast<unsigned long>(story.storySize));
}

uint16_t ConvertSingleText(Engine& engine, const SingleTextFile& file, InputFile& in, const std::string& path,
                           uint16_t flags, bool convert) {
    const CommonHeader& header = engine.commonHeader;
    if (flags & OPT_DATABASE) {
        if (ReadSingleTextBody(engine, file, in, convert) != STATUS_OK) return STATUS_BODY_ERROR;
        FilterBody(engine, engine.buffer1.get(), flags, true);
        CsvRow row;
        row.file = path.c_str();
        row.type = TypeName(file.fileType);
        row.subject = file.Subject(header);
        row.from = file.story ? header.creatorName.text : header.serviceName.text;
        row.created = file.Created(header);
        row.body = engine.buffer1.get();
        WriteCsvRow(engine, row);
        return STATUS_OK;
    }

    WriteTextBlockStart(engine, flags, path.c_str(), file.fileType);
    if ((flags & OPT_HEADER) && (flags & OPT_MAXHEADER)) {
        WriteCommonHeaderBlock(engine, header, "CommonHeader info:");
        if (file.story) WriteStoryHeaderBlock(engine, *file.story);
    } else if (flags & OPT_HEADER) {
        engine.output.Write("\n");
        if (file.story) {
            WriteLabelLine(engine, "News source: ", file.story->wireId.text);
        } else {
            WriteLabelLine(engine, "Service    : ", header.serviceName.text);
        }
        WriteLabelLine(engine, "Creator    : ", header.creatorName.text);
        WriteLabelLine(engine, "Subject    : ", file.Subject(header));
        WriteDateLine(engine, "Created    : ", file.Created(header), "\n");
    }
    uint16_t status = STATUS_OK;
    if (flags & OPT_MESSAGE) {
        status = ReadSingleTextBody(engine, file, in, convert);
        if (status == STATUS_OK) WriteBodySection(engine, engine.buffer1.get(), flags, true);
    }
    in.Close();
    WriteTextBlockEnd(engine, flags);
    return status;
}

}  // namespace

uint16_t ConvertDisplayArticle(Engine& engine, const std::string& path, uint16_t flags) {
    InputFile in;
    if (!in.Open(path)) return STATUS_OPEN_ERROR;
    return ConvertDisplayArticle(engine, in, path, flags);
}

uint16_t ConvertDisplayArticle(Engine& engine, InputFile& in, const std::string& path, uint16_t flags) {
    const bool convert = !(flags & OPT_ANSI);
    if (!ReadCommonHeader(engine.commonHeader, in, convert)) return STATUS_HEADER_ERROR;
    return ConvertSingleText(engine, SingleTextFile{FILE_TYPE_DISPLAY_ARTICLE, nullptr}, in, path, flags, convert);
}

uint16_t ConvertNewsStory(Engine& engine, const std::string& path, uint16_t flags) {
    InputFile in;
    if (!in.Open(path)) return STATUS_OPEN_ERROR;
    return ConvertNewsStory(engine, in, path, flags);
}

uint16_t ConvertNewsStory(Engine& engine, InputFile& in, const std::string& path, uint16_t flags) {
    const bool convert = !(flags & OPT_ANSI);
    EnsStoryHeader story;
    if (!ReadCommonHeader(engine.commonHeader, in, convert) || !ReadEnsStoryHeader(story, in, convert)) {
        return STATUS_HEADER_ERROR;
    }
    return ConvertSingleText(engine, SingleTextFile{FILE_TYPE_NEWS_STORY, &story}, in, path, flags, convert);
}

}  // namespace dravlin::engine
