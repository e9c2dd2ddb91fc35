// Benchmark input written once per program into a temporary directory, and a conversion run
// over it that the benchmarks repeat.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dravlinw.h"
#include "engine/engine.h"
#include "tools/fixtures/temp_dir.h"

namespace dravlin::bench {

struct BenchFiles {
    test::TempDir dir;
    std::vector<std::string> paths;
    uint64_t bytes = 0;  // of all the files together
    size_t messages = 0;

    // Writes bytes under name in the directory and counts it.
    void Add(const std::string& name, const std::string& fileBytes, size_t messageCount);
};

// An engine and a source list over the files, converting into /dev/null: the figures are the
// engine's own, not the file system's (the whole-program script measures real output files).
// found: the sources are files that a search found, as the command line gives a cabinet's
// messages, so that each is opened ahead and none is searched for; otherwise each is a pattern.
class ConversionLoop {
public:
    ConversionLoop(const BenchFiles& files, uint16_t flags, bool found = false);
    ~ConversionLoop();
    // One DRAVLINMAIN run over every file; false when a file did not convert.
    bool Run();

private:
    static intptr_t Continue(DravlinWindow* window, uint16_t message, uint16_t status, const char* name);

    engine::Engine engine_;
    uint16_t flags_;
    std::vector<const char*> sources_;
    DravlinWindow window_{&ConversionLoop::Continue, this};
    bool failed_ = false;
};

}  // namespace dravlin::bench
