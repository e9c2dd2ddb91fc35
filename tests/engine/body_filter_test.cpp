#include "engine/body_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravlinw.h"
#include "engine/engine.h"
#include "tests/engine/body_filter_reference.h"
#include "tests/support/engine_run.h"

namespace dravlin::test {
namespace {

constexpr size_t kLimit = 65503;
constexpr char kGarbage = '\x5A';  // fills the buffers past the text: nothing may read it as text

struct Filtered {
    std::string text;
    bool result = false;
};

// Buffers of the work buffer's size, allocated once per test: the filters may use every byte.
// Every byte that is not the text is garbage, so a filter that reads past the terminator, or
// counts on what its scratch room held before, differs from the reference.
class FilterBuffers {
public:
    FilterBuffers() : text_(new char[WORK_BUFFER_SIZE]), scratch_(new char[WORK_BUFFER_SIZE]) {
        std::memset(text_.get(), kGarbage, WORK_BUFFER_SIZE);
        std::memset(scratch_.get(), kGarbage, WORK_BUFFER_SIZE);
    }

    Filtered Fast(std::string_view body, uint16_t flags, bool join, uint16_t lineLength) {
        Load(body);
        std::memset(scratch_.get(), kGarbage, scratchUsed_);
        const bool result = engine::FilterBodyText(text_.get(), scratch_.get(), flags, join, lineLength);
        const Filtered filtered = Done(result);
        // The fast filter builds no pass longer than its input or its result in the scratch room.
        scratchUsed_ = std::max(body.size(), filtered.text.size()) + 1;
        return filtered;
    }

    Filtered Reference(std::string_view body, uint16_t flags, bool join, uint16_t lineLength) {
        Load(body);
        return Done(ReferenceFilterBody(text_.get(), flags, join, lineLength));
    }

private:
    void Load(std::string_view body) {
        std::memset(text_.get(), kGarbage, std::max(textUsed_, body.size() + 1));
        std::memcpy(text_.get(), body.data(), body.size());
        text_[body.size()] = 0;
        textUsed_ = body.size() + 1;
    }

    Filtered Done(bool result) {
        Filtered filtered{text_.get(), result};
        textUsed_ = std::max(textUsed_, filtered.text.size() + 1);
        return filtered;
    }

