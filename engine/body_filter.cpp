#include "engine/body_filter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dravlinw.h"
#include "engine/cim_records.h"

namespace dravlin::engine {
namespace {

constexpr char kCtrlZ = 0x1A;
constexpr char kCr = 0x0D;
constexpr char kLf = 0x0A;

// Every pass keeps the text as two parts: what it has produced so far (out, w characters)
// and what it has not looked at yet (in[r..n)). The text the passes are defined on is the
// two joined, so its length is w + n - r and the position being examined is w.
//
// Each pass acts on a few characters only; the runs of other characters between them are
// found many at a time and copied whole.

// The index of the first of the characters cs in text[from..to), or to. Sixteen or eight
// characters at a time, without a call: most runs between two such characters are short, and
// some bodies are nothing else.
template <typename... Chars>
inline size_t FindFirstOf(const char* text, size_t from, size_t to, Chars... cs) {
    const auto isOne = [=](char c) { return ((c == cs) || ...); };
    size_t i = from;
#if defined(__SSE2__)
    if (i < to && isOne(text[i])) return i;  // bodies of nothing but such characters
    for (; i + 16 <= to; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        __m128i found = _mm_setzero_si128();
        ((found = _mm_or_si128(found, _mm_cmpeq_epi8(v, _mm_set1_epi8(cs)))), ...);
        const int hits = _mm_movemask_epi8(found);
        if (hits != 0) return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(hits)));
    }
#else
    // The next few one by one: where such characters lie close together (a body of CR LF pairs,
    // of quotes or of tabs) that is all it takes.
    for (const size_t nearEnd = std::min(to, from + 4); i < nearEnd; ++i) {
        if (isOne(text[i])) return i;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101ull;
        constexpr uint64_t kHighs = 0x8080808080808080ull;
        // A zero byte of v ^ (c in every byte) sets its high bit here; bits above the lowest true
        // one may be set by the borrow, so only the lowest counts, and it is exact.
        const auto zeroBytes = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
        for (; i + 8 <= to; i += 8) {
            uint64_t v;
            std::memcpy(&v, text + i, 8);
            const uint64_t hits = (zeroBytes(v ^ (kOnes * static_cast<unsigned char>(cs))) | ...);
            if (hits != 0) return i + static_cast<size_t>(std::countr_zero(hits) / 8);
        }
    }
    for (; i < to; ++i) {
        if (isOne(text[i])) return i;
    }
    return to;
}

// Moves the characters in[r..to) to out + w (the two may overlap: out + w never lies after in + r).
// Short runs are copied one by one: a call would cost more than the copy.
inline void CopyRun(char* out, size_t& w, const char* in, size_t& r, size_t to) {
    const size_t length = to - r;
    if (length > 16) {
        if (out + w != in + r) std::memmove(out + w, in + r, length);
    } else {
        for (size_t i = 0; i < length; ++i) out[w + i] = in[r + i];  // front to back: safe when they overlap
    }
    w += length;
    r = to;
}

