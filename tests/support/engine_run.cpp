/*
 * Drives the engine from a test and turns the outcome into plain values to compare. Convert hands
 * ConvertSources the source list and a window whose callback stores each status report, then reads
 * the destination back into the result; ConvertOne fills a request for a single source and goes
 * the same way. Dos and DosWithPath build the expected text for that output.
 */
#include "tests/support/engine_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/driver.h"
#include "engine/engine.h"

namespace dravlin::test {

// The window's context is this object's address, so a copy would still report into the original.
RecordingWindow::RecordingWindow(size_t stopAt) : window_{&RecordingWindow::Proc, this}, stopAt_(stopAt) {}

intptr_t RecordingWindow::Proc(DravlinWindow* window, uint16_t message, uint16_t wParam, const char* lParam) {
    auto* self = static_cast<RecordingWindow*>(window->context);
    if (message != WM_USER) return 0;
    self->reports_.push_back(StatusReport{wParam, lParam});
    // The report is stored before the count is tested: with stopAt 2 the first report is answered
    // 1, the second and later ones 0.
    return (self->stopAt_ != 0 && self->reports_.size() >= self->stopAt_) ? 0 : 1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ConversionResult Convert(const ConversionRequest& request) {
    TempDir scratch;
    const std::string destination = request.destination.empty() ? scratch.File("out.txt") : request.destination;
    std::vector<const char*> sources;
    for (const std::string& source : request.sources) sources.push_back(source.c_str());
    // ConvertSources is given no count, so the null pointer marks the end of the list.
    sources.push_back(nullptr);

    engine::Engine engine;
    engine::InitEngine(engine);
    RecordingWindow window(request.stopAt);
    ConversionResult result;
    result.result = engine::ConvertSources(engine, request.flags, request.margin, request.lineLength,
                                           destination.c_str(), sources.data(), window.Window());
    result.reports = window.Reports();
    result.destinationExists = std::filesystem::exists(destination);
    if (result.destinationExists) result.output = ReadFile(destination);
    return result;
}

ConversionResult ConvertOne(const std::string& source, uint16_t flags, int16_t margin, int16_t lineLength) {
    ConversionRequest request;
    request.flags = flags;
    request.margin = margin;
    request.lineLength = lineLength;
    request.sources = {source};
    return Convert(request);
}

std::string Dos(std::string_view text) {
    std::string dos;
    dos.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        // A CR goes before every LF, even one that already has it, so the text must use bare '\n':
        // "a\r\n" would become "a\r\r\n".
        if (c == '\n') dos.push_back('\r');
        dos.push_back(c);
    }
    return dos;
}

std::string DosWithPath(std::string_view layout, const std::string& path) {
    constexpr std::string_view kMark = "{path}";
    std::string text;
    // The layout is consumed from the front, so marks inside the path itself are not replaced. "A
    // {path} B" appends "A " and the path, and leaves " B" for the append after the loop.
    for (size_t mark; (mark = layout.find(kMark)) != std::string_view::npos;
         layout.remove_prefix(mark + kMark.size())) {
        text.append(layout.substr(0, mark)).append(path);
    }
    text.append(layout);
    return Dos(text);
}

}  // namespace dravlin::test
