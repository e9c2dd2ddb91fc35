// The words that the search page finds messages by, and how the index stores which messages
// hold a word. The page's script splits and folds what is typed by the same rules
// (web/site_assets.cpp), so a word is found however it was written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravlin::web {

// Words longer than this are passed over: they are encoded data, not words anyone types.
inline constexpr size_t kLongestWord = 40;

// Whether a code point belongs to a word: ASCII letters and digits, and every code point from
// U+00C0 on (letters of every script) except the signs among them (U+00D7, U+00F7, the
// punctuation, symbols and box drawing of U+2000..U+2BFF, U+3000..U+303F, U+FE00..U+FE0F,
// U+FEFF, U+FFF0 on).
bool IsWordCharacter(char32_t c);

// The code point in the form the index keeps: A-Z and the Latin-1 capitals U+00C0..U+00DE
// (but U+00D7) as their small letters.
char32_t FoldCase(char32_t c);

// The text with every code point folded, for ordering by name or subject.
std::string FoldText(std::string_view text);

// The distinct folded words of the texts, sorted, each ended by a line feed: one string, so that
// the words of many messages waiting to be stored take little room.
std::string DistinctWords(const std::vector<std::string_view>& texts);

// Whether a comes before b in the order of their UTF-16 code units, which is the order in which
// the search page's script compares strings (and the index's words are sorted).
bool Utf16Less(std::string_view a, std::string_view b);

// The numbers, ascending, as the index stores them: each difference to the one before (the
// first counted from 0) as base-32 digits, most significant first, every digit but the last
// from "ABCDEFGHIJKLMNOPQRSTUVWXYZwxyz+-" and the last from "0123456789abcdefghijklmnopqrstuv",
// so that a list of messages close together takes about a character each.
void AppendNumberList(std::string& out, uint32_t previous, uint32_t number);

}  // namespace dravlin::web