// The cleaning, in place: the text only shrinks. It is defined as two passes, of which the
// second reads what the first gives:
//   the DOS characters: Ctrl-Z and the CR of each CR LF vanish;
//   the '@' codes, and single line breaks inside a paragraph joined into blanks.
// Both are made in one pass over the text: the second pass's characters are the text's less
// those that the first removes, and where a rule looks ahead it skips them (next).
size_t CleanText(char* t, size_t n, bool join) {
    // The first character at or after p that the DOS pass keeps, or n.
    const auto next = [t, n](size_t p) {
        while (p < n && (t[p] == kCtrlZ || (t[p] == kCr && p + 1 < n && t[p + 1] == kLf))) ++p;
        return p;
    };
    bool literal = false;
    size_t w = 0, r = 0;
    while (r < n) {
        CopyRun(t, w, t, r, FindFirstOf(t, r, n, kLf, '@', kCr, kCtrlZ));
        if (r == n) break;
        char c = t[r];
        if (c == kCtrlZ) {
            ++r;
            continue;
        }
        if (c == kCr) {
            if (r + 1 == n || t[r + 1] != kLf) {
                t[w++] = kCr;  // a CR alone is an ordinary character
                ++r;
                continue;
            }
            c = kLf;  // the CR of a CR LF goes; its LF is examined
            ++r;
        }
        const size_t n1 = next(r + 1);  // the next character, or n
        if (c == kLf) {
            const size_t n2 = n1 < n && t[n1] == '@' ? next(n1 + 1) : n;
            if (n2 < n && t[n2] == 'b') {
                t[w++] = kLf;  // a line break followed by @b: the code goes, the break stays
                r = n2 + 1;
            } else if (w > 0 && t[w - 1] == kLf) {
                t[w++] = kLf;  // an empty line separates paragraphs
                ++r;
            } else if (n1 < n && (t[n1] == ' ' || t[n1] == '\t' || t[n1] == kLf)) {
                t[w++] = kLf;  // an indented line, or the first of several breaks
                ++r;
            } else {
                const bool joined = join && !literal && w > 0;  // a break at the start stays
                t[w++] = joined ? ' ' : kLf;
                ++r;
            }
        } else if (n1 < n) {  // an '@'
            const char code = t[n1];
            if (code == '@') {
                t[w++] = '@';
                r = n1 + 1;
            } else if (code == 'l') {
                literal = !literal;
                r = n1 + 1;  // the character after the code is examined next
            } else if (code == 'b') {
                const size_t n2 = next(n1 + 1);
                if (n2 < n && t[n2] == kLf) {
                    // The code goes; its break and every break after it stay, unjoined.
                    for (r = n2; r < n && t[r] == kLf; r = next(r + 1)) t[w++] = kLf;
                } else {
                    t[w++] = kLf;
                    r = n1 + 1;
                }
            } else {
                t[w++] = c;
                ++r;
            }
        } else {
            t[w++] = c;  // an '@' that ends the text
            ++r;
        }
    }
    t[w] = 0;
    return w;
}

// Copies what a stopped pass has not processed behind what it has.
size_t CopyRest(char* out, size_t w, const char* in, size_t r, size_t n) {
    std::memcpy(out + w, in + r, n - r);
    w += n - r;
    out[w] = 0;
    return w;
}

// Pass 3, database export: tabs expanded to blanks, double quotes doubled.
size_t PrepareDatabaseField(const char* in, size_t n, char* out, bool& complete) {
    // The column of a tab is the count of characters since the last line break, each tab
    // counted as its width. It is worked out only at a tab, back to the line break or to the
    // tab before (after which the column was colAt at in[colFrom]), so a text without tabs is
    // scanned once and no character is looked at more than twice.
    size_t w = 0, r = 0, colFrom = 0, colAt = 0;
    complete = true;
    while (r < n) {
        CopyRun(out, w, in, r, FindFirstOf(in, r, n, '\t', '"'));
        if (r == n) break;

        const size_t length = w + n - r;
        if (in[r] == '\t') {
            size_t lineStart = r;
            while (lineStart > colFrom && in[lineStart - 1] != kLf) --lineStart;
            const size_t col = lineStart > colFrom ? r - lineStart : colAt + (r - colFrom);
            const size_t width = 8 - col % 8;
            if (length + width - 1 > kMaxBodyLength) {
                complete = false;
                return CopyRest(out, w, in, r, n);
            }
            std::memset(out + w, ' ', width);
            w += width;
            colFrom = r + 1;
            colAt = col + width;
        } else {
            if (length + 1 > kMaxBodyLength) {
                complete = false;
                return CopyRest(out, w, in, r, n);
            }
            out[w++] = '"';
            out[w++] = '"';
        }
        ++r;
    }
    out[w] = 0;
    return w;
}

// The characters of the line that starts at in + r and the columns they fill: the loop stops
// at a line break, at the end of the text, or once width columns are filled.
size_t MeasureLine(const char* in, size_t n, size_t r, size_t width, size_t& col) {
    // Up to the first tab each character fills one column, so a scan finds the break or the width.
    const size_t span = std::min(width + 1, n - r);
    const size_t found = FindFirstOf(in, r, r + span, kLf, '\t') - r;
    if (found == span || in[r + found] == kLf || found >= width) {
        col = std::min(found, width);
        return col;
    }
    size_t k = found;
    col = found;
    while (col < width && r + k < n) {
        const char c = in[r + k];
        if (c == '\t') {
            col += 8 - col % 8;
        } else if (c != kLf) {
            ++col;
        }
        if (c == kLf) break;
        ++k;
    }
    return k;
}

