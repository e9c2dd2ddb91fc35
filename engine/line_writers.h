// The line writers that give every conversion the same look, the frame of a file's text
// block, and the rows of the database export.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/cim_records.h"
#include "engine/engine.h"

namespace dravlin::engine {

extern const char* const MonthNames[12];

// The heading line of the database export, fourteen quoted column names.
extern const char kCsvHeading[];

// Margin, label and value; label and value together stay below the line length.
void WriteLabelLine(Engine& engine, const char* label, const char* value);
// A recipient or sender: label and name in columns, the address beside them or below.
void WriteColumnLine(Engine& engine, const char* label, const char* name, const char* value);
// Margin, label, "dd-Mon-yyyy , hh:mm:ss" (or "(undefined)") and the suffix.
void WriteDateLine(Engine& engine, const char* label, const CimDateTime& date, const char* suffix);
// Margin, label and an ID as eight upper-case hex digits and in decimal.
void WriteIdLine(Engine& engine, const char* label, uint32_t id);
// An empty line, then margin and the heading of a header block.
void WriteHeadingLine(Engine& engine, const char* heading);
// Margin, label and a number in decimal (every number of a header is unsigned).
void WriteNumberLine(Engine& engine, const char* label, unsigned long value);
// Margin, label and a number as that many upper-case hex digits at least.
void WriteHexLine(Engine& engine, const char* label, unsigned long value, size_t digits);
// Margin, the section's name and its ID.
void WriteSectionLine(Engine& engine, const char* name, unsigned id);
// The rule of '=' (ANSI) or 0xCD (OEM) that opens and closes a file; nothing for the viewer.
void WriteSeparatorLine(Engine& engine, uint16_t flags);
// One quoted field and its comma, quotes doubled, at most 255 characters that never end
// between the two quotes of a pair.
void WriteCsvField(Engine& engine, const char* text);

// One row of the database export.
struct CsvRow {
    const char* file = "";
    const char* type = "";
    const char* forum = "";
    const char* section = "";
    bool withIds = false;  // the two ID columns hold numbers, else they are empty
    uint32_t messageId = 0;
    uint32_t parentId = 0;
    const char* subject = "";
    const char* to = "";
    const char* toId = "";
    const char* from = "";
    const char* fromId = "";
    CimDateTime created;
    std::string_view body;  // in the body filter's database form, written whole
};
void WriteCsvRow(Engine& engine, const CsvRow& row);

// The start of a file's text block: separator, "File" line and "Type" line for the type.
void WriteTextBlockStart(Engine& engine, uint16_t flags, const char* path, uint8_t fileType);
// The end of a file's text block: an empty line and the closing separator.
void WriteTextBlockEnd(Engine& engine, uint16_t flags);
// The maximum-header block of the common header, after the given heading text
// ("Common Header info:" or "CommonHeader info:").
void WriteCommonHeaderBlock(Engine& engine, const CommonHeader& header, const char* heading);

// The value of the "Type" column for a file type; empty for a byte that names none.
const char* TypeName(uint8_t fileType);

}  // namespace dravlin::engine
