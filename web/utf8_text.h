// UTF-8 decoding for the page writers: each code point of a text that may hold bytes that are
// no UTF-8, and the code points that no page may hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dravlin::web {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point at text[at], and its length in bytes: a byte that begins no valid sequence
// (overlong forms and surrogates included) is one U+FFFD of length 1.
char32_t DecodeAt(std::string_view text, size_t at, size_t& length);

void AppendUtf8(std::string& out, char32_t c);

// What a page shows for a code point that HTML forbids or that would be invisible trouble: the
// other C0 controls (tab, line feed and carriage return stay) and DEL as their pictures
// (U+2400..U+2421), C1 controls and noncharacters as U+FFFD; any other code point as it is.
char32_t Shown(char32_t c);

}  // namespace dravlin::web
