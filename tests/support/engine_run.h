// Runs conversions for tests on an engine of their own and captures what they produce.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dravlinw.h"
#include "platform/paths.h"
#include "tools/fixtures/temp_dir.h"

namespace dravlin::test {

// The separator that the system joins its paths with ('\\' on Windows), for the paths a test expects.
inline constexpr char kSeparator = platform::kPathSeparator;

struct StatusReport {
    uint16_t code = 0;
    std::string name;  // the 12-character text of the status message
    bool operator==(const StatusReport&) const = default;
};

// A status window that records every report and answers continue, or stop from the given
// report on (counted from 1; 0: never).
class RecordingWindow {
public:
    explicit RecordingWindow(size_t stopAt = 0);
    DravlinWindow* Window() { return &window_; }
    const std::vector<StatusReport>& Reports() const { return reports_; }

private:
    static intptr_t Proc(DravlinWindow* window, uint16_t message, uint16_t wParam, const char* lParam);
    DravlinWindow window_;
    size_t stopAt_;
    std::vector<StatusReport> reports_;
};

struct ConversionResult {
    uint16_t result = 0;
    std::string output;  // the destination's bytes, empty when it does not exist
    bool destinationExists = false;
    std::vector<StatusReport> reports;
};

struct ConversionRequest {
    uint16_t flags = OPT_HEADER | OPT_MESSAGE | OPT_WRAP | OPT_ANSI;
    int16_t margin = 0;
    int16_t lineLength = 80;
    std::vector<std::string> sources;
    std::string destination;  // empty: a file in a directory of the call's own
    size_t stopAt = 0;        // as for RecordingWindow
};

// One run of the driver on an engine of its own.
ConversionResult Convert(const ConversionRequest& request);
// The status code and output of one source file.
ConversionResult ConvertOne(const std::string& source, uint16_t flags, int16_t margin = 0, int16_t lineLength = 80);

// Text with each '\n' written as CR LF, as the engine's output stream writes it.
std::string Dos(std::string_view text);
// An expected layout written out as literal text, with the source's path in place of each
// "{path}", and each '\n' as CR LF: the path is the one part that a test cannot spell.
std::string DosWithPath(std::string_view layout, const std::string& path);

std::string ReadFile(const std::string& path);

}  // namespace dravlin::test
