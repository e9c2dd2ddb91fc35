// Windows-1252, the ANSI character set in which CIM files store their texts, as UTF-8 for
// today's terminals and files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dravlin::platform {

struct Utf8Char {
    char bytes[3];
    uint8_t length;
};

namespace windows1252_detail {

constexpr Utf8Char Encode(uint32_t codePoint) {
    if (codePoint < 0x800) {
        return {{static_cast<char>(0xC0 | codePoint >> 6), static_cast<char>(0x80 | (codePoint & 0x3F)), 0}, 2};
    }
    return {{static_cast<char>(0xE0 | codePoint >> 12), static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
             static_cast<char>(0x80 | (codePoint & 0x3F))},
            3};
}

// 0x80..0x9F; the five bytes that Windows-1252 leaves undefined (81, 8D, 8F, 90, 9D) become the
// C1 control characters of the same number. A0..FF are Latin-1.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct Table {
    Utf8Char entries[128];
    constexpr Table() : entries{} {
        for (uint32_t i = 0; i < 128; ++i) entries[i] = Encode(i < 32 ? kHigh[i] : 0x80 + i);
    }
    constexpr const Utf8Char& operator[](size_t i) const { return entries[i]; }
};

}  // namespace windows1252_detail

// The character of a Windows-1252 byte.
constexpr char32_t Windows1252CodePoint(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? windows1252_detail::kHigh[byte - 0x80] : byte;
}

// The UTF-8 form of each Windows-1252 byte from 0x80 up, indexed by the byte less 0x80.
inline constexpr windows1252_detail::Table kWindows1252ToUtf8;

// The text in UTF-8; ASCII stays as it is.
inline std::string Windows1252ToUtf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size() + text.size() / 8);
    size_t i = 0;
    while (i < text.size()) {
        // Runs of ASCII, most of any text, are copied whole.
        size_t end = i;
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
        utf8.append(text.data() + i, end - i);
        if (end == text.size()) break;
        const Utf8Char& encoded = kWindows1252ToUtf8[static_cast<unsigned char>(text[end]) - 0x80];
        utf8.append(encoded.bytes, encoded.length);
        i = end + 1;
    }
    return utf8;
}

}  // namespace dravlin::platform
