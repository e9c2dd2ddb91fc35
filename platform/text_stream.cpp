#include "platform/text_stream.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/windows1252.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dravlin::platform {

namespace {

// Puts the output of a file whose every byte went out in place, or keeps nothing of it.
CommitOutcome PutInPlace(OutputFile& file, bool written) {
    CommitOutcome outcome;
    outcome.written = written;
    outcome.placed = written && file.Commit();
    if (!outcome.placed) outcome.error = file.Error();
    if (!written) file.Discard();
    return outcome;
}

}  // namespace

// The thread that writes full blocks while the conversion goes on, and with commits ahead puts
// a finished run's output in place. It owns a file and the fields of its work only while it is
// busy; the writer waits until it is idle before every other use of them.
struct DosTextWriter::Background {
    static constexpr int kIdle = 0, kBusy = 1, kEnding = 2;
    std::atomic<int> state{kIdle};
    OutputFile* file = nullptr;   // the file of the work given
    const char* block = nullptr;  // the bytes to write into it first
    size_t size = 0;
    bool commit = false;              // then put the file's output in place
    std::atomic<bool> failed{false};  // a block could not be written
    std::mutex committedMutex;        // guards the writer's outcomes
    std::thread thread;

    // committed: the writer's outcomes, to which each commit adds its own.
    void Run(std::deque<CommitOutcome>& committed) {
        for (;;) {
            state.wait(kIdle, std::memory_order_acquire);
            if (state.load(std::memory_order_acquire) == kEnding) return;
            const bool written = size == 0 || file->Write(block, size);
            if (commit) {
                const CommitOutcome outcome = PutInPlace(*file, written);
                std::lock_guard lock(committedMutex);
                committed.push_back(outcome);
            } else if (!written) {
                failed.store(true);
            }
            Signal(kIdle);
        }
    }

    void Signal(int next) {
        state.store(next, std::memory_order_release);
        state.notify_one();
    }
};

DosTextWriter::DosTextWriter() : buffer_(std::make_unique<char[]>(kBufferSize)) {}

DosTextWriter::~DosTextWriter() {
    Discard();
    if (background_) {
        WaitForBackground();
        background_->Signal(Background::kEnding);
        background_->thread.join();
    }
}

void DosTextWriter::WaitForBackground() {
    if (!background_) return;
    background_->state.wait(Background::kBusy, std::memory_order_acquire);
    TakeBlockFailure();
}

void DosTextWriter::TakeBlockFailure() {
    if (background_->failed.exchange(false)) {
        writing_ = false;
        failed_ = true;
    }
}

bool DosTextWriter::Failed() {
    // Asked after each file: a block that failed meanwhile is known without waiting for the next.
    if (background_ && !failed_) TakeBlockFailure();
    return failed_;
}

void DosTextWriter::FlushFull() {
    if (!file_->KeepsRunWhole()) {
        Flush();
        return;
    }
    WaitForBackground();
    if (!writing_) {
        used_ = 0;
        return;
    }
    if (!StartBackground()) {
        Flush();  // no thread to be had: the block goes out here
        return;
    }
    HandToBackground(false);
}

bool DosTextWriter::StartBackground() {
    if (!spare_) spare_ = std::make_unique<char[]>(kBufferSize);
    if (background_) return true;
    background_ = std::make_unique<Background>();
    try {
        background_->thread = std::thread([this] { background_->Run(committed_); });
    } catch (const std::system_error&) {
        background_.reset();
        return false;
    }
    return true;
}

void DosTextWriter::HandToBackground(bool commit) {
    std::swap(buffer_, spare_);
    background_->file = file_;
    background_->block = spare_.get();
    background_->size = used_;
    background_->commit = commit;
    background_->Signal(Background::kBusy);
    used_ = 0;
}

bool DosTextWriter::Open(const std::string& path, bool append) {
    Discard();
    failed_ = false;
    used_ = 0;
    headingEnd_ = UINT64_MAX;
    writing_ = file_->Open(path, append);
    length_ = file_->LengthAtOpen();
    return writing_;
}

bool DosTextWriter::Close() {
    if (!file_->IsOpen()) return false;
    if (commitAhead_ && file_->KeepsRunWhole()) return CloseAhead();
    if (!Flush()) {
        Discard();
        return false;
    }
    writing_ = false;
    return file_->Commit();
}

bool DosTextWriter::CloseAhead() {
    WaitForBackground();  // the output handed over before is through, and so is every block of this one
    if (!CommitsKept()) {
        Discard();
        return false;
    }
    const bool failed = failed_;
    if (length_ == headingEnd_) used_ = 0;  // a heading alone is no output
    ++handed_;
    if (!failed && StartBackground()) {
        writing_ = false;
        HandToBackground(true);
        // The next run writes into the other file meanwhile.
        file_ = file_ == &files_[0] ? &files_[1] : &files_[0];
        return true;
    }
    // A block of this run that failed, or no thread: the outcome is known here and now.
    const bool written = !failed && WriteBuffered();
    writing_ = false;
    committed_.push_back(PutInPlace(*file_, written));  // the background thread, if any, is idle
    return true;
}

