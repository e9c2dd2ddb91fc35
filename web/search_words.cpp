#include "web/search_words.h"

#include <algorithm>
#include <unordered_set>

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

std::string DistinctWords(const std::vector<std::string_view>& texts) {
    // Folding keeps the length of every character of a word, so the words fit in a buffer as
    // long as the texts, which never moves while the set below refers into it.
    size_t length = 0;
    for (const std::string_view text : texts) length += text.size();
    std::string folded;
    folded.reserve(length);
    std::unordered_set<std::string_view> distinct;
    size_t start = 0, characters = 0;
    const auto finish = [&] {
        if (characters > 0 && characters <= kLongestWord) {
            if (!distinct.insert(std::string_view(folded).substr(start)).second) folded.resize(start);
        } else {
            folded.resize(start);
        }
        start = folded.size();
        characters = 0;
    };
    for (const std::string_view text : texts) {
        for (size_t at = 0; at < text.size();) {
            size_t size;
            const char32_t c = DecodeAt(text, at, size);
            at += size;
            if (!IsWordCharacter(c)) {
                finish();
                continue;
            }
            AppendUtf8(folded, FoldCase(c));
            ++characters;
        }
        finish();
    }
    std::vector<std::string_view> words(distinct.begin(), distinct.end());
    std::sort(words.begin(), words.end());
    std::string list;
    list.reserve(folded.size() + words.size());
    for (const std::string_view word : words) {
        list += word;
        list += '\n';
    }
    return list;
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
