/*
 * Converts between bytes and code points by bit arithmetic with no state between calls, so a
 * caller can walk a text by adding each returned length to its position.
 */
#include "web/utf8_text.h"

namespace dravlin::web {

char32_t DecodeAt(std::string_view text, size_t at, size_t& length) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // Stays 1 on every failing return, so decoding resumes at the byte right after the lead and a
    // broken sequence swallows no good text.
    length = 1;
    if (lead < 0x80) return lead;
    size_t count;
    char32_t c, lowest;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1, c = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2, c = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3, c = lead & 0x07, lowest = 0x10000;
    } else {
        return kReplacement;
    }
    for (size_t i = 1; i <= count; ++i) {
        if (at + i >= text.size() || (byte(at + i) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // The bytes E0 80 AF give 0x2F, below 0x800, and are refused as overlong.
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    length = count + 1;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC takes this branch and becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t Shown(char32_t c) {
    if (c == '\t' || c == '\n' || c == '\r') return c;
    if (c < 0x20) return 0x2400 + c;
    // DEL needs its own case, as its picture does not lie at 0x2400 + c.
    if (c == 0x7F) return 0x2421;
    if (c >= 0x80 && c <= 0x9F) return kReplacement;
    // The mask catches the last two code points of each plane, such as 0x1FFFF.
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return kReplacement;
    return c;
}

}  // namespace dravlin::web
