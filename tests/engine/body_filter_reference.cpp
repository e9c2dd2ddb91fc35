#include "tests/engine/body_filter_reference.h"

#include <cstddef>
#include <cstring>

#include "dravlinw.h"

namespace dravlin::test {
namespace {

// The longest text the work buffer holds in front of its terminator. Written out here rather
// than taken from the engine, so that a wrong limit there shows up as a difference.
constexpr size_t kLimit = 65503;

constexpr char kCtrlZ = 0x1A;
constexpr char kCr = 0x0D;
constexpr char kLf = 0x0A;

// The text and its length, changed only by shifting the rest of it, terminator included.
struct Text {
    char* t;
    size_t len;

    void Remove(size_t at, size_t n) {
        std::memmove(t + at, t + at + n, len - at - n + 1);
        len -= n;
    }
    void Insert(size_t at, char c) {
        std::memmove(t + at + 1, t + at, len - at + 1);
        t[at] = c;
        ++len;
    }
};

void RemoveDosCharacters(Text& x) {
    size_t j = 0;
    while (j < x.len) {
        const char c = x.t[j];
        if (c == kCtrlZ || (c == kCr && j + 1 < x.len && x.t[j + 1] == kLf)) {
            x.Remove(j, 1);  // what moved into place is examined next
        } else {
            ++j;
        }
    }
}

void ApplyCodesAndJoin(Text& x, bool join) {
    bool literal = false;
    size_t j = 0;
    while (j < x.len) {
        const char c = x.t[j];
        if (c == kLf) {
            if (j + 2 < x.len && x.t[j + 1] == '@' && x.t[j + 2] == 'b') {
                x.Remove(j + 1, 2);
            } else if (j > 0 && x.t[j - 1] == kLf) {
                // an empty line: kept
            } else if (j + 1 < x.len && (x.t[j + 1] == ' ' || x.t[j + 1] == '\t' || x.t[j + 1] == kLf)) {
                // an indented line, or the first of several breaks: kept
            } else if (join && !literal && j > 0) {
                x.t[j] = ' ';
            }
        } else if (c == '@' && j + 1 < x.len) {
            const char code = x.t[j + 1];
            if (code == '@') {
                x.Remove(j + 1, 1);
            } else if (code == 'l') {
                x.Remove(j, 2);
                literal = !literal;
                continue;  // position j again
            } else if (code == 'b') {
                if (j + 2 < x.len && x.t[j + 2] == kLf) {
                    x.Remove(j, 2);
                    // j stops on the last break of the run; the step below leaves the run.
                    while (j + 1 < x.len && x.t[j + 1] == kLf) ++j;
                } else {
                    x.t[j] = kLf;
                    x.Remove(j + 1, 1);
                }
            }
        }
        ++j;
    }
}

bool PrepareDatabaseField(Text& x) {
    size_t col = 0;
    size_t j = 0;
    while (j < x.len) {
        const char c = x.t[j];
        if (c == '\t') {
            const size_t blanks = 8 - col % 8;
            if (x.len + blanks - 1 > kLimit) return false;
            x.t[j] = ' ';
            for (size_t i = 1; i < blanks; ++i) x.Insert(j + 1, ' ');
            j += blanks;
            col += blanks;
        } else if (c == '"') {
            if (x.len + 1 > kLimit) return false;
            x.Insert(j + 1, '"');
            j += 2;
            col += 1;
        } else if (c == kLf) {
            col = 0;
            ++j;
        } else {
            ++col;
            ++j;
        }
    }
    return true;
}

bool Wrap(Text& x, size_t width) {
    size_t s = 0;
    while (s < x.len) {
        size_t col = 0;
        size_t k = 0;
        while (col < width && s + k < x.len) {
            const char c = x.t[s + k];
            if (c == '\t') {
                col = col + 8 - col % 8;
            } else if (c != kLf) {
                col += 1;
            }
            if (c == kLf) break;
            ++k;
        }
        if (col < width || x.t[s + k] == kLf) {
            s = s + k + 1;
            continue;
        }
        const size_t m = k;
        bool found = false;
        for (k = m; k >= 1; --k) {
            if (x.t[s + k] == ' ') {
                x.t[s + k] = kLf;
                found = true;
                break;
            }
            if (x.t[s + k] == '-' && k < m) {
                if (x.len >= kLimit) return false;
                x.Insert(s + k + 1, kLf);
                found = true;
                break;
            }
        }
        if (!found) {
            if (x.len >= kLimit) return false;
            x.Insert(s + m, kLf);
            k = m;
        }
        s = s + k + 1;
    }
    return true;
}

}  // namespace

bool ReferenceFilterBody(char* text, uint16_t flags, bool join, uint16_t lineLength) {
    Text x{text, std::strlen(text)};
    RemoveDosCharacters(x);
    ApplyCodesAndJoin(x, join);
    if (flags & OPT_DATABASE) return PrepareDatabaseField(x);
    if (flags & OPT_WRAP) return Wrap(x, lineLength - 1u);
    return true;
}

}  // namespace dravlin::test
