// The status lines of a conversion run on the error stream, one per file as the engine reports
// it, the counters, and the closing summary. On a terminal the run shows one live progress line
// instead, with each error's line printed above it as it happens.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/shown_text.h"
#include "cli/status_texts.h"
#include "dravlinw.h"

namespace dravlin::cli {

enum class Verbosity {
    kQuiet,    // errors and the summary only
    kNormal,   // every status line; on a terminal the errors and the progress line
    kVerbose,  // every status line, on a terminal too
};

struct LogStyle {
    Verbosity verbosity = Verbosity::kNormal;
    bool terminal = false;  // the error stream is a terminal: show the live progress line
    size_t totalFiles = 0;  // the files the plan lists, for the progress line
    // The descriptor of the error stream where it is the program's own: a signal that ends the
    // program writes the lines held for it there first. -1: none.
    int descriptor = -1;
};

// Writes the status lines held for the program's own error stream. Only async-signal-safe
// calls: made from a signal handler just before the signal ends the program.
void WriteHeldStatusLines() noexcept;

class StatusLog {
public:
    StatusLog(const StatusTextTable& texts, std::ostream& err, LogStyle style = {});
    ~StatusLog();
    StatusLog(const StatusLog&) = delete;
    StatusLog& operator=(const StatusLog&) = delete;

    // "<file>: <status text>", counted as converted (status 0) or as an error; a file that cannot
    // be opened also gets the system's reason. On a terminal written at once, or while lines are
    // held, at the next WriteHeld; where no terminal watches, many lines go out in one block, when
    // it is full, at WriteHeld, before a note and before the summary.
    void Report(const std::string& file, uint16_t status);
    // Writes the lines waiting in the block when the line of file might not fit, so that the next
    // Report of it only copies its line: for a caller that reports with the signals held back,
    // which must never wait on the error stream (a pipe that nobody reads would hold them for ever).
    void MakeRoomForLine(const std::string& file);
    // Files that the run passed over without a report (no messages): done for the progress line.
    void PassOver(size_t files);
    // Holds the lines from now on, to write many with one call.
    void HoldLines() { holding_ = true; }
    // Writes the lines held. A caller whose reported files are in place calls it before the next
    // file is put in place: a signal that no handler sees (SIGKILL) then leaves at most the files
    // in flight unnamed. The lines of files whose output is not yet in place may wait in a block.
    void WriteHeld();
    // A line of the run's own (why a destination cannot be written, an interruption), after the
    // status lines before it.
    void WriteNote(const std::string& line);
    // A destination that could not be written; the files of it that were never tried are no errors.
    void CountUnwritten();
    // The files reported converted whose output the run did not keep after all (a destination
    // kept whole or not at all that could not be written): they no longer count as converted.
    void DiscardConverted(size_t files) { converted_ -= std::min(files, converted_); }
    // "<files> files, <converted> converted, <errors> errors", and ", <n> output files not
    // written" when a destination could not be written.
    void WriteSummary();

    size_t Errors() const { return errors_; }

private:
    bool Shows(uint16_t status) const;
    bool ShowsProgress() const;
    void Emit();
    void Block(std::string_view lines);
    void WriteBlock();
    std::string ProgressLine() const;

    const StatusTextTable& texts_;
    std::ostream& err_;
    const LogStyle style_;
    bool holding_ = false;
    std::string held_;
    std::string line_;
    // Where no terminal watches: the lines waiting to go out in one block, the static one that a
    // signal writes where the error stream is the program's own.
    char* block_ = nullptr;
    std::unique_ptr<char[]> ownBlock_;
    std::atomic<size_t>* blockUsed_ = nullptr;
    std::atomic<size_t> ownBlockUsed_{0};
    bool signalBlock_ = false;
    size_t files_ = 0;
    size_t converted_ = 0;
    size_t errors_ = 0;
    size_t passedOver_ = 0;
    size_t unwritten_ = 0;  // destinations
    uint64_t bytesRead_ = 0;
    const std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point drawn_;
    bool progressShown_ = false;
};

// The status of one file as a status window received it.
struct FileStatus {
    std::string file;
    uint16_t status = 0;
};

// The status window of one engine call: forwards every report to the log, with the file's
// whole path where it is the one the plan expects next (the engine sends only a 12-character
// name), else the name as sent. With messagesOnly (the files of a cabinet's folders, which may
// hold other files besides messages), the reports that a file is no CIM file are passed over; a
// file that cannot be opened is still reported. Answers continue until the run is interrupted.
class StatusWindow {
public:
    StatusWindow(StatusLog& log, const std::vector<std::string>& expectedFiles, bool messagesOnly);
    // Keeps the reports instead, for a call on another thread whose lines are written later in
    // plan order.
    StatusWindow(std::vector<FileStatus>& kept, const std::vector<std::string>& expectedFiles, bool messagesOnly);
    StatusWindow(const StatusWindow&) = delete;
    StatusWindow& operator=(const StatusWindow&) = delete;

    DravlinWindow* Window() { return &window_; }
    // Called on the engine's thread before each status message is taken.
    void BeforeEachReport(std::function<void()> call) { beforeReport_ = std::move(call); }
    // The status messages received that were passed over, and those that said a file converted.
    size_t PassedOver() const { return passedOver_; }
    size_t Converted() const { return converted_; }

private:
    static intptr_t Proc(DravlinWindow* window, uint16_t message, uint16_t wParam, const char* lParam);

    DravlinWindow window_;
    StatusLog* log_ = nullptr;
    std::vector<FileStatus>* kept_ = nullptr;
    const std::vector<std::string>& expected_;
    const bool messagesOnly_;
    std::function<void()> beforeReport_;
    size_t next_ = 0;  // the status messages received: the next expected file
    size_t passedOver_ = 0;
    size_t converted_ = 0;
};

}  // namespace dravlin::cli
