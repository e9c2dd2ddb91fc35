// Each converter over about 4 MB of its own kind of files from the benchmark cabinet's
// generator, in text mode (short header, message, wrapping, OEM characters), with the maximum
// header, and as database export (OEM characters, and UTF-8 as the command line writes it by
// default), in bytes of input per second; and the message map of the largest thread that the
// map draws whole (1523 messages). The same for some of them over sources given as files that a
// search found, as the command line gives them, which are opened ahead of their conversion.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench/bench_files.h"
#include "tools/bench_cabinet/bench_cabinet.h"

namespace dravlin::bench {
namespace {

using tools::BenchRandom;

constexpr uint64_t kSetBytes = 4 << 20;
constexpr uint16_t kText = OPT_HEADER | OPT_MESSAGE | OPT_WRAP;
constexpr uint16_t kMaxHeader = OPT_HEADER | OPT_MAXHEADER | OPT_MESSAGE | OPT_WRAP;
constexpr uint16_t kDatabase = OPT_DATABASE;
constexpr uint16_t kDatabaseUtf8 = OPT_DATABASE | OPT_UTF8;
constexpr uint16_t kMap = OPT_HEADER | OPT_MSGMAP;

std::unique_ptr<BenchFiles> WriteSet(uint8_t fileType) {
    auto files = std::make_unique<BenchFiles>();
    BenchRandom random(fileType);
    for (uint32_t number = 1; files->bytes < kSetBytes; ++number) {
        const std::string name = std::to_string(number);
        switch (fileType) {
            case FILE_TYPE_EMAIL:
                files->Add(name, tools::BenchEMailFile(random, number, 1, tools::BenchBodyLength(random, fileType)), 1);
                break;
            case FILE_TYPE_FORUM_MESSAGE:
                files->Add(name, tools::BenchForumMessageFile(random, number, tools::BenchBodyLength(random, fileType)),
                           1);
                break;
            case FILE_TYPE_FORUM_THREAD: {
                const uint32_t messages = random.Between(50, 500);
                files->Add(name, tools::BenchThreadFile(random, number, messages), messages);
                break;
            }
            case FILE_TYPE_DISPLAY_ARTICLE:
                files->Add(name, tools::BenchArticleFile(random, number, tools::BenchBodyLength(random, fileType)), 1);
                break;
            default:
                files->Add(name, tools::BenchStoryFile(random, number, tools::BenchBodyLength(random, fileType)), 1);
                break;
        }
    }
    return files;
}

const BenchFiles& FilesOf(uint8_t fileType) {
    static std::map<uint8_t, std::unique_ptr<BenchFiles>> sets;
    std::unique_ptr<BenchFiles>& set = sets[fileType];
    if (!set) set = WriteSet(fileType);
    return *set;
}

void Run(benchmark::State& state, const BenchFiles& files, uint16_t flags, bool found = false) {
    ConversionLoop loop(files, flags, found);
    for (auto _ : state) {
        if (!loop.Run()) {
            state.SkipWithError("a file did not convert");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * files.messages));
    state.counters["files"] = static_cast<double>(files.paths.size());
}

void Convert(benchmark::State& state, uint8_t fileType, uint16_t flags) {
    Run(state, FilesOf(fileType), flags);
}

// The sources as the command line gives a cabinet's messages: files that a search found, each
// opened ahead while the one before it converts.
void ConvertFound(benchmark::State& state, uint8_t fileType, uint16_t flags) {
    Run(state, FilesOf(fileType), flags, true);
}

void MessageMap1523(benchmark::State& state) {
    static const std::unique_ptr<BenchFiles> thread = [] {
        auto files = std::make_unique<BenchFiles>();
        BenchRandom random(1523);
        files->Add("big.thd", tools::BenchThreadFile(random, 1, 1523), 1523);
        return files;
    }();
    Run(state, *thread, kMap);
}

}  // namespace

BENCHMARK_CAPTURE(Convert, EMailText, FILE_TYPE_EMAIL, kText);
BENCHMARK_CAPTURE(Convert, EMailMaxHeader, FILE_TYPE_EMAIL, kMaxHeader);
BENCHMARK_CAPTURE(Convert, EMailDatabase, FILE_TYPE_EMAIL, kDatabase);
BENCHMARK_CAPTURE(Convert, EMailDatabaseUtf8, FILE_TYPE_EMAIL, kDatabaseUtf8);
BENCHMARK_CAPTURE(Convert, ForumMessageText, FILE_TYPE_FORUM_MESSAGE, kText);
BENCHMARK_CAPTURE(Convert, ForumMessageMaxHeader, FILE_TYPE_FORUM_MESSAGE, kMaxHeader);
BENCHMARK_CAPTURE(Convert, ForumMessageDatabase, FILE_TYPE_FORUM_MESSAGE, kDatabase);
BENCHMARK_CAPTURE(Convert, ForumThreadText, FILE_TYPE_FORUM_THREAD, kText);
BENCHMARK_CAPTURE(Convert, ForumThreadMaxHeader, FILE_TYPE_FORUM_THREAD, kMaxHeader);
BENCHMARK_CAPTURE(Convert, ForumThreadMap, FILE_TYPE_FORUM_THREAD, kMap);
BENCHMARK_CAPTURE(Convert, ForumThreadDatabase, FILE_TYPE_FORUM_THREAD, kDatabase);
BENCHMARK_CAPTURE(Convert, ForumThreadDatabaseUtf8, FILE_TYPE_FORUM_THREAD, kDatabaseUtf8);
BENCHMARK_CAPTURE(Convert, DisplayArticleText, FILE_TYPE_DISPLAY_ARTICLE, kText);
BENCHMARK_CAPTURE(Convert, DisplayArticleMaxHeader, FILE_TYPE_DISPLAY_ARTICLE, kMaxHeader);
BENCHMARK_CAPTURE(Convert, DisplayArticleDatabase, FILE_TYPE_DISPLAY_ARTICLE, kDatabase);
BENCHMARK_CAPTURE(Convert, NewsStoryText, FILE_TYPE_NEWS_STORY, kText);
BENCHMARK_CAPTURE(Convert, NewsStoryDatabase, FILE_TYPE_NEWS_STORY, kDatabase);
BENCHMARK_CAPTURE(ConvertFound, EMailText, FILE_TYPE_EMAIL, kText);
BENCHMARK_CAPTURE(ConvertFound, EMailMaxHeader, FILE_TYPE_EMAIL, kMaxHeader);
BENCHMARK_CAPTURE(ConvertFound, EMailDatabaseUtf8, FILE_TYPE_EMAIL, kDatabaseUtf8);
BENCHMARK_CAPTURE(ConvertFound, ForumMessageMaxHeader, FILE_TYPE_FORUM_MESSAGE, kMaxHeader);
BENCHMARK(MessageMap1523);

}  // namespace dravlin::bench

BENCHMARK_MAIN();
