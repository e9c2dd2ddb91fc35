/*
 * Turns the stored fields of CIM files into values and zero-terminated text, and tells a file's
 * type from its first ten bytes. The field readers consume bytes from the current position, so
 * they work only when called in the order in which the fields are stored. Larger readers are built
 * from smaller ones and pass a short read upward as false, a zero count or a status. Text is
 * terminated before the optional conversion to the OEM set, because the conversion finds its end
 * by the terminator.
 */
#include "engine/cim_records.h"

#include <bit>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dravlinw.h"

namespace dravlin::engine {

// Entries that code page 437 has no character for become '_'.
const uint8_t AnsiToOemTable[128] = {
    0x5F, 0x5F, 0x5F, 0x9F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,  // 80
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,  // 90
    0x5F, 0xAD, 0x9B, 0x9C, 0x5F, 0x9D, 0x5F, 0x15, 0x5F, 0x5F, 0x5F, 0xAE, 0xAA, 0x5F, 0x5F, 0x5F,  // A0
    0xF8, 0xF1, 0xFD, 0x5F, 0x5F, 0xE6, 0xE3, 0x5F, 0x5F, 0x5F, 0x5F, 0xAF, 0xAC, 0xAB, 0x5F, 0xA8,  // B0
    0x5F, 0x5F, 0x5F, 0x5F, 0x8E, 0x8F, 0x92, 0x80, 0x5F, 0x90, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,  // C0
    0x5F, 0xA5, 0x5F, 0x5F, 0x5F, 0x5F, 0x99, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x9A, 0x5F, 0x5F, 0xE1,  // D0
    0x85, 0xA0, 0x83, 0xB6, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,  // E0
    0xEB, 0xA4, 0x95, 0xA2, 0x93, 0x5F, 0x94, 0xF6, 0xED, 0x97, 0xA3, 0x96, 0x81, 0x5F, 0x5F, 0x98,  // F0
};

namespace {

// Every character to its OEM form: ASCII to itself, the rest through AnsiToOemTable.
struct FullOemTable {
    // Covering all 256 values lets a mixed group of characters be converted without testing each
    // one.
    uint8_t oem[256];
    FullOemTable() {
        for (int c = 0; c < 256; ++c) oem[c] = c < 0x80 ? static_cast<uint8_t>(c) : AnsiToOemTable[c - 0x80];
    }
};

}  // namespace

// The length is measured once, before anything changes, and the table holds no zero, so the text
// keeps its length and terminator. For example 0xE4 looks up entry 0x64 of AnsiToOemTable and
// becomes 0x84.
void ConvertAnsiToOem(char* text) {
    static const FullOemTable table;
    auto* p = reinterpret_cast<unsigned char*>(text);
    const size_t length = std::strlen(text);
    size_t i = 0;
    // Text is mostly ASCII: sixteen or eight characters at a time are passed over when none is
    // above 0x7F.
#if defined(__SSE2__)
    for (; i + 16 <= length; i += 16) {
        // One bit for each character above 0x7F: only those are looked up.
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Clearing the lowest set bit on each turn visits only the high characters: a mask of
        // binary 101 converts characters 0 and 2 and then ends.
        for (auto high = static_cast<unsigned>(_mm_movemask_epi8(sixteen)); high != 0; high &= high - 1) {
            unsigned char& c = p[i + static_cast<size_t>(std::countr_zero(high))];
            c = table.oem[c];
        }
    }
#endif
    for (; i + 8 <= length; i += 8) {
        uint64_t eight;
        // The copy allows any alignment of the text. The mask that follows tests the top bit of
        // all eight bytes at once, whatever the byte order of the machine.
        std::memcpy(&eight, p + i, 8);
        if ((eight & 0x8080808080808080ull) == 0) continue;
        for (size_t j = i; j < i + 8; ++j) p[j] = table.oem[p[j]];
    }
    for (; i < length; ++i) p[i] = table.oem[p[i]];
}

bool ReadU8(InputFile& in, uint8_t& value) { return in.Read(&value, 1) == 1; }

// Numbers are stored low byte first and are assembled by shifts, so the result does not depend on
// the machine: bytes 34 12 give 0x1234. The value is left alone on a short read.
bool ReadU16(InputFile& in, uint16_t& value) {
    unsigned char bytes[2];
    if (in.Read(bytes, 2) != 2) return false;
    value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

bool ReadU32(InputFile& in, uint32_t& value) {
    unsigned char bytes[4];
    if (in.Read(bytes, 4) != 4) return false;
    // Each byte is widened to unsigned before its shift; a top byte of 0x80 or more would not fit
    // a signed int.
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool ReadCimDateTime(InputFile& in, CimDateTime& value) {
    uint8_t bytes[6];
    if (in.Read(bytes, 6) != 6) return false;
    value = CimDateTime{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]};
    return true;
}

// The length byte cannot exceed 255, so the text and its terminator always fit the 256 characters.
// An empty string is just its length byte, and no further read is made for it.
bool ReadCimString(CimString& target, InputFile& in, bool convert) {
    target.length = 0;
    target.text[0] = 0;
    if (!ReadU8(in, target.length)) return false;
    if (target.length != 0 && in.Read(target.text, target.length) != target.length) return false;
    target.text[target.length] = 0;
    if (convert) ConvertAnsiToOem(target.text);
    return true;
}

// A length above maximum returns before target is touched, with the file just behind the length
// word. A short read is kept: if 100 bytes are announced and 60 arrive, 60 are terminated and
// returned. Zero can therefore also mean an empty block.
uint32_t ReadCimBlock(char* target, uint32_t maximum, InputFile& in, bool convert) {
    uint32_t length = 0;
    if (!ReadU32(in, length) || length > maximum) return 0;
    const auto got = static_cast<uint32_t>(in.Read(target, length));
    target[got] = 0;
    if (convert) ConvertAnsiToOem(target);
    return got;
}

// The && chain reads strictly from left to right, so its order is the file layout and must not
// change. The signatures are stored but not compared here; on failure the fields before the
// failing one are already filled.
bool ReadCommonHeader(CommonHeader& header, InputFile& in, bool convert) {
    return in.Read(header.signature1, 3) == 3 && in.Read(header.signature2, 3) == 3 &&
           ReadU8(in, header.unknownByte) && ReadU16(in, header.unknownWord) && ReadU8(in, header.fileType) &&
           ReadCimDateTime(in, header.creationDate) && ReadCimDateTime(in, header.receiptDate) &&
           ReadU32(in, header.presentation) && ReadCimString(header.subject, in, convert) &&
           ReadCimString(header.creatorName, in, convert) && ReadCimString(header.creatorAddress, in, convert) &&
           ReadCimString(header.serviceName, in, convert);
}

// The buffer needs size + 1 bytes. A body cut short by the end of the file is accepted with what
// was read, but a size of 0 gives STATUS_BODY_ERROR, since nothing was read.
uint16_t ReadBody(char* bodyBuffer, uint32_t size, InputFile& in, bool convert) {
    if (size > kMaxBodyLength) return STATUS_BODY_ERROR;
    const size_t got = in.Read(bodyBuffer, size);
    bodyBuffer[got] = 0;
    if (convert) ConvertAnsiToOem(bodyBuffer);
    return (got == 0 || in.HadError()) ? STATUS_BODY_ERROR : STATUS_OK;
}

namespace {

constexpr size_t kTypeBytes = 10;  // "VIS", "000", three bytes, the type

// The FileType that the first bytes of a file name, or FILE_TYPE_INVALID.
uint8_t TypeOfStart(const char* bytes, size_t got) {
    // The type is the byte at offset 9, after 3 + 3 signature bytes, one byte and one word, as in
    // ReadCommonHeader. A shorter file has no type.
    if (got != kTypeBytes || !HasCimSignature(std::string_view(bytes, got))) return FILE_TYPE_INVALID;
    // A type byte of 0xFF would read as a file that cannot be opened; it is no known type.
    const auto type = static_cast<uint8_t>(bytes[9]);
    return type == FILE_TYPE_UNREADABLE ? FILE_TYPE_INVALID : type;
}

}  // namespace

uint8_t ProbeType(const std::string& path) {
    // Only the first bytes are read: the lists and the cabinet conversion test every file.
    char bytes[kTypeBytes];
    const std::optional<size_t> got = platform::ReadFileStart(path, bytes, sizeof bytes);
    return got ? TypeOfStart(bytes, *got) : FILE_TYPE_UNREADABLE;
}

uint8_t ProbeType(InputFile& in) {
    char bytes[kTypeBytes];
    const size_t got = in.Read(bytes, sizeof bytes);
    // Goes back by what was really read, so a 4-byte file is rewound by 4. The cast comes before
    // the minus because size_t has no negative values.
    const bool rewound = in.Skip(-static_cast<int64_t>(got));
    return rewound ? TypeOfStart(bytes, got) : FILE_TYPE_INVALID;
}

// The stream is kept by pointer and must outlive the record. The start is noted after the size
// word, as the size does not count its own two bytes.
bool SizedRecord::Begin(InputFile& in) {
    in_ = &in;
    if (!ReadU16(in, size_)) return false;
    start_ = in.Position();
    return true;
}

bool SizedRecord::HasMore() const { return in_->Position() - start_ < size_; }

bool SizedRecord::Finish() {
    // With a size of 10 and 6 bytes read, 4 are skipped. Having read past the end gives a negative
    // value, which counts as success without moving back.
    const int64_t remaining = size_ - (in_->Position() - start_);
    return remaining <= 0 || in_->Skip(remaining);
}

}  // namespace dravlin::engine