bool DosTextWriter::CommitsKept() {
    std::unique_lock<std::mutex> lock;
    if (background_) lock = std::unique_lock(background_->committedMutex);
    return std::all_of(committed_.begin(), committed_.end(),
                       [](const CommitOutcome& outcome) { return outcome.placed; });
}

CommitOutcome DosTextWriter::TakeCommitted() {
    std::unique_lock<std::mutex> lock;
    if (background_) {
        lock = std::unique_lock(background_->committedMutex);
        // None through yet: the oldest is the one that the background thread puts in place.
        if (committed_.empty()) {
            lock.unlock();
            WaitForBackground();
            lock.lock();
        }
    }
    --handed_;
    const CommitOutcome outcome = committed_.front();
    committed_.pop_front();
    return outcome;
}

void DosTextWriter::Discard() {
    writing_ = false;
    used_ = 0;
    // A file that is not open has no block with the background thread, which may still be
    // putting the run before in place.
    if (!file_->IsOpen()) return;
    WaitForBackground();
    file_->Discard();
}

bool DosTextWriter::Flush() {
    WaitForBackground();
    return WriteBuffered();
}

bool DosTextWriter::WriteBuffered() {
    if (length_ == headingEnd_) return !failed_;
    if (writing_ && used_ > 0 && !file_->Write(buffer_.get(), used_)) {
        writing_ = false;
        failed_ = true;
    }
    used_ = 0;
    return !failed_;
}

void DosTextWriter::AppendInParts(const char* data, size_t size) {
    while (size > 0) {
        if (used_ == kBufferSize) FlushFull();
        const size_t chunk = std::min(size, kBufferSize - used_);
        std::memcpy(buffer_.get() + used_, data, chunk);
        used_ += chunk;
        data += chunk;
        size -= chunk;
    }
}

void DosTextWriter::Write(std::string_view text) {
    if (!writing_) return;
    if (utf8_) {
        WriteUtf8Lines(text);
    } else {
        WriteLines(text);
    }
}

void DosTextWriter::WriteHeading(std::string_view text) {
    Write(text);
    if (writing_) headingEnd_ = length_;
}

void DosTextWriter::WriteVerbatim(std::string_view bytes) {
    if (!writing_) return;
    WriteLines(bytes);
}

void DosTextWriter::WriteUtf8Lines(std::string_view text) {
    // Runs of ASCII go out as they are; each other byte becomes its two or three UTF-8 bytes.
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) continue;
        WriteLines(text.substr(start, i - start));
        const Utf8Char& encoded = kWindows1252ToUtf8[byte - 0x80];
        Append(encoded.bytes, encoded.length);
        length_ += encoded.length;
        start = i + 1;
    }
    WriteLines(text.substr(start));
}

namespace {

// Copies text to out with a CR before every LF; returns the end of what it wrote. out has room
// for twice the text and sixteen bytes more: a block of sixteen is stored whole and only the
// part before its first LF counted.
char* ExpandLineBreaks(std::string_view text, char* out) {
    const char* p = text.data();
    const char* const end = p + text.size();
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
        const unsigned breaks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
        if (breaks == 0) {
            p += 16;
            out += 16;
            continue;
        }
        const int before = std::countr_zero(breaks);
        out += before;
        *out++ = '\r';
        *out++ = '\n';
        p += before + 1;
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\n') *out++ = '\r';
        *out++ = *p;
    }
    return out;
}

}  // namespace

void DosTextWriter::WriteLines(std::string_view text) {
    constexpr size_t kSlack = 16;
    while (!text.empty()) {
        if (kBufferSize - used_ < 2 + kSlack) FlushFull();
        const size_t piece = std::min(text.size(), (kBufferSize - used_ - kSlack) / 2);
        char* const start = buffer_.get() + used_;
        const size_t written = static_cast<size_t>(ExpandLineBreaks(text.substr(0, piece), start) - start);
        used_ += written;
        length_ += written;
        text.remove_prefix(piece);
    }
}

void DosTextWriter::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    VPrintf(format, args);
    va_end(args);
}

void DosTextWriter::VPrintf(const char* format, va_list args) {
    char line[1024];
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(line, sizeof line, format, args);
    if (needed < 0) {
        va_end(copy);
        return;
    }
    if (static_cast<size_t>(needed) < sizeof line) {
        Write(std::string_view(line, static_cast<size_t>(needed)));
    } else {
        std::string big(static_cast<size_t>(needed) + 1, '\0');
        std::vsnprintf(big.data(), big.size(), format, copy);
        big.pop_back();
        Write(big);
    }
    va_end(copy);
}

}  // namespace dravlin::platform
