#include "mail/quoted_printable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace dravlin::mail {
namespace {

// The bytes written as they are: blanks and printable ASCII but '='.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    plain['\t'] = plain[' '] = true;
    for (int c = '!'; c <= '~'; ++c) plain[static_cast<size_t>(c)] = c != '=';
    return plain;
}();

// Past these many characters on a line, a soft break comes before the next character written as
// it is, or before the next =XX.
constexpr size_t kPlainLineEnd = 74;
constexpr size_t kEscapedLineEnd = 72;

}  // namespace

void AppendQuotedPrintable(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // At most three bytes of each, and a soft break per 24 bytes of the text and at its end.
    const size_t start = out.size();
    out.resize(start + text.size() * 3 + text.size() / 24 * 2 + 8);
    char* to = out.data() + start;
    const auto escape = [&to](unsigned char c) {
        *to++ = '=';
        *to++ = kHex[c >> 4];
        *to++ = kHex[c & 0xF];
    };
    size_t line = 0;  // characters on the line written so far
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const auto c = static_cast<unsigned char>(*at);
        if (c == '\n') {
            *to++ = '\n';
            line = 0;
            ++at;
            continue;
        }
        if (!kPlain[c]) {
            if (line > kEscapedLineEnd) {
                *to++ = '=';
                *to++ = '\n';
                line = 0;
            }
            escape(c);
            line += 3;
            ++at;
            continue;
        }
        if (line > kPlainLineEnd) {
            *to++ = '=';
            *to++ = '\n';
            line = 0;
        }
        // A run of bytes written as they are, up to where the line must break; a blank that
        // ends a line or the text is not among them.
        const char* runEnd = at + std::min<size_t>(kPlainLineEnd + 1 - line, static_cast<size_t>(end - at));
        const char* run = at;
        while (run < runEnd && kPlain[static_cast<unsigned char>(*run)]) ++run;
        const bool lineEnds = run == end || *run == '\n';
        if (lineEnds && (run[-1] == ' ' || run[-1] == '\t')) --run;
        std::memcpy(to, at, static_cast<size_t>(run - at));
        to += run - at;
        line += static_cast<size_t>(run - at);
        at = run;
        if (at < end && lineEnds && (*at == ' ' || *at == '\t')) {
            // The blank is written as =XX; at the text's end a soft break follows it.
            escape(static_cast<unsigned char>(*at));
            line += 3;
            if (++at == end) {
                *to++ = '=';
                *to++ = '\n';
            }
        }
    }
    out.resize(static_cast<size_t>(to - out.data()));
}

}  // namespace dravlin::mail
