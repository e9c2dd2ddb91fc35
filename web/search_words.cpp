#include "web/search_words.h"

#include <algorithm>

#include "web/utf8_text.h"

namespace dravlin::web {

bool IsWordCharacter(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
    if ((c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE00 && c <= 0xFE0F)) return false;
    return c != 0xFEFF && c < 0xFFF0;
}

char32_t FoldCase(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

std::string FoldText(std::string_view text) {
    std::string folded;
    for (size_t at = 0; at < text.size();) {
        size_t length;
        AppendUtf8(folded, FoldCase(DecodeAt(text, at, length)));
        at += length;
    }
    return folded;
}

std::vector<std::string> DistinctWords(const std::vector<std::string_view>& texts) {
    std::vector<std::string> words;
    std::string word;
    size_t characters = 0;
    const auto finish = [&] {
        if (characters > 0 && characters <= kLongestWord) words.push_back(word);
        word.clear();
        characters = 0;
    };
    for (const std::string_view text : texts) {
        for (size_t at = 0; at < text.size();) {
            size_t length;
            const char32_t c = DecodeAt(text, at, length);
            at += length;
            if (!IsWordCharacter(c)) {
                finish();
                continue;
            }
            AppendUtf8(word, FoldCase(c));
            ++characters;
        }
        finish();
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

bool Utf16Less(std::string_view a, std::string_view b) {
    // UTF-8 orders as UTF-16 does but for the code points above U+FFFF, whose surrogates come
    // before U+E000..U+FFFF: they compare as if they stood at U+D800.
    const auto unit = [](char32_t c) { return c > 0xFFFF ? char32_t{0xD800} + ((c - 0x10000) >> 10) : c; };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        size_t la, lb;
        const char32_t x = DecodeAt(a, i, la), y = DecodeAt(b, j, lb);
        if (x != y) {
            if (unit(x) != unit(y)) return unit(x) < unit(y);
            return x < y;  // two code points of one high surrogate order as their low ones
        }
        i += la;
        j += lb;
    }
    return a.size() - i < b.size() - j;
}

void AppendNumberList(std::string& out, uint32_t previous, uint32_t number) {
    static constexpr char kMore[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZwxyz+-";
    static constexpr char kLast[] = "0123456789abcdefghijklmnopqrstuv";
    uint32_t difference = number - previous;
    char digits[8];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>(difference & 31);
        difference >>= 5;
    } while (difference != 0);
    while (count > 1) out += kMore[static_cast<unsigned char>(digits[--count])];
    out += kLast[static_cast<unsigned char>(digits[0])];
}

}  // namespace dravlin::web
