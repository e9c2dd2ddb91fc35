// The field encodings of CIM files, the common header that begins every file, and the
// readers shared by all converters and the cabinet lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input_file.h"

namespace dravlin::engine {

using platform::InputFile;

// Longest body the engine handles: a work buffer less its terminator.
inline constexpr uint32_t kMaxBodyLength = 0xFFE0 - 1;

struct CimDateTime {
    uint8_t seconds = 0;
    uint8_t minutes = 0;
    uint8_t hours = 0;
    uint8_t day = 0;
    uint8_t month = 0;  // 1..12; anything else means the date is undefined
    uint8_t years = 0;  // since 1970
};

// A length-prefixed string as held in memory: the length byte, up to 255 characters and a
// terminator, so text is usable as a zero-terminated string.
struct CimString {
    uint8_t length = 0;
    char text[256] = {};
};
static_assert(sizeof(CimString) == 257);

// The bytes that every CIM file begins with: the two signatures of its common header.
inline constexpr std::string_view kCimSignature = "VIS000";
// Whether the first bytes of a file are the CIM signature: the one test of what is a CIM file,
// for the type probe and for the destinations that are never overwritten.
constexpr bool HasCimSignature(std::string_view start) {
    return start.starts_with(kCimSignature);
}

struct CommonHeader {
    char signature1[3] = {};  // "VIS"
    char signature2[3] = {};  // "000"
    uint8_t unknownByte = 0;
    uint16_t unknownWord = 0;
    uint8_t fileType = 0;
    CimDateTime creationDate;
    CimDateTime receiptDate;
    uint32_t presentation = 0;  // bits 0-30 the presentation size, bit 31 the 'not read' bit
    CimString subject;
    CimString creatorName;
    CimString creatorAddress;
    CimString serviceName;

    uint32_t PresentationSize() const { return presentation & 0x7FFFFFFFu; }
    int NotReadBit() const { return static_cast<int>(presentation >> 31); }
};

// ANSI (Windows) characters 0x80..0xFF to their OEM (code page 437) replacements.
extern const uint8_t AnsiToOemTable[128];
// Converts a zero-terminated text in place through AnsiToOemTable, up to its terminator.
void ConvertAnsiToOem(char* text);

bool ReadU8(InputFile& in, uint8_t& value);
bool ReadU16(InputFile& in, uint16_t& value);
bool ReadU32(InputFile& in, uint32_t& value);
bool ReadCimDateTime(InputFile& in, CimDateTime& value);
bool ReadCimString(CimString& target, InputFile& in, bool convert);
// Reads a u32 length and up to that many bytes into target (which has room for maximum + 1
// bytes); returns the bytes read, 0 when the length is unreadable or greater than maximum.
uint32_t ReadCimBlock(char* target, uint32_t maximum, InputFile& in, bool convert);
bool ReadCommonHeader(CommonHeader& header, InputFile& in, bool convert);
// Reads a message body of the given size into the body buffer; STATUS_OK or STATUS_BODY_ERROR.
uint16_t ReadBody(char* bodyBuffer, uint32_t size, InputFile& in, bool convert);

// The FileType of the file at path, FILE_TYPE_UNREADABLE or FILE_TYPE_INVALID.
uint8_t ProbeType(const std::string& path);
// The FileType of an open file at its start, or FILE_TYPE_INVALID; the file is left at its
// start, so that the one open serves the type test and the conversion.
uint8_t ProbeType(InputFile& in);

// Reads a record that begins with a u16 size of the bytes that follow it: optional trailing
// fields are read only while bytes remain, and whatever the reader does not know is skipped.
class SizedRecord {
public:
    // Reads the size word and notes where the record's fields start.
    bool Begin(InputFile& in);
    // True while fewer than size bytes have been consumed since the size word.
    bool HasMore() const;
    // Skips the bytes of the record that were not read; false when the skip fails.
    bool Finish();

private:
    InputFile* in_ = nullptr;
    uint16_t size_ = 0;
    int64_t start_ = 0;
};

}  // namespace dravlin::engine
