/*
 * Makes names and CIM texts fit to show on a terminal, and measures the result. Both conversions
 * copy ordinary characters and send unsafe ones through the same octal escape, byte by byte.
 */
#include "cli/shown_text.h"

#include <algorithm>
#include <cstdio>

#include "platform/control_characters.h"
#include "platform/windows1252.h"

namespace dravlin::cli {
namespace {

void AppendEscaped(std::string& shown, unsigned char byte) {
    // Room for the backslash, three digits and the closing null: byte 27 becomes \033.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
    shown.append(escaped);
}

}  // namespace

std::string ShownName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    platform::ForEachCharacter(name, [&shown](std::string_view bytes, bool safe) {
        if (safe) {
            shown.append(bytes);
        } else {
            for (const char c : bytes) AppendEscaped(shown, static_cast<unsigned char>(c));
        }
    });
    return shown;
}

std::string ShownCimText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The test is made on the code point, but the escape shows the original byte.
        if (platform::IsControlCharacter(platform::Windows1252CodePoint(byte))) {
            AppendEscaped(shown, byte);
        } else if (byte < 0x80) {
            shown.push_back(c);
        } else {
            const platform::Utf8Char& encoded = platform::kWindows1252ToUtf8[byte - 0x80];
            shown.append(encoded.bytes, encoded.length);
        }
    }
    return shown;
}

size_t ShownWidth(std::string_view shown) {
    // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte character
    // counts once.
    return static_cast<size_t>(std::count_if(shown.begin(), shown.end(),
                                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace dravlin::cli
