#include "cli/status_log.h"

#include <unistd.h>
#ifndef _WIN32
#include <limits.h>
#include <poll.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/interruption.h"
#include "cli/read_problems.h"
#include "engine/driver.h"
#include "platform/file_system.h"

namespace dravlin::cli {
namespace {

using Clock = std::chrono::steady_clock;

// The progress line is drawn again at most this often: a cabinet reports thousands of files a second.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

const char* Plural(size_t count, const char* one, const char* many) {
    return count == 1 ? one : many;
}

// The name as the engine sends it, without the blanks that pad it to 12 characters.
std::string TrimmedStatusName(const char* text) {
    std::string name(text);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

uint64_t FileSize(const std::string& path) {
    const std::optional<platform::HostFileInfo> file = platform::QueryFile(path);
    return file ? file->size : 0;
}

// Where no terminal watches, status lines go out in blocks of this size: a cabinet reports
// thousands of files a second, and a write for each line would cost more than many conversions.
constexpr size_t kBlockSize = 64 * 1024;

// The block of the log that writes to the program's own error stream. Static, so that a signal
// handler may read it at any moment: the bytes before `used` are whole lines and never change
// until the log takes `used` back to 0. A log that finds it taken uses a block of its own.
struct SignalBlock {
    char data[kBlockSize];
    std::atomic<size_t> used{0};
    std::atomic<int> descriptor{-1};  // -1: free
};
SignalBlock signalBlock;
static_assert(std::atomic<size_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

}  // namespace

void WriteHeldStatusLines() noexcept {
    const int fd = signalBlock.descriptor.load(std::memory_order_acquire);
    if (fd < 0) return;
    size_t size = signalBlock.used.exchange(0, std::memory_order_acq_rel);
    const char* data = signalBlock.data;
    while (size > 0) {
#ifndef _WIN32
        // Never waits: a pipe that nobody reads would keep the program from ending. A pipe that
        // has room takes PIPE_BUF bytes without waiting.
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, 0) != 1 || (ready.revents & POLLOUT) == 0) return;
        const ssize_t put = ::write(fd, data, std::min<size_t>(size, PIPE_BUF));
#else
        const ssize_t put = ::write(fd, data, static_cast<unsigned>(size));
#endif
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        data += put;
        size -= static_cast<size_t>(put);
    }
}

StatusLog::StatusLog(const StatusTextTable& texts, std::ostream& err, LogStyle style)
    : texts_(texts), err_(err), style_(style), start_(Clock::now()), drawn_(start_) {
    if (style_.terminal) return;
    int free = -1;
    signalBlock_ = style_.descriptor >= 0 && signalBlock.descriptor.compare_exchange_strong(free, style_.descriptor);
    if (signalBlock_) {
        block_ = signalBlock.data;
        blockUsed_ = &signalBlock.used;
        blockUsed_->store(0);
    } else {
        ownBlock_ = std::make_unique<char[]>(kBlockSize);
        block_ = ownBlock_.get();
        blockUsed_ = &ownBlockUsed_;
    }
}

StatusLog::~StatusLog() {
    if (block_ != nullptr) WriteBlock();
    if (signalBlock_) signalBlock.descriptor.store(-1, std::memory_order_release);
}

void StatusLog::Block(std::string_view lines) {
    size_t used = blockUsed_->load(std::memory_order_relaxed);
    if (lines.size() > kBlockSize - used) {
        WriteBlock();
        used = 0;
        if (lines.size() > kBlockSize) {
            err_.write(lines.data(), static_cast<std::streamsize>(lines.size()));
            return;
        }
    }
    std::memcpy(block_ + used, lines.data(), lines.size());
    // Published only once whole: a signal writes whole lines.
    blockUsed_->store(used + lines.size(), std::memory_order_release);
}

void StatusLog::WriteBlock() {
    // Taken back before the write: a signal from now on finds nothing to write twice. A signal
    // that took the block first has written it, and the program is ending.
    const size_t used = blockUsed_->exchange(0, std::memory_order_acq_rel);
    if (used > 0) err_.write(block_, static_cast<std::streamsize>(used));
}

bool StatusLog::Shows(uint16_t status) const {
    if (status != STATUS_OK) return true;
    switch (style_.verbosity) {
        case Verbosity::kQuiet: return false;
        case Verbosity::kNormal: return !style_.terminal;
        case Verbosity::kVerbose: return true;
    }
    return true;
}

void StatusLog::Report(const std::string& file, uint16_t status) {
    ++files_;
    if (status == STATUS_OK) {
        ++converted_;
    } else {
        ++errors_;
    }
    if (ShowsProgress()) bytesRead_ += FileSize(file);
    if (Shows(status)) {
        // Whole lines at a time: the error stream is unbuffered, and a cabinet has thousands of files.
        std::string& line = block_ != nullptr ? line_ : held_;
        if (block_ != nullptr) line.clear();
        line.append(ShownName(file)).append(": ").append(FindStatusText(texts_, status));
        if (status == STATUS_NOT_FOUND) {
            // The engine says "not found" for every file it cannot open; a missing one needs no more.
            const std::string problem = WhyUnreadable(file);
            if (!problem.empty() && problem != std::strerror(ENOENT)) line.append(" (").append(problem).push_back(')');
        }
        line.push_back('\n');
        if (block_ != nullptr) {
            Block(line);
            return;
        }
    }
    // On a terminal only errors are held, and the progress line is drawn as the files go.
    if (block_ == nullptr && (!holding_ || ShowsProgress())) Emit();
}

void StatusLog::MakeRoomForLine(const std::string& file) {
    if (block_ == nullptr) return;
    // The longest line of file: each byte of its name shown as up to four, the longest status
    // text, and the system's reason.
    constexpr size_t kLongestTexts = 1024;
    const size_t longest = 4 * file.size() + kLongestTexts;
    if (longest > kBlockSize - blockUsed_->load(std::memory_order_relaxed)) WriteBlock();
}

void StatusLog::PassOver(size_t files) {
    passedOver_ += files;
}

void StatusLog::WriteHeld() {
    if (block_ != nullptr) WriteBlock();
    Emit();
}

void StatusLog::WriteNote(const std::string& line) {
    if (block_ != nullptr) WriteBlock();
    held_.append(line).push_back('\n');
    Emit();
}

void StatusLog::CountUnwritten() {
    ++unwritten_;
}

bool StatusLog::ShowsProgress() const {
    return style_.terminal && style_.verbosity != Verbosity::kQuiet;
}

void StatusLog::Emit() {
    if (!ShowsProgress()) {
        if (!held_.empty()) err_ << held_;
        held_.clear();
        return;
    }
    const Clock::time_point now = Clock::now();
    if (held_.empty() && now - drawn_ < kRedrawInterval) return;
    // The lines go above the progress line, which is drawn anew below them.
    std::string screen = "\r\033[K";
    screen.append(held_);
    held_.clear();
    screen.append(ProgressLine());
    err_ << screen << std::flush;
    drawn_ = now;
    progressShown_ = true;
}

std::string StatusLog::ProgressLine() const {
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    const double megabytes = static_cast<double>(bytesRead_) / 1e6;
    const auto elapsed = static_cast<long>(seconds);
    char line[160];
    std::snprintf(line, sizeof line, "%zu/%zu files, %zu converted, %zu %s, %.1f MB read, %.1f MB/s, %ld:%02ld",
                  files_ + passedOver_, std::max(style_.totalFiles, files_ + passedOver_), converted_, errors_,
                  Plural(errors_, "error", "errors"), megabytes, seconds > 0 ? megabytes / seconds : 0.0, elapsed / 60,
                  elapsed % 60);
    return line;
}

void StatusLog::WriteSummary() {
    // The progress line gives way to the summary.
    if (progressShown_) err_ << "\r\033[K";
    if (block_ != nullptr) WriteBlock();
    err_ << held_;
    held_.clear();
    err_ << files_ << Plural(files_, " file, ", " files, ") << converted_ << " converted, " << errors_
         << Plural(errors_, " error", " errors");
    if (unwritten_ > 0)
        err_ << ", " << unwritten_ << Plural(unwritten_, " output file", " output files") << " not written";
    err_ << '\n';
}

StatusWindow::StatusWindow(StatusLog& log, const std::vector<std::string>& expectedFiles, bool messagesOnly)
    : window_{&StatusWindow::Proc, this}, log_(&log), expected_(expectedFiles), messagesOnly_(messagesOnly) {}

StatusWindow::StatusWindow(std::vector<FileStatus>& kept, const std::vector<std::string>& expectedFiles,
                           bool messagesOnly)
    : window_{&StatusWindow::Proc, this}, kept_(&kept), expected_(expectedFiles), messagesOnly_(messagesOnly) {}

intptr_t StatusWindow::Proc(DravlinWindow* window, uint16_t message, uint16_t wParam, const char* lParam) {
    auto* self = static_cast<StatusWindow*>(window->context);
    if (message != WM_USER || lParam == nullptr) return 1;
    if (self->beforeReport_) self->beforeReport_();
    std::string file;
    if (self->next_ < self->expected_.size()) {
        char expectedText[13];
        engine::MakeStatusText(self->expected_[self->next_].c_str(), expectedText);
        if (std::strcmp(expectedText, lParam) == 0) file = self->expected_[self->next_];
    }
    if (file.empty()) file = TrimmedStatusName(lParam);
    ++self->next_;
    const bool goOn = !Interrupted();
    // A file that the search found and that cannot be opened is an error whatever the reason, a
    // file gone since the search too: only one that opened and is no CIM file is passed over.
    if (self->messagesOnly_ && wParam == STATUS_BAD_FORMAT) {
        ++self->passedOver_;
        return goOn;
    }
    if (wParam == STATUS_OK) ++self->converted_;
    if (self->log_ != nullptr) {
        self->log_->Report(file, wParam);
    } else {
        self->kept_->push_back({std::move(file), wParam});
    }
    return goOn;
}

}  // namespace dravlin::cli