// Pass 4, wrapping: each line holds at most width columns; a long line breaks at its last
// blank that fits, after a hyphen, or is cut after width columns.
size_t Wrap(const char* in, size_t n, char* out, size_t width, bool& complete) {
    size_t w = 0, r = 0;
    complete = true;
    while (r < n) {
        size_t col = 0;
        size_t k = MeasureLine(in, n, r, width, col);
        if (col < width || (r + k < n && in[r + k] == kLf)) {
            const size_t take = (r + k < n) ? k + 1 : k;  // the line and its break, if any
            size_t from = r;
            CopyRun(out, w, in, from, r + take);
            r += k + 1;
            continue;
        }
        const size_t m = k;
        const size_t length = w + n - r;
        bool broken = false;
        for (k = m; k >= 1; --k) {
            const char c = in[r + k];  // in[n] is the terminator: never a break point
            if (c == ' ') {
                std::memcpy(out + w, in + r, k);
                w += k;
                out[w++] = kLf;
                r += k + 1;
                broken = true;
                break;
            }
            if (c == '-' && k < m) {
                if (length >= kMaxBodyLength) {
                    complete = false;
                    return CopyRest(out, w, in, r, n);
                }
                std::memcpy(out + w, in + r, k + 1);
                w += k + 1;
                out[w++] = kLf;
                r += k + 1;
                broken = true;
                break;
            }
        }
        if (!broken) {
            if (length >= kMaxBodyLength) {
                complete = false;
                return CopyRest(out, w, in, r, n);
            }
            std::memcpy(out + w, in + r, m);
            w += m;
            out[w++] = kLf;
            r += m;
        }
    }
    out[w] = 0;
    return w;
}

}  // namespace

size_t CleanBodyText(char* text, bool join) {
    return CleanText(text, std::strlen(text), join);
}

std::string_view FormBodyText(std::string_view cleaned, char* scratch, uint16_t flags, uint16_t lineLength,
                              bool& complete) {
    complete = true;
    size_t length = 0;
    if (flags & OPT_DATABASE) {
        length = PrepareDatabaseField(cleaned.data(), cleaned.size(), scratch, complete);
    } else if (flags & OPT_WRAP) {
        length = Wrap(cleaned.data(), cleaned.size(), scratch, lineLength - 1u, complete);
    } else {
        return cleaned;
    }
    return std::string_view(scratch, length);
}

bool FilterBodyText(char* text, char* scratch, uint16_t flags, bool join, uint16_t lineLength) {
    const size_t length = CleanBodyText(text, join);
    bool complete = true;
    const std::string_view formed = FormBodyText(std::string_view(text, length), scratch, flags, lineLength, complete);
    if (formed.data() != text) std::memcpy(text, formed.data(), formed.size() + 1);
    return complete;
}

std::string_view FormBody(Engine& engine, std::string_view cleaned, uint16_t flags) {
    bool complete = true;
    return FormBodyText(cleaned, engine.filterScratch.get(), flags, engine.lineLength, complete);
}

void WriteBodySection(Engine& engine, std::string_view cleaned, uint16_t flags) {
    // The longest rule a line holds, cut to the line length.
    static const std::string kAnsiRule(254, '-');
    static const std::string kOemRule(254, '\xC4');
    std::string_view body = FormBody(engine, cleaned, flags);
    engine.output.Write("\n");
    engine.output.Write(engine.margin);
    engine.output.Write(std::string_view((flags & OPT_ANSI) ? kAnsiRule : kOemRule).substr(0, engine.lineLength - 1u));
    engine.output.Write("\n\n");
    if ((flags & OPT_WRAP) && !engine.margin.empty()) {
        while (!body.empty()) {
            const size_t lineEnd = body.find(kLf);
            const size_t take = lineEnd == std::string_view::npos ? body.size() : lineEnd + 1;
            engine.output.Write(engine.margin);
            engine.output.Write(body.substr(0, take));
            body.remove_prefix(take);
        }
    } else {
        engine.output.Write(body);
    }
    engine.output.Write("\n");
}

}  // namespace dravlin::engine
