#include "engine/line_writers.h"

#include <cstring>
#include <string>

#include "dravlinw.h"

namespace dravlin::engine {

const char* const MonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char kCsvHeading[] =
    "\"File\",\"Type\",\"Forum\",\"Section\",\"Message ID\",\"Parent ID\",\"Subject\",\"To\",\"To ID\","
    "\"From\",\"From ID\",\"Creation Date\",\"Creation Time\",\"Message Body\"\n";

namespace {
constexpr size_t kCsvFieldLimit = 255;
}

void WriteLabelLine(Engine& engine, const char* label, const char* value) {
    const size_t labelLength = std::strlen(label);
    const size_t valueLength = std::strlen(value);
    const size_t lineLength = engine.lineLength;
    if (labelLength + valueLength < lineLength) {
        engine.output.Printf("%s%s%s\n", engine.margin.c_str(), label, value);
    } else {
        const int room = labelLength + 1 < lineLength ? static_cast<int>(lineLength - labelLength - 1) : 0;
        engine.output.Printf("%s%s%.*s\n", engine.margin.c_str(), label, room, value);
    }
}

void WriteColumnLine(Engine& engine, const char* label, const char* name, const char* value) {
    const size_t valueLength = std::strlen(value);
    const size_t lineLength = engine.lineLength;
    const char* margin = engine.margin.c_str();
    if (valueLength + 41 < lineLength) {
        engine.output.Printf("%s%-11s: %-26s  %s\n", margin, label, name, value);
        return;
    }
    engine.output.Printf("%s%-11s: %-26s\n", margin, label, name);
    if (valueLength + 13 < lineLength) {
        engine.output.Printf("%s             %s\n", margin, value);
    } else {
        WriteLabelLine(engine, "", value);
    }
}

void WriteDateLine(Engine& engine, const char* label, const CimDateTime& date, const char* suffix) {
    if (date.month >= 1 && date.month <= 12) {
        engine.output.Printf("%s%s%02d-%3s-%d , %02d:%02d:%02d%s", engine.margin.c_str(), label, date.day,
                             MonthNames[date.month - 1], 1970 + date.years, date.hours, date.minutes,
                             date.seconds, suffix);
    } else {
        engine.output.Printf("%s%s(undefined)%s", engine.margin.c_str(), label, suffix);
    }
}

void WriteIdLine(Engine& engine, const char* label, uint32_t id) {
    engine.output.Printf("%s%s%08lX = %lu\n", engine.margin.c_str(), label, static_cast<unsigned long>(id),
                         static_cast<unsigned long>(id));
}

void WriteSeparatorLine(Engine& engine, uint16_t flags) {
    if (flags & OPT_VIEWER) return;
    std::string line = engine.margin;
    line.append(engine.lineLength - 1u, (flags & OPT_ANSI) ? '=' : '\xCD');
    line.push_back('\n');
    engine.output.Write(line);
}

namespace {
void WriteCsvFieldAs(Engine& engine, const char* text, bool verbatim) {
    char field[kCsvFieldLimit + 3];  // opening quote, the text, closing quote and comma
    size_t used = 0;
    field[used++] = '"';
    for (const char* p = text; *p != 0 && used - 1 < kCsvFieldLimit; ++p) {
        if (*p == '"') {
            // A doubled quote goes in whole or not at all, so the field still closes.
            if (used - 1 + 2 > kCsvFieldLimit) break;
            field[used++] = '"';
        }
        field[used++] = *p;
    }
    field[used++] = '"';
    field[used++] = ',';
    if (verbatim) {
        engine.output.WriteVerbatim(std::string_view(field, used));
    } else {
        engine.output.Write(std::string_view(field, used));
    }
}
}  // namespace

void WriteCsvField(Engine& engine, const char* text) { WriteCsvFieldAs(engine, text, false); }

void WriteCsvRow(Engine& engine, const CsvRow& row) {
    WriteCsvFieldAs(engine, row.file, true);  // the path as the host gave it
    WriteCsvField(engine, row.type);
    WriteCsvField(engine, row.forum);
    WriteCsvField(engine, row.section);
    if (row.withIds) {
        engine.output.Printf("\"%lu\",\"%lu\",", static_cast<unsigned long>(row.messageId),
                             static_cast<unsigned long>(row.parentId));
    } else {
        engine.output.Write("\"\",\"\",");
    }
    WriteCsvField(engine, row.subject);
    WriteCsvField(engine, row.to);
    WriteCsvField(engine, row.toId);
    WriteCsvField(engine, row.from);
    WriteCsvField(engine, row.fromId);
    const CimDateTime& d = row.created;
    engine.output.Printf("\"%02d/%02d/%02d\",\"%02d:%02d:%02d\",\"", d.month, d.day, (70 + d.years) % 100, d.hours,
                         d.minutes, d.seconds);
    engine.output.Write(row.body);
    engine.output.Write("\"\n");
}

const char* TypeName(uint8_t fileType) {
    switch (fileType) {
        case FILE_TYPE_EMAIL: return "E-Mail";
        case FILE_TYPE_FORUM_MESSAGE: return "Forum message";
        case FILE_TYPE_FORUM_THREAD: return "Forum thread";
        case FILE_TYPE_DISPLAY_ARTICLE: return "Display article";
        case FILE_TYPE_NEWS_STORY: return "News story";
        default: return "";
    }
}

namespace {
const char* TypeLineWords(uint8_t fileType) {
    switch (fileType) {
        case FILE_TYPE_EMAIL: return "E-Mail message file";
        case FILE_TYPE_FORUM_MESSAGE: return "Forum message file";
        case FILE_TYPE_FORUM_THREAD: return "Forum thread file";
        case FILE_TYPE_DISPLAY_ARTICLE: return "Display article file";
        case FILE_TYPE_NEWS_STORY: return "News story file";
        default: return "";
    }
}
}  // namespace

void WriteTextBlockStart(Engine& engine, uint16_t flags, const char* path, uint8_t fileType) {
    WriteSeparatorLine(engine, flags);
    engine.output.Printf("\n%sFile       : '", engine.margin.c_str());
    engine.output.WriteVerbatim(path);  // the path as the host gave it
    engine.output.Write("'\n");
    engine.output.Printf("%sType       : %s\n", engine.margin.c_str(), TypeLineWords(fileType));
}

void WriteTextBlockEnd(Engine& engine, uint16_t flags) {
    engine.output.Write("\n");
    WriteSeparatorLine(engine, flags);
}

void WriteCommonHeaderBlock(Engine& engine, const CommonHeader& header, const char* heading) {
    const char* margin = engine.margin.c_str();
    engine.output.Printf("\n%s%s\n", margin, heading);
    engine.output.Printf("%sFile Header        = %.3s%.3s\n", margin, header.signature1, header.signature2);
    WriteDateLine(engine, "Creation Date      = ", header.creationDate, "\n");
    WriteDateLine(engine, "Receipt  Date      = ", header.receiptDate, "\n");
    engine.output.Printf("%sPresentation Size  = %lu\n", margin, static_cast<unsigned long>(header.PresentationSize()));
    engine.output.Printf("%s'Not read'Bit      = %d\n", margin, header.NotReadBit());
    WriteLabelLine(engine, "Subject            = ", header.subject.text);
    WriteLabelLine(engine, "Creator Name       = ", header.creatorName.text);
    WriteLabelLine(engine, "Creator Address    = ", header.creatorAddress.text);
    WriteLabelLine(engine, "Service Name       = ", header.serviceName.text);
}

}  // namespace dravlin::engine