    std::unique_ptr<char[]> text_;
    std::unique_ptr<char[]> scratch_;
    size_t textUsed_ = 0;     // bytes of text_ that may not be garbage
    size_t scratchUsed_ = 0;  // the same for scratch_
};

std::string Repeat(std::string_view piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

std::string A(size_t n) {
    return std::string(n, 'a');
}
std::string B(size_t n) {
    return std::string(n, 'b');
}

struct Example {
    const char* name;
    std::string input;
    uint16_t flags;
    bool join;
    uint16_t lineLength;
    std::string expected;
    bool result = true;
};

std::vector<Example> WorkedExamples() {
    constexpr uint16_t kWrap = OPT_WRAP;
    constexpr uint16_t kDb = OPT_DATABASE;
    // 13 words "word" a line at W = 64: the blank after the 13th is the first character that
    // does not fit, so it becomes the break; 65503 characters in all, none of them added.
    const std::string words = Repeat(Repeat("word ", 13), 1007) + Repeat("word ", 9) + "wor";
    std::string wordsWrapped = words;
    for (size_t i = 64; i < 1007 * 65; i += 65) wordsWrapped[i] = '\n';
    return {
        {"dos line ends joined", "Hello\r\nworld\r\n\x1A", 0, true, 80, "Hello world "},
        {"dos line ends kept", "Hello\r\nworld\r\n\x1A", 0, false, 80, "Hello\nworld\n"},
        {"ctrl-z run", "a\032\032b\032", 0, true, 80, "ab"},
        {"lone cr stays", "a\rb\r", 0, true, 80, "a\rb\r"},
        {"cr before cr lf", "a\r\r\nb", 0, false, 80, "a\r\nb"},
        // The walk does not go back: a CR already passed stays when a Ctrl-Z after it vanishes.
        {"cr before ctrl-z and lf", "a\r\032\nb", 0, false, 80, "a\r\nb"},
        {"empty line kept", "a\nb\n\nc\nd", 0, true, 80, "a b\n\nc d"},
        {"indented line kept", "a\n b\n\tc", 0, true, 80, "a\n b\n\tc"},
        {"single break joined", "a\nb", 0, true, 80, "a b"},
        {"single break without join", "a\nb", 0, false, 80, "a\nb"},
        {"break at start kept", "\nab\ncd", 0, true, 80, "\nab cd"},
        {"at at l is no code", "@@la\nb", 0, true, 80, "@la b"},
        {"at at", "a@@@@b@@", 0, true, 80, "a@@b@"},
        {"literal keeps the last break", "a@lb\n", 0, true, 80, "ab\n"},
        {"break before a code is joined", "a\n@l b", 0, true, 80, "a  b"},
        {"literal between codes", "a\nb@lc\nd\ne@lf\ng", 0, true, 80, "a bc\nd\nef g"},
        {"at b in a line", "x@by", 0, true, 80, "x\ny"},
        {"at b at the end", "x@b", 0, true, 80, "x\n"},
        {"at b before breaks", "x@b\n\n\ny\nz", 0, true, 80, "x\n\n\ny z"},
        {"at b before dos breaks", "x@b\r\n\r\ny", 0, true, 80, "x\n\ny"},
        {"at b after a break", "a\n@bc\nd", 0, true, 80, "a\nc d"},
        {"at b after a break at the end", "a\n@b", 0, true, 80, "a\n"},
        {"other at stays", "a@x\nb@", 0, true, 80, "a@x b@"},
        {"wrap at blank", A(60) + " " + B(10), kWrap, true, 65, A(60) + "\n" + B(10)},
        {"wrap at the blank that does not fit", A(64) + " " + B(3), kWrap, true, 65, A(64) + "\n" + B(3)},
        {"wrap cuts a word", A(70), kWrap, true, 65, A(64) + "\n" + A(6)},
        {"wrap after hyphen", A(60) + "-" + B(10), kWrap, true, 65, A(60) + "-\n" + B(10)},
        {"full line with break", A(64) + "\n" + B(3), kWrap, false, 65, A(64) + "\n" + B(3)},
        {"full last line", A(64), kWrap, true, 65, A(64) + "\n"},
        {"full last line of words", A(30) + " " + B(33), kWrap, true, 65, A(30) + "\n" + B(33)},
        {"blank at line start unused", " " + A(70), kWrap, true, 65, " " + A(63) + "\n" + A(7)},
        {"hyphen that does not fit unused", A(64) + "-b", kWrap, true, 65, A(64) + "\n-b"},
        {"tabs in wrap", Repeat("\t", 8) + "x", kWrap, true, 65, Repeat("\t", 8) + "\nx"},
        {"line length 255", A(260), kWrap, true, 255, A(254) + "\n" + A(6)},
        {"no wrap keeps long lines", A(70), 0, true, 65, A(70)},
        {"database tab at column 3", "abc\td", kDb, true, 80, "abc     d"},
        {"database quotes", "say \"hi\"", kDb, true, 80, "say \"\"hi\"\""},
        {"database quote pair is one column", "\"\tx", kDb, true, 80, "\"\"       x"},
        {"database column after break", "ab\n\tx", kDb, false, 80, "ab\n        x"},
        {"database does not wrap", A(70), kDb | kWrap, true, 65, A(70)},
        {"wrap stops at the limit", A(kLimit - 1), kWrap, true, 65, A(64) + "\n" + A(kLimit - 65), false},
        {"hyphen break at the limit", A(60) + "-" + A(kLimit - 61), kWrap, true, 65, A(60) + "-" + A(kLimit - 61),
         false},
        {"blank breaks need no room", words, kWrap, true, 65, wordsWrapped},
        {"quote fills the limit", A(kLimit - 2) + "\"", kDb, true, 80, A(kLimit - 2) + "\"\""},
        {"quote beyond the limit", A(kLimit - 3) + "\"\"", kDb, true, 80, A(kLimit - 3) + "\"\"\"", false},
        {"tab fills the limit", A(kLimit - 9) + "\n\t", kDb, false, 80, A(kLimit - 9) + "\n        "},
        {"tab beyond the limit stays", A(kLimit - 8) + "\n\t", kDb, false, 80, A(kLimit - 8) + "\n\t", false},
        {"second tab beyond the limit", A(kLimit - 15) + "\t\t", kDb, true, 80, A(kLimit - 15) + "        \t", false},
    };
}

TEST(BodyFilter, WorkedExamples) {
    FilterBuffers buffers;
    for (const Example& example : WorkedExamples()) {
        SCOPED_TRACE(example.name);
        const Filtered fast = buffers.Fast(example.input, example.flags, example.join, example.lineLength);
        EXPECT_EQ(fast.text, example.expected);
        EXPECT_EQ(fast.result, example.result);
        // The reference is held to the same examples, so the differential test below compares
        // against something that is right where the description shows the bytes.
        const Filtered reference = buffers.Reference(example.input, example.flags, example.join, example.lineLength);
        EXPECT_EQ(reference.text, example.expected);
        EXPECT_EQ(reference.result, example.result);
    }
}

// One body section written by an engine into a file of its own.
std::string WriteSection(std::string_view body, uint16_t flags, const std::string& margin, uint16_t lineLength,
                         bool join = true) {
    TempDir dir;
    engine::Engine engine;
    EXPECT_EQ(engine::InitEngine(engine), ENGINE_OK);
    engine.margin = margin;
    engine.lineLength = lineLength;
    EXPECT_TRUE(engine.output.Open(dir.File("out.txt"), false));
    char* text = engine.bodyBuffer.get();
    std::memcpy(text, body.data(), body.size());
    text[body.size()] = 0;
    const size_t cleaned = engine::CleanBodyText(text, join);
    engine::WriteBodySection(engine, std::string_view(text, cleaned), flags);
    engine.output.Close();
    engine::ExitEngine(engine);
    return ReadFile(dir.File("out.txt"));
}

TEST(BodyFilter, WriteBodySection) {
    const std::string dashes(64, '-');
    const std::string boxRule(64, '\xC4');
    const std::string body = A(60) + " " + B(10) + "\r\n\r\nlast";
    struct Case {
        const char* name;
        std::string body;
        uint16_t flags;
        std::string margin;
        bool join;
        std::string expected;
    } cases[] = {
        {"ansi rule, margin on every wrapped line", body, OPT_WRAP | OPT_ANSI, "   ", true,
         "\n   " + dashes + "\n\n   " + A(60) + "\n   " + B(10) + "\n   \n   last\n"},
        {"oem rule", body, OPT_WRAP, "", true, "\n" + boxRule + "\n\n" + A(60) + "\n" + B(10) + "\n\nlast\n"},
        {"no margin after the last break", "a\nb\n", OPT_WRAP | OPT_ANSI, "  ", false,
         "\n  " + dashes + "\n\n  a\n  b\n\n"},
        {"whole text without wrap", body, OPT_ANSI, "   ", true,
         "\n   " + dashes + "\n\n" + A(60) + " " + B(10) + "\n\nlast\n"},
        {"empty body", "", OPT_WRAP | OPT_ANSI, " ", true, "\n " + dashes + "\n\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteSection(c.body, c.flags, c.margin, 65, c.join), Dos(c.expected));
    }
}

// A reproducible generator (splitmix64), so a failing body can be made again from its seed.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
    size_t Between(size_t low, size_t high) { return low + Below(high - low + 1); }

private:
    uint64_t state_;
};

enum Piece {
    kShortWord,
    kLongWord,
    kBlanks,
    kHyphen,
    kHyphenatedWords,
    kCrLf,
    kLf,
    kCr,
    kCtrlZ,
    kTab,
    kQuote,
    kAtAt,
    kAtL,
    kAtB,
    kOtherAt,
    kParagraph,
    kIndent,
    kPieceCount
};

// How often each piece is drawn; drawn anew for every body, with some pieces left out, so that
// bodies range from ordinary prose to runs of a single kind.
struct Mix {
    unsigned weight[kPieceCount] = {};
    unsigned total = 0;
};

Mix RandomMix(Rng& rng) {
    Mix mix;
    for (unsigned& w : mix.weight) {
        w = rng.Below(3) == 0 ? 0 : static_cast<unsigned>(rng.Between(1, 12));
        mix.total += w;
    }
    if (mix.total == 0) {
        mix.weight[kShortWord] = 1;
        mix.total = 1;
    }
    return mix;
}

void AppendWord(Rng& rng, std::string& body, size_t length) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDE0123456789.,;!?";
    for (size_t i = 0; i < length; ++i) body += kLetters[rng.Below(sizeof kLetters - 1)];
}

void AppendPiece(Rng& rng, std::string& body, Piece piece, uint16_t lineLength) {
    switch (piece) {
        case kShortWord: AppendWord(rng, body, rng.Between(1, 9)); break;
        case kLongWord: AppendWord(rng, body, rng.Between(lineLength / 2, 2u * lineLength + 10)); break;
        case kBlanks: body.append(rng.Between(1, 3), ' '); break;
        case kHyphen: body += '-'; break;
        case kHyphenatedWords:
            for (size_t n = rng.Between(2, 12); n > 0; --n) {
                AppendWord(rng, body, rng.Between(1, 6));
                body += '-';
            }
            break;
        case kCrLf: body += "\r\n"; break;
        case kLf: body += '\n'; break;
        case kCr: body += '\r'; break;
        case kCtrlZ: body += '\x1A'; break;
        case kTab: body += '\t'; break;
        case kQuote: body += '"'; break;
        case kAtAt: body += "@@"; break;
        case kAtL: body += "@l"; break;
        case kAtB: body += rng.Below(2) ? "@b" : "@b\r\n"; break;
        case kOtherAt: body += rng.Below(2) ? "@" : "@x"; break;
        case kParagraph: body += "\r\n\r\n"; break;
        case kIndent: body += rng.Below(2) ? "\r\n  " : "\r\n\t"; break;
        case kPieceCount: break;
    }
}

std::string RandomBody(Rng& rng, const Mix& mix, size_t length, uint16_t lineLength) {
    std::string body;
    body.reserve(length + 2 * lineLength + 200);
    while (body.size() < length) {
        unsigned pick = static_cast<unsigned>(rng.Below(mix.total));
        int piece = 0;
        while (pick >= mix.weight[piece]) pick -= mix.weight[piece++];
        AppendPiece(rng, body, static_cast<Piece>(piece), lineLength);
    }
    body.resize(length);  // may cut a CR LF pair or a code in half, as a damaged body would
    return body;
}

std::string Shown(std::string_view text, size_t at) {
    const size_t from = at > 20 ? at - 20 : 0;
    std::string shown;
    for (char c : text.substr(from, 40)) {
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\x1A') {
            shown += "^Z";
        } else {
            shown += c;
        }
    }
    return shown;
}

struct Settings {
    uint16_t flags;
    bool join;
};
constexpr Settings kSettings[] = {
    {0, false},
    {0, true},
    {OPT_WRAP, false},
    {OPT_WRAP, true},
    {OPT_DATABASE, false},
    {OPT_DATABASE, true},
    {OPT_DATABASE | OPT_WRAP, false},
    {OPT_DATABASE | OPT_WRAP, true},
};

// Runs both filters on the body with every setting; false (with the failure reported) on the
// first difference.
bool SameAsReference(FilterBuffers& buffers, const std::string& body, uint16_t lineLength, uint64_t seed,
                     size_t& stopped) {
    for (const Settings& s : kSettings) {
        const Filtered reference = buffers.Reference(body, s.flags, s.join, lineLength);
        const Filtered fast = buffers.Fast(body, s.flags, s.join, lineLength);
        if (!reference.result) ++stopped;
        if (fast.text == reference.text && fast.result == reference.result) continue;
        size_t at = 0;
        while (at < fast.text.size() && at < reference.text.size() && fast.text[at] == reference.text[at]) ++at;
        ADD_FAILURE() << "seed " << seed << ", body length " << body.size() << ", line length " << lineLength
                      << ", flags 0x" << std::hex << s.flags << std::dec << ", join " << s.join << ": result "
                      << fast.result << " (reference " << reference.result << "), length " << fast.text.size()
                      << " (reference " << reference.text.size() << "), first difference at " << at
                      << "\n  fast:      " << Shown(fast.text, at) << "\n  reference: " << Shown(reference.text, at);
        return false;
    }
    return true;
}

TEST(BodyFilter, SameAsReferenceOnGeneratedBodies) {
    FilterBuffers buffers;
    for (uint16_t lineLength = 65; lineLength <= 255; ++lineLength) {
        for (uint64_t n = 0; n < 8; ++n) {
            const uint64_t seed = lineLength * 16 + n;
            Rng rng(seed);
            const Mix mix = RandomMix(rng);
            const size_t length = n == 7 ? rng.Between(600, 3000) : rng.Below(600);
            const std::string body = RandomBody(rng, mix, length, lineLength);
            size_t stopped = 0;
            if (!SameAsReference(buffers, body, lineLength, seed, stopped)) return;
        }
    }
}

// Short bodies of the characters that matter, each alone or after a line that almost fills the
// line length, so that the ends of the text and of a line meet every rule.
TEST(BodyFilter, SameAsReferenceOnShortBodies) {
    static constexpr char kAlphabet[] = {'\n', '\r', '\x1A', '@', 'b', 'l', ' ', '\t', '"', '-', 'a'};
    FilterBuffers buffers;
    for (uint64_t n = 0; n < 6000; ++n) {
        const uint64_t seed = 0x20000 + n;
        Rng rng(seed);
        const uint16_t lineLength = static_cast<uint16_t>(rng.Between(65, 255));
        std::string body = rng.Below(2) ? A(lineLength - rng.Between(1, 4)) : "";
        for (size_t i = rng.Below(11); i > 0; --i) body += kAlphabet[rng.Below(sizeof kAlphabet)];
        size_t stopped = 0;
        if (!SameAsReference(buffers, body, lineLength, seed, stopped)) return;
    }
}

// Long bodies whose database or wrapping pass reaches the 65503-character limit, or stops just
// short of it.
TEST(BodyFilter, SameAsReferenceAtTheLimit) {
    FilterBuffers buffers;
    // The kinds that make the last two passes longer, each with some prose around it.
    const Piece growing[] = {kQuote, kTab, kHyphenatedWords, kLongWord};
    size_t stopped = 0;
    size_t runs = 0;
    for (uint64_t n = 0; n < 16; ++n) {
        const uint64_t seed = 0x10000 + n;
        Rng rng(seed);
        const uint16_t lineLength = static_cast<uint16_t>(rng.Between(65, 255));
        Mix mix;
        if (n % 5 == 4) {
            mix = RandomMix(rng);
        } else {
            mix.weight[kShortWord] = 6;
            mix.weight[kBlanks] = 5;
            mix.weight[kLf] = 1;
            mix.weight[growing[n % 5]] = static_cast<unsigned>(rng.Between(1, 4));
            for (unsigned w : mix.weight) mix.total += w;
        }
        // Exactly the limit, or a little below it, so that some passes just finish.
        const size_t length = n % 4 == 0 ? kLimit : kLimit - rng.Below(n % 2 ? 400 : 6000);
        const std::string body = RandomBody(rng, mix, length, lineLength);
        if (!SameAsReference(buffers, body, lineLength, seed, stopped)) return;
        runs += std::size(kSettings);
    }
    // Both outcomes must have been compared, or the bodies miss what this test is for.
    EXPECT_GT(stopped, runs / 8);
    EXPECT_LT(stopped, runs / 2);
}

}  // namespace
}  // namespace dravlin::test
