/*
 * Reads regular files in sequence through a raw descriptor and a 64 KiB buffer. Open must succeed
 * before anything can be read; Refill then loads blocks, ReadInParts serves what the buffer alone
 * cannot, and Skip moves the position. Since the descriptor runs ahead of the reader by the unread
 * buffered bytes, Position subtracts them from filePosition_.
 */
#include "platform/input_file.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace dravlin::platform {
namespace {
constexpr size_t kBufferSize = 64 * 1024;
}  // namespace

std::optional<size_t> ReadFileStart(const std::string& path, void* target, size_t size) {
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0) return std::nullopt;
    size_t done = 0;
    // One read may return less than asked, so it repeats until size is reached. The end of the
    // file and a read error both stop it with the count so far.
    while (done < size) {
        const ssize_t got = ::read(fd, static_cast<char*>(target) + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    return done;
}

InputFile::~InputFile() {
    Close();
}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    // Without this test a self-move would close its own file in the next step.
    if (this == &other) return *this;
    Close();
    // Leaving -1 behind gives the descriptor a single owner: the other object's destructor then
    // closes nothing.
    fd_ = std::exchange(other.fd_, -1);
    identity_ = std::exchange(other.identity_, std::nullopt);
    error_ = std::exchange(other.error_, false);
    buffer_ = std::move(other.buffer_);
    next_ = std::exchange(other.next_, 0);
    end_ = std::exchange(other.end_, 0);
    filePosition_ = std::exchange(other.filePosition_, 0);
    return *this;
}

bool InputFile::Open(const std::string& path) {
    Close();
    const int fd = OpenRegularFileForReading(path, &identity_);
    if (fd < 0) return false;
    // Not zero-filled: only bytes read from the file are ever taken from it.
    if (!buffer_) buffer_.reset(new unsigned char[kBufferSize]);
    fd_ = fd;
    error_ = false;
    next_ = end_ = 0;
    filePosition_ = 0;
    return true;
}

// The buffer stays allocated for the next Open, and error_ is kept, so HadError still answers for
// the file just closed.
void InputFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    identity_.reset();
    next_ = end_ = 0;
    filePosition_ = 0;
}

bool InputFile::Refill() {
    // Emptied before the read, so that after a failure no old bytes can be served.
    next_ = end_ = 0;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.get(), kBufferSize);
        if (got > 0) {
            end_ = static_cast<size_t>(got);
            filePosition_ += got;
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error_ = true;
        return false;
    }
}

size_t InputFile::ReadInParts(void* target, size_t size) {
    if (fd_ < 0) return 0;
    auto* out = static_cast<unsigned char*>(target);
    size_t done = 0;
    while (done < size) {
        // With 10000 bytes buffered, a read of 70000 takes those first; the remaining 60000 are
        // below 65536 and go through Refill. A read of 100000 would leave 90000, which are read
        // directly.
        if (next_ == end_) {
            // Large reads go straight into the target; small ones through the buffer.
            if (size - done >= kBufferSize) {
                const ssize_t got = ::read(fd_, out + done, size - done);
                if (got > 0) {
                    done += static_cast<size_t>(got);
                    filePosition_ += got;
                    continue;
                }
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) error_ = true;
                break;
            }
            if (!Refill()) break;
        }
        const size_t chunk = std::min(size - done, end_ - next_);
        std::memcpy(out + done, buffer_.get() + next_, chunk);
        next_ += chunk;
        done += chunk;
    }
    return done;
}

bool InputFile::Skip(int64_t offset) {
    if (fd_ < 0) return false;
    // Counted from the next unread byte, not the descriptor's offset: with 65536 bytes buffered
    // from the start and 100 taken, Skip(50) aims at 150.
    const int64_t target = Position() + offset;
    if (target < 0) return false;
    const int64_t bufferStart = filePosition_ - static_cast<int64_t>(end_);
    if (target >= bufferStart && target <= filePosition_) {
        next_ = static_cast<size_t>(target - bufferStart);
        return true;
    }
    // A refused seek returns before any field changes, so reading can go on from the old position.
    if (::lseek(fd_, target, SEEK_SET) < 0) return false;
    next_ = end_ = 0;
    filePosition_ = target;
    return true;
}

}  // namespace dravlin::platform
