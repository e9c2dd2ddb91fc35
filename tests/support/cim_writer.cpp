/*
 * Encodes values into a growing byte string, low byte first, and saves it on request. The wider
 * writers are built from U8 and Bytes, and the writing calls return the writer itself so that they
 * chain. BeginRecord and EndRecord share a stack of offsets, which lets a size word be filled in
 * once the record's content is known.
 */
#include "tests/support/cim_writer.h"

#include <fstream>
#include <stdexcept>

namespace dravlin::test {

// The year is kept in one byte as an offset: 1995 is stored as 25. Outside 1970..2225 it wraps, so
// 2226 would come out as 0.
CimDate Date(int year, int month, int day, int hours, int minutes, int seconds) {
    return CimDate{static_cast<uint8_t>(seconds), static_cast<uint8_t>(minutes), static_cast<uint8_t>(hours),
                   static_cast<uint8_t>(day),     static_cast<uint8_t>(month),   static_cast<uint8_t>(year - 1970)};
}

CimWriter& CimWriter::U8(uint8_t value) {
    bytes_.push_back(static_cast<char>(value));
    return *this;
}

// 0x1234 becomes the bytes 34 12; U32 likewise writes its low word first.
CimWriter& CimWriter::U16(uint16_t value) { return U8(value & 0xFF).U8(value >> 8); }

CimWriter& CimWriter::U32(uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }

CimWriter& CimWriter::Bytes(std::string_view bytes) {
    bytes_.append(bytes);
    return *this;
}

CimWriter& CimWriter::String(std::string_view text) {
    if (text.size() > 255) throw std::invalid_argument("a CimString holds at most 255 characters");
    return U8(static_cast<uint8_t>(text.size())).Bytes(text);
}

CimWriter& CimWriter::Block(std::string_view text) { return U32(static_cast<uint32_t>(text.size())).Bytes(text); }

CimWriter& CimWriter::DateTime(const CimDate& date) {
    return U8(date.seconds).U8(date.minutes).U8(date.hours).U8(date.day).U8(date.month).U8(date.years);
}

// With the default six-byte signature the file type lies at offset 6 + 1 + 2 = 9, so a reader
// needs ten bytes to learn it. A signature of another length shifts all that follows.
CimWriter& CimWriter::CommonHeader(const CommonHeaderFields& f) {
    return Bytes(f.signature)
        .U8(f.unknownByte)
        .U16(f.unknownWord)
        .U8(f.fileType)
        .DateTime(f.created)
        .DateTime(f.received)
        .U32(f.presentation)
        .String(f.subject)
        .String(f.creatorName)
        .String(f.creatorAddress)
        .String(f.serviceName);
}

CimWriter& CimWriter::BeginRecord() {
    // An offset is kept, not a pointer, because appending may move the string's storage.
    openRecords_.push_back(bytes_.size());
    return U16(0);
}

CimWriter& CimWriter::EndRecord() {
    if (openRecords_.empty()) throw std::logic_error("EndRecord without BeginRecord");
    // The size word does not count itself: a record begun at offset 40 with ten bytes of content
    // ends at 52, and 52 - 40 - 2 = 10.
    return EndRecord(static_cast<uint16_t>(bytes_.size() - openRecords_.back() - 2));
}

CimWriter& CimWriter::EndRecord(uint16_t sizeWord) {
    if (openRecords_.empty()) throw std::logic_error("EndRecord without BeginRecord");
    // The last record begun is the first ended, so an inner record is closed before the one around
    // it.
    const size_t at = openRecords_.back();
    openRecords_.pop_back();
    bytes_[at] = static_cast<char>(sizeWord & 0xFF);
    bytes_[at + 1] = static_cast<char>(sizeWord >> 8);
    return *this;
}

CimWriter& CimWriter::Truncate(size_t length) {
    if (length < bytes_.size()) bytes_.resize(length);
    return *this;
}

void CimWriter::WriteTo(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace dravlin::test
