// Sequential binary reading of a source file, with its own buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_search.h"

namespace dravlin::platform {

// Reads up to size bytes from the start of a regular file into target: how many it read, or
// nothing when the file cannot be opened or is no regular file.
std::optional<size_t> ReadFileStart(const std::string& path, void* target, size_t size);

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    // The open file, its position and what is buffered go along; the file moved from is closed.
    InputFile(InputFile&& other) noexcept { *this = std::move(other); }
    InputFile& operator=(InputFile&& other) noexcept;

    // Opens a regular file (or a link to one) for reading; anything else fails without
    // blocking, so a FIFO or a device counts as a file that cannot be opened. Where the open
    // itself fails, errno holds the host's reason.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The file that is open, as the host tells it from the descriptor itself; nothing where the
    // host tells none.
    const std::optional<FileIdentity>& Identity() const { return identity_; }

    // Reads up to size bytes; fewer at the end of the file or on a read error.
    size_t Read(void* target, size_t size) {
        // The fields of a record are a few bytes each and nearly always buffered already.
        // (A read of nothing takes the long way, which never touches the buffer.)
        if (size - 1 < end_ - next_) {
            std::memcpy(target, buffer_.get() + next_, size);
            next_ += size;
            return size;
        }
        return ReadInParts(target, size);
    }
    // Reads the first block of the file into the buffer, as the first read would, so that a file
    // opened ahead of its use holds its start already.
    void FillBuffer() {
        if (fd_ >= 0 && next_ == end_) Refill();
    }
    // True once a read failed for another reason than the end of the file.
    bool HadError() const { return error_; }
    // Moves the position by offset bytes from the current one; false when that fails
    // (before the start of the file, or the host refuses).
    bool Skip(int64_t offset);
    // The position of the next byte to be read.
    int64_t Position() const { return filePosition_ - static_cast<int64_t>(end_ - next_); }

private:
    size_t ReadInParts(void* target, size_t size);
    bool Refill();

    int fd_ = -1;
    std::optional<FileIdentity> identity_;
    bool error_ = false;
    std::unique_ptr<unsigned char[]> buffer_;
    size_t next_ = 0;           // index of the next unread byte in the buffer
    size_t end_ = 0;            // bytes held in the buffer
    int64_t filePosition_ = 0;  // file offset just after the buffered bytes
};

}  // namespace dravlin::platform
