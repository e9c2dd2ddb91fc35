#include "engine/body_filter.h"

#include <cstring>
#include <string>
#include <string_view>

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

// Pass 1: Ctrl-Z and the CR of each CR LF vanish. In place: the text only shrinks.
size_t RemoveDosCharacters(char* t, size_t n) {
    size_t w = 0;
    for (size_t r = 0; r < n; ++r) {
        const char c = t[r];
        if (c == kCtrlZ || (c == kCr && r + 1 < n && t[r + 1] == kLf)) continue;
        t[w++] = c;
    }
    t[w] = 0;
    return w;
}

// Pass 2: the '@' codes, and single line breaks inside a paragraph joined into blanks.
// In place: no rule makes the text longer.
size_t ApplyCodesAndJoin(char* t, size_t n, bool join) {
    bool literal = false;
    size_t w = 0, r = 0;
    while (r < n) {
        const char c = t[r];
        const size_t left = n - r;  // characters from the examined one to the end
        if (c == kLf) {
            if (left > 2 && t[r + 1] == '@' && t[r + 2] == 'b') {
                t[w++] = kLf;  // a line break followed by @b: the code goes, the break stays
                r += 3;
            } else if (w > 0 && t[w - 1] == kLf) {
                t[w++] = kLf;  // an empty line separates paragraphs
                ++r;
            } else if (left > 1 && (t[r + 1] == ' ' || t[r + 1] == '\t' || t[r + 1] == kLf)) {
                t[w++] = kLf;  // an indented line, or the first of several breaks
                ++r;
            } else {
                const bool joined = join && !literal && w > 0;  // a break at the start stays
                t[w++] = joined ? ' ' : kLf;
                ++r;
            }
        } else if (c == '@' && left > 1) {
            const char code = t[r + 1];
            if (code == '@') {
                t[w++] = '@';
                r += 2;
            } else if (code == 'l') {
                literal = !literal;
                r += 2;  // the character after the code is examined next
            } else if (code == 'b') {
                if (left > 2 && t[r + 2] == kLf) {
                    r += 2;  // the code goes; its break and every break after it stay, unjoined
                    while (r < n && t[r] == kLf) t[w++] = t[r++];
                } else {
                    t[w++] = kLf;
                    r += 2;
                }
            } else {
                t[w++] = c;
                ++r;
            }
        } else {
            t[w++] = c;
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
    size_t w = 0, col = 0;
    complete = true;
    for (size_t r = 0; r < n; ++r) {
        const char c = in[r];
        const size_t length = w + n - r;
        if (c == '\t') {
            const size_t width = 8 - col % 8;
            if (length + width - 1 > kMaxBodyLength) {
                complete = false;
                return CopyRest(out, w, in, r, n);
            }
            std::memset(out + w, ' ', width);
            w += width;
            col += width;
        } else if (c == '"') {
            if (length + 1 > kMaxBodyLength) {
                complete = false;
                return CopyRest(out, w, in, r, n);
            }
            out[w++] = '"';
            out[w++] = '"';
            ++col;
        } else {
            out[w++] = c;
            col = (c == kLf) ? 0 : col + 1;
        }
    }
    out[w] = 0;
    return w;
}

// Pass 4, wrapping: each line holds at most width columns; a long line breaks at its last
// blank that fits, after a hyphen, or is cut after width columns.
size_t Wrap(const char* in, size_t n, char* out, size_t width, bool& complete) {
    size_t w = 0, r = 0;
    complete = true;
    while (r < n) {
        size_t col = 0, k = 0;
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
        if (col < width || (r + k < n && in[r + k] == kLf)) {
            const size_t take = (r + k < n) ? k + 1 : k;  // the line and its break, if any
            std::memcpy(out + w, in + r, take);
            w += take;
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

bool FilterBodyText(char* text, char* scratch, uint16_t flags, bool join, uint16_t lineLength) {
    size_t length = RemoveDosCharacters(text, std::strlen(text));
    length = ApplyCodesAndJoin(text, length, join);
    bool complete = true;
    if (flags & OPT_DATABASE) {
        length = PrepareDatabaseField(text, length, scratch, complete);
    } else if (flags & OPT_WRAP) {
        length = Wrap(text, length, scratch, lineLength - 1u, complete);
    } else {
        return true;
    }
    std::memcpy(text, scratch, length + 1);
    return complete;
}

bool FilterBody(Engine& engine, char* text, uint16_t flags, bool join) {
    return FilterBodyText(text, engine.filterScratch.get(), flags, join, engine.lineLength);
}

void WriteBodySection(Engine& engine, char* text, uint16_t flags, bool join) {
    FilterBody(engine, text, flags, join);
    std::string rule = "\n" + engine.margin;
    rule.append(engine.lineLength - 1u, (flags & OPT_ANSI) ? '-' : '\xC4');
    rule += "\n\n";
    engine.output.Write(rule);
    std::string_view body(text);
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
