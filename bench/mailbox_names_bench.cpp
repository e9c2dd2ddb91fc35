// The names of an export's mailboxes when a cabinet's key file holds thousands of folders of one
// name: the names alone, and the whole plan of a Maildir export of such a cabinet (the key file
// read, every folder's directory found and searched, the names made distinct). Each name costs
// the same however many folders share it, so the time grows with the folders, not with their
// square.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/export_plan.h"
#include "mail/mailbox_names.h"
#include "tools/bench_cabinet/bench_cabinet.h"
#include "tools/fixtures/temp_dir.h"

namespace dravlin::bench {
namespace {

void SameNameMailboxNames(benchmark::State& state) {
    const std::vector<std::string> folders(static_cast<size_t>(state.range(0)), "Same name");
    for (auto _ : state) {
        std::vector<std::string> names = mail::MailboxNames(folders, mail::MailboxFormat::kMaildir);
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

struct Cabinet {
    test::TempDir dir;
};

// One cabinet per size, written once.
const Cabinet& SameNameCabinet(size_t folders) {
    static std::map<size_t, std::unique_ptr<Cabinet>> made;
    std::unique_ptr<Cabinet>& cabinet = made[folders];
    if (!cabinet) {
        cabinet = std::make_unique<Cabinet>();
        tools::WriteSameNameFoldersCabinet(cabinet->dir.Path(), folders);
    }
    return *cabinet;
}

void SameNameExportPlan(benchmark::State& state) {
    const Cabinet& cabinet = SameNameCabinet(static_cast<size_t>(state.range(0)));
    cli::ExportSettings settings;
    settings.cabinet = cabinet.dir.Path();
    settings.maildir = cabinet.dir.File("Mail");
    for (auto _ : state) {
        const cli::ExportPlan plan = cli::PlanExport(settings);
        if (plan.mailboxes.size() != static_cast<size_t>(state.range(0)) + 3) state.SkipWithError("folders missing");
        benchmark::DoNotOptimize(plan.mailboxes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(SameNameMailboxNames)->Arg(2000)->Arg(8000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(SameNameExportPlan)->Arg(2000)->Arg(8000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace dravlin::bench

BENCHMARK_MAIN();
