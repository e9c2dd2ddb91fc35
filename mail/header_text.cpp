#include "mail/header_text.h"

namespace dravlin::mail {
namespace {

// The length of the control character at the start of text (1, or 2 for a C1 character in
// UTF-8); 0 when it begins with none.
size_t ControlLength(std::string_view text) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x20 || first == 0x7F) return 1;
    if (first == 0xC2 && text.size() > 1) {
        const auto second = static_cast<unsigned char>(text[1]);
        if (second >= 0x80 && second <= 0x9F) return 2;
    }
    return 0;
}

// The characters that an encoded word in a phrase may hold as they are (RFC 2047 5 (3)).
bool IsPlainInEncodedWord(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!' || c == '*' ||
           c == '+' || c == '-' || c == '/';
}

constexpr char kHex[] = "0123456789ABCDEF";

// The Q-encoded form of one byte.
std::string QEncoded(unsigned char c) {
    if (IsPlainInEncodedWord(c)) return std::string(1, static_cast<char>(c));
    if (c == ' ') return "_";
    return {'=', kHex[c >> 4], kHex[c & 0xF]};
}

// An encoded word's text: 40 characters, with its frame 52, so that even the first word fits
// on a line after the longest header name written.
constexpr size_t kLongestEncodedText = 40;

}  // namespace

std::string HeaderText(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    while (!utf8.empty()) {
        size_t control = ControlLength(utf8);
        if (control == 0) {
            text.push_back(utf8[0]);
            utf8.remove_prefix(1);
            continue;
        }
        text.push_back(' ');
        while (control > 0) {
            utf8.remove_prefix(control);
            control = utf8.empty() ? 0 : ControlLength(utf8);
        }
    }
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool LooksEncoded(std::string_view text) {
    return text.find("=?") != std::string_view::npos;
}

std::string EncodedWords(std::string_view utf8) {
    std::string words;
    while (!utf8.empty()) {
        // One word, ended before a character that would make it too long; a character is
        // never split, so each word decodes on its own.
        std::string encoded;
        size_t taken = 0;
        while (taken < utf8.size()) {
            size_t length = 1;
            while (taken + length < utf8.size() && (static_cast<unsigned char>(utf8[taken + length]) & 0xC0) == 0x80) {
                ++length;
            }
            std::string character;
            for (size_t i = 0; i < length; ++i) character += QEncoded(static_cast<unsigned char>(utf8[taken + i]));
            if (!encoded.empty() && encoded.size() + character.size() > kLongestEncodedText) break;
            encoded += character;
            taken += length;
        }
        if (!words.empty()) words.push_back(' ');
        words += "=?UTF-8?Q?" + encoded + "?=";
        utf8.remove_prefix(taken);
    }
    return words;
}

std::string ExtendedParameterValue(std::string_view utf8) {
    std::string value = "UTF-8''";
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        const bool attributeChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                   std::string_view("!#$&+-.^_`|~").find(byte) != std::string_view::npos;
        if (attributeChar) {
            value.push_back(byte);
        } else {
            value += {'%', kHex[c >> 4], kHex[c & 0xF]};
        }
    }
    return value;
}

}  // namespace dravlin::mail
