// The conversion run of the desktop front end: the status dialog, offscreen, converting the
// benchmark cabinet's files (one pattern per folder in the source list) into one file per
// source and into a single file, beside `dravlin convert -j 1` with the same sources and
// options. The run with 2,000 and with 20,000 messages shows whether the dialog's share grows
// with the number of files: the status list, the counters and the event dispatch should cost
// the same per file at the end of a long run as at its start.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/offscreen_benchmarks.h"
#include "dravlinw.h"
#include "frontend/shell/wdv_dlg_main.h"
#include "frontend/shell/wdv_dlg_status.h"
#include "frontend/ui/qt/dialog_window.h"
#include "tools/bench_cabinet/bench_cabinet.h"
#include "tools/fixtures/temp_dir.h"

extern char** environ;

namespace dravlin::bench {
namespace {

struct Cabinet {
    test::TempDir dir;
    std::vector<std::string> patterns;  // one per folder, in the summary's order
    size_t files = 0;
    uint64_t bytes = 0;
};

const Cabinet& BenchCabinet(size_t messages) {
    static std::map<size_t, std::unique_ptr<Cabinet>> made;
    std::unique_ptr<Cabinet>& cabinet = made[messages];
    if (!cabinet) {
        cabinet = std::make_unique<Cabinet>();
        const tools::BenchCabinetSummary summary = tools::WriteBenchCabinet(cabinet->dir.Path(), 1, messages);
        for (const tools::BenchFolderSummary& folder : summary.folders) {
            cabinet->patterns.push_back(cabinet->dir.File(folder.directory + "/*.*"));
        }
        cabinet->files = summary.Files();
        cabinet->bytes = summary.Bytes();
    }
    return *cabinet;
}

// A fresh, empty output directory.
std::string OutputDirectory(const Cabinet& cabinet) {
    const std::string out = cabinet.dir.File("out");
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    return out;
}

// The fastest iteration of each benchmark, in seconds, for the comparison at the end.
std::map<std::string, double>& Fastest() {
    static std::map<std::string, double> fastest;
    return fastest;
}

template <class Run>
void Measure(benchmark::State& state, const std::string& name, const Cabinet& cabinet, Run run) {
    double fastest = 1e30;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string out = OutputDirectory(cabinet);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!run(out)) {
            state.SkipWithError("the run did not convert every file");
            return;
        }
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cabinet.bytes));
    state.counters["files"] = static_cast<double>(cabinet.files);
    Fastest()[name + "/" + std::to_string(state.range(0))] = fastest;
}

void StatusDialog(benchmark::State& state, bool singleFile) {
    const Cabinet& cabinet = BenchCabinet(static_cast<size_t>(state.range(0)));
    // The main dialog as a run finds it: header, message, wrap and ANSI, the folders' patterns.
    frontend::ui::Dialog mainDialog("DLG_MAIN", nullptr);
    for (const int id : {1005, 1007, 1008, 1020}) mainDialog.SetChecked(id, true);
    mainDialog.SetText(1003, "0");
    mainDialog.SetText(1004, "80");
    for (const std::string& pattern : cabinet.patterns) {
        mainDialog.Control<frontend::ui::ListBox>(1001)->AddItem(pattern);
    }
    Measure(state, singleFile ? "single" : "multiple", cabinet, [&](const std::string& out) {
        frontend::RunCounters counters;
        counters.totalFiles = static_cast<int>(cabinet.files);
        frontend::WDVDlgStatus dialog(
            mainDialog, counters, nullptr,
            frontend::RunInput{frontend::ReadMainDialog(mainDialog), {out, singleFile, "all.txt", false, ""}});
        // OK as soon as it shows.
        QTimer ok;
        QObject::connect(&ok, &QTimer::timeout, [&dialog] {
            if (frontend::ui::ControlOf(dialog, 1)->isVisible()) dialog.EndDialog(1);
        });
        ok.start(1);
        dialog.Execute();
        return counters.processedFiles == static_cast<int>(cabinet.files) && counters.errorFiles == 0;
    });
}

void CommandLine(benchmark::State& state, bool singleFile) {
    const Cabinet& cabinet = BenchCabinet(static_cast<size_t>(state.range(0)));
    Measure(state, singleFile ? "single-cli" : "multiple-cli", cabinet, [&](const std::string& out) {
        std::vector<std::string> args = {DRAVLIN_CLI, "convert", "--ansi", "-j", "1"};
        if (singleFile) {
            args.insert(args.end(), {"-o", out + "/all.txt"});
        } else {
            args.insert(args.end(), {"-d", out});
        }
        args.insert(args.end(), cabinet.patterns.begin(), cabinet.patterns.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const bool started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    });
}

// The two cabinet sizes, three runs each, in wall-clock time (the command line runs in a process of its own).
void SizesAndRuns(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(2000)->Arg(20000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(StatusDialog, multiple, false)->Apply(SizesAndRuns);
BENCHMARK_CAPTURE(CommandLine, multiple, false)->Apply(SizesAndRuns);
BENCHMARK_CAPTURE(StatusDialog, single, true)->Apply(SizesAndRuns);
BENCHMARK_CAPTURE(CommandLine, single, true)->Apply(SizesAndRuns);

// The dialog's fastest run against the command line's, per mode and size.
void PrintComparison() {
    const std::map<std::string, double>& fastest = Fastest();
    for (const char* mode : {"multiple", "single"}) {
        for (const char* size : {"2000", "20000"}) {
            const auto dialog = fastest.find(std::string(mode) + "/" + size);
            const auto cli = fastest.find(std::string(mode) + "-cli/" + size);
            if (dialog == fastest.end() || cli == fastest.end()) continue;
            std::printf(
                "%-8s files, %5s messages: status dialog %7.0f ms, dravlin convert --ansi -j 1 %7.0f ms, ratio %.2f\n",
                mode, size, dialog->second * 1000, cli->second * 1000, dialog->second / cli->second);
        }
    }
}

}  // namespace
}  // namespace dravlin::bench

int main(int argc, char** argv) {
    return dravlin::bench::RunOffscreenBenchmarks(argc, argv, dravlin::bench::PrintComparison);
}
