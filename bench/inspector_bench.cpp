// The cabinet inspector, offscreen, over a cabinet whose first folder holds 5,000 messages (and
// 20,000, to see how the time grows): the dialog built and set up with the folder list, the
// folder chosen, its messages listed through the growing block and the list drawn. The list
// alone, as the inspector takes it from the engine, shows the dialog's share.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench/offscreen_benchmarks.h"
#include "dravlinw.h"
#include "frontend/selectors/wdv_cabinet_inspector.h"
#include "frontend/ui/qt/dialog_window.h"
#include "frontend/ui/qt/list_widgets.h"
#include "tools/bench_cabinet/bench_cabinet.h"
#include "tools/fixtures/temp_dir.h"

namespace dravlin::bench {
namespace {

constexpr int kFolderItem = 2;  // In Basket, Out Basket, then the large folder

struct Cabinet {
    test::TempDir dir;
    std::string cabinet;
    std::string folder;
};

const Cabinet& LargeFolder(size_t messages) {
    static std::map<size_t, std::unique_ptr<Cabinet>> made;
    std::unique_ptr<Cabinet>& cabinet = made[messages];
    if (!cabinet) {
        cabinet = std::make_unique<Cabinet>();
        cabinet->folder = tools::WriteLargeFolderCabinet(cabinet->dir.Path(), messages);
        cabinet->cabinet = cabinet->dir.File("CABINET");
    }
    return *cabinet;
}

void InspectorOpensAndListsAFolder(benchmark::State& state) {
    const size_t messages = static_cast<size_t>(state.range(0));
    const Cabinet& cabinet = LargeFolder(messages);
    frontend::AppSettings settings;
    frontend::ShellState shell;
    const frontend::ui::ListBrushes brushes{{0, 0, 128}, {255, 255, 255}};
    const frontend::ui::Font fixedFont{frontend::ui::Font::Face::FixedPitch, 9, false};
    const frontend::ui::Font boldFont{frontend::ui::Font::Face::Dialog, 9, false};
    // The main dialog that help opens beside.
    const frontend::ui::Dialog mainDialog("DLG_MAIN", nullptr);
    for (auto _ : state) {
        settings.cabinetPath = cabinet.cabinet;
        frontend::WDVFile* files = nullptr;
        frontend::WDVCabinetInspector inspector(
            nullptr, {{settings, brushes, fixedFont, boldFont, cabinet.dir.Path(), shell, mainDialog}, nullptr},
            &files);
        if (!inspector.EnsureSetUp()) {
            state.SkipWithError("the cabinet did not open");
            return;
        }
        inspector.Show();
        auto* list = inspector.Control<frontend::ui::OwnerDrawnList>(frontend::kInspectorMessages);
        inspector.Control<frontend::ui::OwnerDrawnList>(frontend::kInspectorFolders)
            ->Widget()
            .item(kFolderItem)
            ->setSelected(true);
        list->Widget().viewport()->repaint();
        if (list->Count() != static_cast<int>(messages)) {
            state.SkipWithError("the folder did not list every message");
            return;
        }
        state.PauseTiming();
        frontend::ui::WidgetOf(inspector).hide();
        state.ResumeTiming();
    }
    state.counters["messages"] = static_cast<double>(messages);
}

void GrowingMessageList(benchmark::State& state) {
    const size_t messages = static_cast<size_t>(state.range(0));
    const Cabinet& cabinet = LargeFolder(messages);
    for (auto _ : state) {
        frontend::MessageChain chain;
        if (frontend::ListMessages(DLL_GETMESSAGELISTEX, cabinet.folder, chain) != LIST_OK ||
            chain.Size() != messages) {
            state.SkipWithError("the folder did not list every message");
            return;
        }
    }
    state.counters["messages"] = static_cast<double>(messages);
}

BENCHMARK(InspectorOpensAndListsAFolder)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(GrowingMessageList)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dravlin::bench

int main(int argc, char** argv) {
    return dravlin::bench::RunOffscreenBenchmarks(argc, argv);
}
