// The status lines of a conversion run on the error stream, one per file as the engine reports
// it, the counters, and the closing summary.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "cli/status_texts.h"
#include "dravlinw.h"

namespace dravlin::cli {

class StatusLog {
public:
    StatusLog(const StatusTextTable& texts, std::ostream& err) : texts_(texts), err_(err) {}

    // "<file>: <status text>", counted as converted (status 0) or as an error. Written at once,
    // or while lines are held, at the next WriteHeld.
    void Report(const std::string& file, uint16_t status);
    // Holds the lines from now on, to write many with one call.
    void HoldLines() { holding_ = true; }
    void WriteHeld();
    // A destination that could not be written, and the files of it that were never tried.
    void CountUnwritten(size_t files);
    // "<files> files, <converted> converted, <errors> errors", and ", <n> output files not
    // written" when a destination could not be written.
    void WriteSummary();

    size_t Files() const { return files_; }
    size_t Converted() const { return converted_; }
    size_t Errors() const { return errors_; }

private:
    const StatusTextTable& texts_;
    std::ostream& err_;
    bool holding_ = false;
    std::string held_;
    size_t files_ = 0;
    size_t converted_ = 0;
    size_t errors_ = 0;
    size_t unwritten_ = 0;  // destinations
};

// The status of one file as a status window received it.
struct FileStatus {
    std::string file;
    uint16_t status = 0;
};

// The status window of one engine call: forwards every report to the log, with the file's
// whole path where it is the one the plan expects next (the engine sends only a 12-character
// name), else the name as sent. With messagesOnly, the reports that a file is not found or no
// CIM message are passed over. Always answers continue.
class StatusWindow {
public:
    StatusWindow(StatusLog& log, const std::vector<std::string>& expectedFiles, bool messagesOnly);
    // Keeps the reports instead, for a call on another thread whose lines are written later in
    // plan order.
    StatusWindow(std::vector<FileStatus>& kept, const std::vector<std::string>& expectedFiles, bool messagesOnly);
    StatusWindow(const StatusWindow&) = delete;
    StatusWindow& operator=(const StatusWindow&) = delete;

    DravlinWindow* Window() { return &window_; }
    // The status messages received, passed over ones included.
    size_t Received() const { return next_; }

private:
    static intptr_t Proc(DravlinWindow* window, uint16_t message, uint16_t wParam, const char* lParam);

    DravlinWindow window_;
    StatusLog* log_ = nullptr;
    std::vector<FileStatus>* kept_ = nullptr;
    const std::vector<std::string>& expected_;
    const bool messagesOnly_;
    size_t next_ = 0;
};

}  // namespace dravlin::cli
