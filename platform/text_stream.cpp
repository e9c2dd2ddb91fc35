#include "platform/text_stream.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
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
    // A lock and a condition, not an atomic's wait: the hand-over must not depend on how well a
    // host's library implements that wait (one that misses a wake-up hangs the run).
    std::mutex stateMutex;
    std::condition_variable stateChanged;
    int state = kIdle;  // guarded by stateMutex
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
            {
                std::unique_lock lock(stateMutex);
                stateChanged.wait(lock, [this] { return state != kIdle; });
                if (state == kEnding) return;
            }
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
        {
            std::lock_guard lock(stateMutex);
            state = next;
        }
        stateChanged.notify_one();
    }

    void WaitUntilNotBusy() {
        std::unique_lock lock(stateMutex);
        stateChanged.wait(lock, [this] { return state != kBusy; });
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
    background_->WaitUntilNotBusy();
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

void DosTextWriter::Write(std::string_view text) {
    if (!writing_) return;
    if (utf8_) {
        WriteLines<true>(text);
    } else {
        WriteLines<false>(text);
    }
}

void DosTextWriter::WriteHeading(std::string_view text) {
    Write(text);
    if (writing_) headingEnd_ = length_;
}

void DosTextWriter::WriteVerbatim(std::string_view bytes) {
    if (!writing_) return;
    WriteLines<false>(bytes);
}

namespace {

// The most bytes that one byte of text becomes: CR LF for a LF, and in UTF-8 up to three for a
// byte from 0x80 up.
template <bool kUtf8>
constexpr size_t kMostBytesPerByte = kUtf8 ? 3 : 2;

// Room after the expanded text: a block of sixteen is stored whole before its first byte that
// expands is found, and a UTF-8 character is stored as its three bytes however many it has.
constexpr size_t kSlack = 16;

// Copies text to out with a CR before every LF and, with kUtf8, each byte from 0x80 up as the
// UTF-8 form of its Windows-1252 character; returns the end of what it wrote. out has room for
// kMostBytesPerByte times the text and kSlack bytes more. One pass over the text: most of it is
// ASCII without a line break, which goes sixteen bytes at a time.
template <bool kUtf8>
char* ExpandText(std::string_view text, char* out) {
    const char* p = text.data();
    const char* const end = p + text.size();
    // Writes the one byte that expands, or any byte of the tail, and returns the end.
    const auto put = [](char c, char* to) {
        if (c == '\n') {
            to[0] = '\r';
            to[1] = '\n';
            return to + 2;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (kUtf8 && byte >= 0x80) {
            const Utf8Char& encoded = kWindows1252ToUtf8[byte - 0x80];
            std::memcpy(to, encoded.bytes, sizeof encoded.bytes);
            return to + encoded.length;
        }
        *to = c;
        return to + 1;
    };
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
        unsigned expanding = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
        if (kUtf8) expanding |= static_cast<unsigned>(_mm_movemask_epi8(block));  // the high bit of each byte
        if (expanding == 0) {
            p += 16;
            out += 16;
            continue;
        }
        const int before = std::countr_zero(expanding);
        out = put(p[before], out + before);
        p += before + 1;
    }
#endif
    for (; p < end; ++p) out = put(*p, out);
    return out;
}

}  // namespace

template <bool kUtf8>
void DosTextWriter::WriteLines(std::string_view text) {
    constexpr size_t kFactor = kMostBytesPerByte<kUtf8>;
    while (!text.empty()) {
        if (kBufferSize - used_ < kFactor + kSlack) FlushFull();
        const size_t piece = std::min(text.size(), (kBufferSize - used_ - kSlack) / kFactor);
        char* const start = buffer_.get() + used_;
        const size_t written = static_cast<size_t>(ExpandText<kUtf8>(text.substr(0, piece), start) - start);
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
