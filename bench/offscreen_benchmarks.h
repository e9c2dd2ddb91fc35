// The main of the front end's benchmarks: Qt offscreen (unless a platform is asked for), the
// engine's library set up, the benchmarks given on the command line, then `after` (a summary).
//
//   int main(int argc, char** argv) { return dravlin::bench::RunOffscreenBenchmarks(argc, argv); }
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "dravlinw.h"

namespace dravlin::bench {

inline int RunOffscreenBenchmarks(int argc, char** argv, void (*after)() = nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (DRAVLININIT() != ENGINE_OK) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (after != nullptr) after();
    benchmark::Shutdown();
    DRAVLINEXIT();
    return 0;
}

}  // namespace dravlin::bench
