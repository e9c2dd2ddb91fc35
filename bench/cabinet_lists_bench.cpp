// The cabinet lists over a folder of 5,000 messages with the 16-bit block of 65535 bytes, which
// fills long before the folder ends, and the file search that the message list and the
// conversion of a folder begin with (the inspector's growing lists: the front end's benchmark).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "dravlinw.h"
#include "engine/cabinet_lists.h"
#include "platform/file_search.h"
#include "tools/bench_cabinet/bench_cabinet.h"
#include "tools/fixtures/temp_dir.h"

namespace dravlin::bench {
namespace {

constexpr size_t kFolderMessages = 5000;
constexpr uint16_t kInspectorBlock = 65535;

struct Cabinet {
    test::TempDir dir;
    std::string cabinet;
    std::string folder;
};

const Cabinet& FiveThousand() {
    static const std::unique_ptr<Cabinet> made = [] {
        auto cabinet = std::make_unique<Cabinet>();
        cabinet->folder = tools::WriteLargeFolderCabinet(cabinet->dir.Path(), kFolderMessages);
        cabinet->cabinet = cabinet->dir.File("CABINET");
        return cabinet;
    }();
    return *made;
}

void MessageList5000(benchmark::State& state) {
    const Cabinet& cabinet = FiveThousand();
    std::vector<char> block(kInspectorBlock);
    uint16_t result = 0;
    for (auto _ : state) {
        result = engine::GetMessageList(cabinet.folder.c_str(), block.data(), kInspectorBlock);
        benchmark::DoNotOptimize(block.data());
    }
    size_t listed = 0;
    for (auto* record = reinterpret_cast<const MessageListRecord*>(block.data()); record->path; ++record) ++listed;
    state.counters["listed"] = static_cast<double>(listed);
    state.SetLabel(result == LIST_BUFFER_FULL ? "block full" : result == LIST_OK ? "complete" : "error");
}

void FolderList(benchmark::State& state) {
    const Cabinet& cabinet = FiveThousand();
    std::vector<char> block(kInspectorBlock);
    for (auto _ : state) {
        const uint16_t result = engine::GetFolderList(cabinet.cabinet.c_str(), block.data(), kInspectorBlock);
        if (result != LIST_OK) state.SkipWithError("the folder list failed");
        benchmark::DoNotOptimize(block.data());
    }
}

void FindFiles5000(benchmark::State& state) {
    const Cabinet& cabinet = FiveThousand();
    const std::string pattern = cabinet.folder + "/*.*";
    size_t found = 0;
    for (auto _ : state) found = platform::FindFiles(pattern).size();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * found));
}

}  // namespace

BENCHMARK(MessageList5000)->Unit(benchmark::kMillisecond);
BENCHMARK(FolderList)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindFiles5000)->Unit(benchmark::kMillisecond);

}  // namespace dravlin::bench

BENCHMARK_MAIN();
