#include "platform/text_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/windows1252.h"

namespace dravlin::platform {

DosTextWriter::DosTextWriter() : buffer_(std::make_unique<char[]>(kBufferSize)) {}

DosTextWriter::~DosTextWriter() { Close(); }

bool DosTextWriter::Open(const std::string& path, bool append) {
    Close();
    const int mode = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(path.c_str(), mode, 0666);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return false;
    }
    regular_ = S_ISREG(info.st_mode);
    // A pipe or a device is written blocking as usual; O_NONBLOCK changes nothing for a regular file.
    if (!regular_) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    length_ = regular_ && append ? static_cast<uint64_t>(info.st_size) : 0;
    used_ = 0;
    return true;
}

uint64_t DosTextWriter::Close() {
    if (fd_ < 0) return 0;
    Flush();
    uint64_t length = length_;
    struct stat info {};
    if (regular_ && ::fstat(fd_, &info) == 0) length = static_cast<uint64_t>(info.st_size);
    ::close(fd_);
    fd_ = -1;
    return length;
}

void DosTextWriter::Flush() {
    size_t done = 0;
    while (fd_ >= 0 && done < used_) {
        const ssize_t put = ::write(fd_, buffer_.get() + done, used_ - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<size_t>(put);
    }
    used_ = 0;
}

void DosTextWriter::AppendInParts(const char* data, size_t size) {
    while (size > 0) {
        if (used_ == kBufferSize) Flush();
        const size_t chunk = std::min(size, kBufferSize - used_);
        std::memcpy(buffer_.get() + used_, data, chunk);
        used_ += chunk;
        data += chunk;
        size -= chunk;
    }
}

void DosTextWriter::Write(std::string_view text) {
    if (fd_ < 0) return;
    if (utf8_) {
        WriteUtf8Lines(text);
    } else {
        WriteLines(text);
    }
}

void DosTextWriter::WriteVerbatim(std::string_view bytes) {
    if (fd_ < 0) return;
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

void DosTextWriter::WriteLines(std::string_view text) {
    const char* data = text.data();
    const char* end = data + text.size();
    while (data < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(data, '\n', static_cast<size_t>(end - data)));
        if (lineEnd == nullptr) {
            Append(data, static_cast<size_t>(end - data));
            length_ += static_cast<uint64_t>(end - data);
            return;
        }
        Append(data, static_cast<size_t>(lineEnd - data));
        Append("\r\n", 2);
        length_ += static_cast<uint64_t>(lineEnd - data) + 2;
        data = lineEnd + 1;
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
