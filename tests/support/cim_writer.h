// Writes CIM files byte by byte for test fixtures, samples and benchmark data, so every
// fixture is a few readable lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravlin::test {

struct CimDate {
    uint8_t seconds = 0, minutes = 0, hours = 0, day = 1, month = 1, years = 0;  // years since 1970
};

// A date from its readable parts: year as a full year (1970..2225).
CimDate Date(int year, int month, int day, int hours = 0, int minutes = 0, int seconds = 0);

struct CommonHeaderFields {
    std::string signature = "VIS000";  // written as given, so damaged signatures can be made
    uint8_t unknownByte = 0;
    uint16_t unknownWord = 0;
    uint8_t fileType = 0;
    CimDate created;
    CimDate received;
    uint32_t presentation = 0;  // bits 0-30 the presentation size, bit 31 the 'not read' bit
    std::string subject;
    std::string creatorName;
    std::string creatorAddress;
    std::string serviceName;
};

class CimWriter {
public:
    CimWriter& U8(uint8_t value);
    CimWriter& U16(uint16_t value);
    CimWriter& U32(uint32_t value);
    CimWriter& Bytes(std::string_view bytes);
    CimWriter& String(std::string_view text);  // CimString: length byte, then the text (at most 255)
    CimWriter& Block(std::string_view text);   // CimBlock: u32 length, then the text
    CimWriter& DateTime(const CimDate& date);
    CimWriter& CommonHeader(const CommonHeaderFields& fields);

    // A sized record: Begin writes a size word to be filled in; End fills it with the number
    // of bytes written since, or with the given size word (to make a record that claims more
    // or fewer bytes than it has). Records may nest.
    CimWriter& BeginRecord();
    CimWriter& EndRecord();
    CimWriter& EndRecord(uint16_t sizeWord);

    // Cuts the file to its first length bytes.
    CimWriter& Truncate(size_t length);

    size_t Size() const { return bytes_.size(); }
    const std::string& Bytes() const { return bytes_; }
    // Writes the bytes to a file; throws std::runtime_error when that fails.
    void WriteTo(const std::string& path) const;

private:
    std::string bytes_;
    std::vector<size_t> openRecords_;
};

}  // namespace dravlin::test
