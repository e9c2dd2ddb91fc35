/*
 * Writes benchmark input to disk and converts it through one engine per loop; the window callback
 * records a failed status in a flag, which each run clears first and reads after the conversion
 * returns.
 */
#include "bench/bench_files.h"

#include "engine/driver.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::bench {

void BenchFiles::Add(const std::string& name, const std::string& fileBytes, size_t messageCount) {
    paths.push_back(dir.File(name));
    test::CimWriter().Bytes(fileBytes).WriteTo(paths.back());
    bytes += fileBytes.size();
    messages += messageCount;
}

ConversionLoop::ConversionLoop(const BenchFiles& files, uint16_t flags, bool found) : flags_(flags) {
    engine::InitEngine(engine_);
    engine_.sourcesFound = found;
    // These pointers borrow the strings in files.paths, so files must outlive the loop and gain no
    // paths meanwhile.
    for (const std::string& path : files.paths) sources_.push_back(path.c_str());
    sources_.push_back(nullptr);
}

ConversionLoop::~ConversionLoop() {
    engine::ExitEngine(engine_);
}

bool ConversionLoop::Run() {
    // Continue only sets this flag, so without the reset one failure would fail every later run.
    failed_ = false;
    const uint16_t result = engine::ConvertSources(engine_, flags_, 0, 80, "/dev/null", sources_.data(), &window_);
    return result == ENGINE_OK && !failed_;
}

intptr_t ConversionLoop::Continue(DravlinWindow* window, uint16_t message, uint16_t status, const char*) {
    if (message == WM_USER && status != STATUS_OK) static_cast<ConversionLoop*>(window->context)->failed_ = true;
    return 1;
}

}  // namespace dravlin::bench
