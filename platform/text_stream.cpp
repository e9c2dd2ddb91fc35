#include "platform/text_stream.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/windows1252.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dravlin::platform {

// The thread that writes full blocks while the conversion goes on. It owns the output file
// only while it holds a block; the writer waits for it before every other use of the file.
struct DosTextWriter::Background {
    std::mutex mutex;
    std::condition_variable changed;
    const char* block = nullptr;  // the block to write, null while idle
    size_t size = 0;
    bool failed = false;  // a block could not be written
    bool ending = false;
    std::thread thread;

    void Run(OutputFile& file) {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return block != nullptr || ending; });
            if (block == nullptr) return;
            const char* data = block;
            const size_t length = size;
            lock.unlock();
            const bool written = file.Write(data, length);
            lock.lock();
            failed |= !written;
            block = nullptr;
            changed.notify_all();
        }
    }
};

DosTextWriter::DosTextWriter() : buffer_(std::make_unique<char[]>(kBufferSize)) {}

DosTextWriter::~DosTextWriter() {
    Discard();
    if (background_) {
        {
            std::lock_guard lock(background_->mutex);
            background_->ending = true;
        }
        background_->changed.notify_all();
        background_->thread.join();
    }
}

void DosTextWriter::WaitForBackground() {
    if (!background_) return;
    std::unique_lock lock(background_->mutex);
    background_->changed.wait(lock, [this] { return background_->block == nullptr; });
    if (std::exchange(background_->failed, false)) {
        writing_ = false;
        failed_ = true;
    }
}

bool DosTextWriter::Failed() {
    // Asked after each file: a block that failed meanwhile is known without waiting for the next.
    if (background_ && !failed_) {
        std::lock_guard lock(background_->mutex);
        if (std::exchange(background_->failed, false)) {
            writing_ = false;
            failed_ = true;
        }
    }
    return failed_;
}

void DosTextWriter::FlushFull() {
    if (!file_.KeepsRunWhole()) {
        Flush();
        return;
    }
    WaitForBackground();
    if (!writing_) {
        used_ = 0;
        return;
    }
    if (!spare_) spare_ = std::make_unique<char[]>(kBufferSize);
    if (!background_) {
        background_ = std::make_unique<Background>();
        try {
            background_->thread = std::thread([this] { background_->Run(file_); });
        } catch (const std::system_error&) {
            background_.reset();  // no thread to be had: the block goes out here
            Flush();
            return;
        }
    }
    std::swap(buffer_, spare_);
    {
        std::lock_guard lock(background_->mutex);
        background_->block = spare_.get();
        background_->size = used_;
    }
    background_->changed.notify_all();
    used_ = 0;
}

bool DosTextWriter::Open(const std::string& path, bool append) {
    Discard();
    failed_ = false;
    used_ = 0;
    headingEnd_ = UINT64_MAX;
    writing_ = file_.Open(path, append);
    length_ = file_.LengthAtOpen();
    return writing_;
}

bool DosTextWriter::Close() {
    if (!file_.IsOpen()) return false;
    if (!Flush()) {
        Discard();
        return false;
    }
    writing_ = false;
    return file_.Commit();
}

void DosTextWriter::Discard() {
    WaitForBackground();
    writing_ = false;
    used_ = 0;
    file_.Discard();
}

bool DosTextWriter::Flush() {
    WaitForBackground();
    if (length_ == headingEnd_) return !failed_;
    if (writing_ && used_ > 0 && !file_.Write(buffer_.get(), used_)) {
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
