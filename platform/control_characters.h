// The characters that no listing, status line or name of an export carries as they are: every
// control character (C0 with DEL, and C1), which a terminal takes as commands (ESC and CSI begin
// escape sequences, BEL rings), and the bidirectional controls, which make a name read as
// another; and the bytes of a name that are no valid UTF-8, which have no character to show.
#pragma once

#include <cstddef>
#include <string_view>

namespace dravlin::platform {

constexpr bool IsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

struct Utf8Character {
    char32_t codePoint = 0;
    size_t length = 0;  // 0: the first byte begins no valid character
};

// The character at the start of text, in its shortest form and no surrogate, at most U+10FFFF.
constexpr Utf8Character DecodeUtf8(std::string_view text) {
    if (text.empty()) return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1};
    // The lead byte gives the length, and with it the least code point of that length.
    const size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || text.size() < length) return {};
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t codePoint = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {};
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {};
    return {codePoint, length};
}

// Calls take(bytes, safe) for each character of the UTF-8 text in order: safe is false for a
// control character and for each byte that begins no valid character, which comes alone.
template <typename Take>
void ForEachCharacter(std::string_view text, Take take) {
    while (!text.empty()) {
        const Utf8Character character = DecodeUtf8(text);
        const size_t length = character.length != 0 ? character.length : 1;
        take(text.substr(0, length), character.length != 0 && !IsControlCharacter(character.codePoint));
        text.remove_prefix(length);
    }
}

}  // namespace dravlin::platform
