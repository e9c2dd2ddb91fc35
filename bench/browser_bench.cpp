// The classic file selector, offscreen, opened in a directory of 5,000 files and in a directory
// whose parent holds 5,000 subdirectories (each of which the tree looks into for a subdirectory
// of its own), until it is painted; and the directory of 5,000 subdirectories expanded in the
// tree. Each should be shown without a noticeable wait: the lists are filled once, with their
// drawing off, not item by item with a redraw each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <fstream>

#include "frontend/selectors/wdv_browser.h"
#include "frontend/ui/qt/dialog_window.h"
#include "frontend/ui/qt/list_widgets.h"
#include "tools/fixtures/temp_dir.h"

namespace dravlin::bench {
namespace {

constexpr int kEntries = 5000;

// many-files/ holds 5,000 e-mail files; many-directories/ 5,000 directories, the first of
// which is where the selector opens.
const test::TempDir& Tree() {
    static const test::TempDir* dir = [] {
        auto* made = new test::TempDir;
        std::filesystem::create_directories(made->File("many-files"));
        std::filesystem::create_directories(made->File("many-directories"));
        char name[32];
        for (int i = 0; i < kEntries; ++i) {
            std::snprintf(name, sizeof name, "m%05d.plx", i);
            std::ofstream(made->File(std::string("many-files/") + name)) << "VIS000";
            std::snprintf(name, sizeof name, "d%05d", i);
            std::filesystem::create_directory(made->File(std::string("many-directories/") + name));
        }
        return made;
    }();
    return *dir;
}

struct Shared {
    frontend::AppSettings settings;
    frontend::ui::Font fixed{frontend::ui::Font::Face::FixedPitch};
    frontend::ui::Font bold;
    frontend::ui::ListBrushes brushes{{0, 0, 128}, {255, 255, 255}};
    frontend::ShellState state;
    // The main dialog that the selector is opened above.
    frontend::ui::Dialog parent{"DLG_MAIN", nullptr};
};

// Opens the selector in the directory and lets it paint; `act` runs on it once it is shown.
template <class Act>
void OpenIn(benchmark::State& state, const std::string& directory, Act act) {
    if (::chdir(directory.c_str()) != 0) {
        state.SkipWithError("cannot enter the directory");
        return;
    }
    Shared shared;
    for (auto _ : state) {
        frontend::WDVBuffer path(frontend::kPathBufferSize);
        frontend::WDVFile* files = nullptr;
        frontend::WDVBrowser browser(
            shared.parent,
            {shared.settings, shared.brushes, shared.fixed, shared.bold, Tree().Path(), shared.state, shared.parent},
            "Source files", path, &files);
        browser.EnsureSetUp();
        browser.Show();
        QApplication::processEvents();
        act(browser);
        benchmark::DoNotOptimize(browser.Control<frontend::ui::ListBox>(frontend::kBrowserFiles)->Count());
        frontend::ui::WidgetOf(browser).hide();
    }
}

void FileListOf5000Files(benchmark::State& state) {
    OpenIn(state, Tree().File("many-files"), [](frontend::WDVBrowser&) {});
}

void TreeBeside5000Directories(benchmark::State& state) {
    OpenIn(state, Tree().File("many-directories/d00000"), [](frontend::WDVBrowser&) {});
}

// Opened in many-directories itself (shown collapsed), then expanded by a double click's handler.
void Expanding5000Directories(benchmark::State& state) {
    OpenIn(state, Tree().File("many-directories"), [](frontend::WDVBrowser& browser) {
        auto* list = browser.Control<frontend::ui::ListBox>(frontend::kBrowserDirectories);
        frontend::ui::ListWidget* tree = &list->Widget();
        const int before = list->Count();
        emit tree->doubleClicked(tree->currentIndex());
        QApplication::processEvents();
        if (list->Count() != before + kEntries) std::abort();
    });
}

// Expanded as above, then collapsed again: 5,000 items leave the list.
void Collapsing5000Directories(benchmark::State& state) {
    OpenIn(state, Tree().File("many-directories"), [](frontend::WDVBrowser& browser) {
        auto* list = browser.Control<frontend::ui::ListBox>(frontend::kBrowserDirectories);
        frontend::ui::ListWidget* tree = &list->Widget();
        const int before = list->Count();
        emit tree->doubleClicked(tree->currentIndex());
        emit tree->doubleClicked(tree->currentIndex());
        QApplication::processEvents();
        if (list->Count() != before) std::abort();
    });
}

BENCHMARK(FileListOf5000Files)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(TreeBeside5000Directories)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Expanding5000Directories)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Collapsing5000Directories)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace dravlin::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
