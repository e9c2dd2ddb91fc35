/*
 * Writes the fixed lines of the text output and the rows of the database export to engine.output.
 * The line writers gather their parts in a local LineBuffer, whose destructor sends what is left
 * when its scope ends. A function that mixes buffered parts with direct writes, or calls another
 * writer, therefore has to flush the buffer or close its scope first, or the pieces come out in
 * the wrong order. engine.margin goes in front of the text lines and is not counted against
 * engine.lineLength.
 */
#include "engine/line_writers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "dravlinw.h"
#include "engine/file_types.h"
#include "engine/line_buffer.h"

namespace dravlin::engine {

// Indexed from zero: a month of 1 to 12 is looked up as month - 1, after WriteDateLine has checked
// the range.
const char* const MonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char kCsvHeading[] =
    "\"File\",\"Type\",\"Forum\",\"Section\",\"Message ID\",\"Parent ID\",\"Subject\",\"To\",\"To ID\","
    "\"From\",\"From ID\",\"Creation Date\",\"Creation Time\",\"Message Body\"\n";

namespace {
// Counts the characters between the enclosing quotes, both halves of a doubled quote included, so
// a text of quotes alone is cut after 127 of them.
constexpr size_t kCsvFieldLimit = 255;
}  // namespace

// The lines below are those of the printf formats beside them, put together without a format
// string: they are written for every file and every recipient.

void WriteLabelLine(Engine& engine, const char* label, const char* value) {
    const size_t labelLength = std::strlen(label);
    const size_t valueLength = std::strlen(value);
    const size_t lineLength = engine.lineLength;
    LineBuffer line(engine.output);
    line.Text(engine.margin).Text(std::string_view(label, labelLength));
    if (labelLength + valueLength < lineLength) {
        line.Text(std::string_view(value, valueLength)).Text("\n");  // "%s%s%s\n"
    } else {
        // One column stays free, as in the branch above: at a line length of 80 and a label of 21
        // characters, a longer value is cut to 80 - 21 - 1 = 58. The test keeps the unsigned
        // subtraction from wrapping when the label alone fills the line.
        const size_t room = labelLength + 1 < lineLength ? lineLength - labelLength - 1 : 0;
        line.Text(std::string_view(value, std::min(room, valueLength))).Text("\n");  // "%s%s%.*s\n"
    }
}

void WriteColumnLine(Engine& engine, const char* label, const char* name, const char* value) {
    const size_t valueLength = std::strlen(value);
    const size_t lineLength = engine.lineLength;
    LineBuffer line(engine.output);
    line.Text(engine.margin).LeftAligned(label, 11).Text(": ").LeftAligned(name, 26);
    // 41 is 11 for the label, 2 for the colon and blank, 26 for the name and 2 blanks before the
    // value. At a line length of 80, a value of up to 38 characters fits beside the name.
    if (valueLength + 41 < lineLength) {
        line.Text("  ").Text(std::string_view(value, valueLength)).Text("\n");  // "%s%-11s: %-26s  %s\n"
        return;
    }
    line.Text("\n");  // "%s%-11s: %-26s\n"
    // On its own line the value starts under the name, 11 + 2 = 13 columns in. At a line length of
    // 80 that holds 66 characters; a longer value gives up the indent.
    if (valueLength + 13 < lineLength) {
        line.Text(engine.margin).Text("             ").Text(std::string_view(value, valueLength)).Text("\n");
    } else {
        // WriteLabelLine has a buffer of its own, so label and name must reach the output first or
        // they would come out below the value.
        line.Flush();
        WriteLabelLine(engine, "", value);
    }
}

void WriteDateLine(Engine& engine, const char* label, const CimDateTime& date, const char* suffix) {
    LineBuffer line(engine.output);
    line.Text(engine.margin).Text(label);
    // Keeps the index into MonthNames in range. The year counts from 1970, so a stored 25 gives
    // 1995.
    if (date.month >= 1 && date.month <= 12) {
        // "%s%s%02d-%3s-%d , %02d:%02d:%02d%s": every month name has three letters.
        line.Decimal(date.day, 2).Text("-").Text(MonthNames[date.month - 1]).Text("-").Decimal(1970u + date.years);
        line.Text(" , ").Decimal(date.hours, 2).Text(":").Decimal(date.minutes, 2).Text(":").Decimal(date.seconds, 2);
    } else {
        line.Text("(undefined)");  // "%s%s(undefined)%s"
    }
    line.Text(suffix);
}

void WriteIdLine(Engine& engine, const char* label, uint32_t id) {
    LineBuffer line(engine.output);  // "%s%s%08lX = %lu\n"
    line.Text(engine.margin).Text(label).Hex(id, 8).Text(" = ").Decimal(id).Text("\n");
}

void WriteHeadingLine(Engine& engine, const char* heading) {
    LineBuffer line(engine.output);  // "\n%s%s\n"
    line.Text("\n").Text(engine.margin).Text(heading).Text("\n");
}

void WriteNumberLine(Engine& engine, const char* label, unsigned long value) {
    LineBuffer line(engine.output);  // "%s%s%lu\n"
    line.Text(engine.margin).Text(label).Decimal(value).Text("\n");
}

void WriteHexLine(Engine& engine, const char* label, unsigned long value, size_t digits) {
    LineBuffer line(engine.output);  // "%s%s%0<digits>lX\n"
    line.Text(engine.margin).Text(label).Hex(value, digits).Text("\n");
}

void WriteSectionLine(Engine& engine, const char* name, unsigned id) {
    LineBuffer line(engine.output);  // "%sSection Name       = %s, ID = %d\n"
    line.Text(engine.margin).Text("Section Name       = ").Text(name).Text(", ID = ").Decimal(id).Text("\n");
}

void WriteSeparatorLine(Engine& engine, uint16_t flags) {
    if (flags & OPT_VIEWER) return;
    // The longest rule a line holds, cut to the line length.
    static const std::string kAnsiSeparator(254, '=');
    static const std::string kOemSeparator(254, '\xCD');
    const std::string& rule = (flags & OPT_ANSI) ? kAnsiSeparator : kOemSeparator;
    LineBuffer line(engine.output);
    // A line length of 80 gives a rule of 79 characters; substr itself stops at the end of the 254
    // stored ones.
    line.Text(engine.margin).Text(std::string_view(rule).substr(0, engine.lineLength - 1u)).Text("\n");
}

namespace {
void WriteCsvFieldAs(Engine& engine, const char* text, bool verbatim) {
    char field[kCsvFieldLimit + 3];  // opening quote, the text, closing quote and comma
    size_t used = 0;
    field[used++] = '"';
    // used - 1 is the number of text characters so far, since used also counts the opening quote.
    // At 253 a quote still fits as a pair and makes 255; at 254 it is left out, and the rest of
    // the text with it.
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

// The order of the fields is that of the columns in kCsvHeading, so the two change together. The
// ID and date buffers sit in inner scopes so that they are written before the next field goes
// straight to the output.
void WriteCsvRow(Engine& engine, const CsvRow& row) {
    WriteCsvFieldAs(engine, row.file, true);  // the path as the host gave it
    WriteCsvField(engine, row.type);
    WriteCsvField(engine, row.forum);
    WriteCsvField(engine, row.section);
    if (row.withIds) {
        LineBuffer ids(engine.output);  // "\"%lu\",\"%lu\","
        ids.Text("\"").Decimal(row.messageId).Text("\",\"").Decimal(row.parentId).Text("\",");
    } else {
        engine.output.Write("\"\",\"\",");
    }
    WriteCsvField(engine, row.subject);
    WriteCsvField(engine, row.to);
    WriteCsvField(engine, row.toId);
    WriteCsvField(engine, row.from);
    WriteCsvField(engine, row.fromId);
    const CimDateTime& d = row.created;
    {
        LineBuffer date(engine.output);  // "\"%02d/%02d/%02d\",\"%02d:%02d:%02d\",\""
        // The year has two digits: a stored 25 gives 95, and 30 gives 100 % 100 = 00. The month is
        // not checked here, so a month of 0 is written as 00.
        date.Text("\"").Decimal(d.month, 2).Text("/").Decimal(d.day, 2).Text("/").Decimal((70u + d.years) % 100, 2);
        date.Text("\",\"").Decimal(d.hours, 2).Text(":").Decimal(d.minutes, 2).Text(":").Decimal(d.seconds, 2);
        date.Text("\",\"");
    }
    // The body skips the length limit and quote doubling of WriteCsvFieldAs, so it must arrive in
    // its database form. Its opening quote was written with the date.
    engine.output.Write(row.body);
    engine.output.Write("\"\n");
}

// An unknown type gives an empty string instead of null, because WriteCsvFieldAs reads its text
// without a null check.
const char* TypeName(uint8_t fileType) {
    const FileTypeInfo* type = FindFileType(fileType);
    return type != nullptr ? type->longLabel : "";
}

namespace {
const char* TypeLine(uint8_t fileType) {
    const FileTypeInfo* type = FindFileType(fileType);
    return type != nullptr ? type->typeLine : "";
}
}  // namespace

void WriteTextBlockStart(Engine& engine, uint16_t flags, const char* path, uint8_t fileType) {
    WriteSeparatorLine(engine, flags);
    LineBuffer line(engine.output);
    // The path bypasses the buffer, so the start of its line is flushed ahead of it. The same
    // buffer then takes the rest and is written on return.
    line.Text("\n").Text(engine.margin).Text("File       : '").Flush();
    engine.output.WriteVerbatim(path);  // the path as the host gave it
    line.Text("'\n").Text(engine.margin).Text("Type       : ").Text(TypeLine(fileType)).Text("\n");
}

void WriteTextBlockEnd(Engine& engine, uint16_t flags) {
    engine.output.Write("\n");
    WriteSeparatorLine(engine, flags);
}

void WriteCommonHeaderBlock(Engine& engine, const CommonHeader& header, const char* heading) {
    {
        // "\n%s%s\n", then "%sFile Header        = %.3s%.3s\n"
        LineBuffer line(engine.output);
        line.Text("\n").Text(engine.margin).Text(heading).Text("\n");
        line.Text(engine.margin).Text("File Header        = ");
        // strnlen stops at the size of the array, so a signature that fills its field needs no
        // terminating zero.
        line.Text(std::string_view(header.signature1, strnlen(header.signature1, sizeof header.signature1)));
        line.Text(std::string_view(header.signature2, strnlen(header.signature2, sizeof header.signature2))).Text("\n");
    }
    WriteDateLine(engine, "Creation Date      = ", header.creationDate, "\n");
    WriteDateLine(engine, "Receipt  Date      = ", header.receiptDate, "\n");
    {
        // "%sPresentation Size  = %lu\n", then "%s'Not read'Bit      = %d\n"
        LineBuffer line(engine.output);
        line.Text(engine.margin).Text("Presentation Size  = ").Decimal(header.PresentationSize()).Text("\n");
        line.Text(engine.margin).Text("'Not read'Bit      = ").Decimal(static_cast<unsigned>(header.NotReadBit()));
        line.Text("\n");
    }
    WriteLabelLine(engine, "Subject            = ", header.subject.text);
    WriteLabelLine(engine, "Creator Name       = ", header.creatorName.text);
    WriteLabelLine(engine, "Creator Address    = ", header.creatorAddress.text);
    WriteLabelLine(engine, "Service Name       = ", header.serviceName.text);
}

}  // namespace dravlin::engine
