// The body filter on ordinary prose and on the bodies that cost the most: 65503 bytes of CR LF
// pairs, tabs and quotes for the database pass, one long word to cut and short words to wrap.
// Each iteration copies the body into the work buffer first (the filter works in place); the
// Copy benchmark shows what that copy alone costs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "dravlinw.h"
#include "engine/body_filter.h"
#include "engine/cim_records.h"

namespace {

using dravlin::engine::FilterBodyText;
using dravlin::engine::kMaxBodyLength;

constexpr uint16_t kWrap = OPT_WRAP;
constexpr uint16_t kDatabase = OPT_DATABASE;
constexpr uint16_t kPlain = 0;

std::string Repeat(const std::string& piece, size_t length) {
    std::string text;
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
}

// About 4 KB of stored prose: lines of 60 to 75 characters ended by CR LF, paragraphs, now and
// then a quote, a tab or a code, and a Ctrl-Z at the end.
std::string Prose() {
    static const char* const kWords[] = {"the",      "forum",  "message", "was",  "posted",     "in",
                                         "section",  "and",    "read",    "by",   "members",    "who",
                                         "answered", "within", "a",       "day",  "about",      "modem",
                                         "settings", "for",    "9600",    "baud", "\"really\"", "well-known"};
    std::string text;
    size_t line = 0;
    unsigned n = 0;
    while (text.size() < 4000) {
        const std::string word = kWords[(n * 7 + n / 5) % std::size(kWords)];
        ++n;
        if (line + word.size() > 60 + n % 16) {
            text += (n % 9 == 0) ? "\r\n\r\n" : (n % 13 == 0) ? "\r\n\t" : "\r\n";
            line = 0;
        } else if (line > 0) {
            text += (n % 29 == 0) ? "@b" : " ";
            ++line;
        }
        text += word;
        line += word.size();
    }
    return text + "\r\n\x1A";
}

// The longest body of one piece whose database form still fits in the buffer.
std::string FillingDatabaseLimit(char c, size_t grownWidth) {
    return std::string(kMaxBodyLength / grownWidth, c);
}

// The longest word whose cuts at the given width still fit in the buffer.
std::string WordFillingWrapLimit(size_t width) {
    size_t length = kMaxBodyLength;
    while (length + length / width > kMaxBodyLength) --length;
    return std::string(length, 'w');
}

void Filter(benchmark::State& state, const std::string& body, uint16_t flags, uint16_t lineLength) {
    std::unique_ptr<char[]> text(new char[WORK_BUFFER_SIZE]);
    std::unique_ptr<char[]> scratch(new char[WORK_BUFFER_SIZE]);
    bool complete = true;
    for (auto _ : state) {
        std::memcpy(text.get(), body.c_str(), body.size() + 1);
        complete = FilterBodyText(text.get(), scratch.get(), flags, true, lineLength);
        benchmark::DoNotOptimize(text.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
    state.SetLabel(std::to_string(body.size()) + " -> " + std::to_string(std::strlen(text.get())) + " bytes" +
                   (complete ? "" : ", stopped at the limit"));
}

void Copy(benchmark::State& state) {
    const std::string body(kMaxBodyLength, 'x');
    std::unique_ptr<char[]> text(new char[WORK_BUFFER_SIZE]);
    for (auto _ : state) {
        std::memcpy(text.get(), body.c_str(), body.size() + 1);
        benchmark::DoNotOptimize(text.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

const std::string kProse = Prose();
const std::string kCrLf = Repeat("\r\n", kMaxBodyLength);
const std::string kTabs = std::string(kMaxBodyLength, '\t');
const std::string kTabsFilling = FillingDatabaseLimit('\t', 8);
const std::string kQuotes = std::string(kMaxBodyLength, '"');
const std::string kQuotesFilling = FillingDatabaseLimit('"', 2);
const std::string kLongWord = std::string(kMaxBodyLength, 'w');
const std::string kLongWordFilling = WordFillingWrapLimit(64);
const std::string kShortWords = Repeat("ab cde f ghij ", kMaxBodyLength);
const std::string kHyphenated = Repeat("ab-cde-f-ghij-", kMaxBodyLength - kMaxBodyLength / 32);
const std::string kCodes = Repeat("@@x@ly@b\r\n@lz\r\n@bw ", kMaxBodyLength);

}  // namespace

BENCHMARK_CAPTURE(Filter, ProseWrap, kProse, kWrap, 80);
BENCHMARK_CAPTURE(Filter, ProseDatabase, kProse, kDatabase, 80);
BENCHMARK_CAPTURE(Filter, ProsePlain, kProse, kPlain, 80);
BENCHMARK_CAPTURE(Filter, CrLfWrap, kCrLf, kWrap, 65);
BENCHMARK_CAPTURE(Filter, CrLfDatabase, kCrLf, kDatabase, 65);
BENCHMARK_CAPTURE(Filter, CrLfPlain, kCrLf, kPlain, 65);
BENCHMARK_CAPTURE(Filter, CodesPlain, kCodes, kPlain, 65);
BENCHMARK_CAPTURE(Filter, TabsDatabase, kTabs, kDatabase, 65);
BENCHMARK_CAPTURE(Filter, TabsFillingLimitDatabase, kTabsFilling, kDatabase, 65);
BENCHMARK_CAPTURE(Filter, QuotesDatabase, kQuotes, kDatabase, 65);
BENCHMARK_CAPTURE(Filter, QuotesFillingLimitDatabase, kQuotesFilling, kDatabase, 65);
BENCHMARK_CAPTURE(Filter, LongWordWrap, kLongWord, kWrap, 65);
BENCHMARK_CAPTURE(Filter, LongWordFillingLimitWrap, kLongWordFilling, kWrap, 65);
BENCHMARK_CAPTURE(Filter, ShortWordsWrap65, kShortWords, kWrap, 65);
BENCHMARK_CAPTURE(Filter, ShortWordsWrap255, kShortWords, kWrap, 255);
BENCHMARK_CAPTURE(Filter, HyphenatedWordsWrap, kHyphenated, kWrap, 65);
BENCHMARK(Copy);

BENCHMARK_MAIN();
