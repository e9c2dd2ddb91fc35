/*
 * Reads regular files front to back, either a short piece in one call or through an object that
 * holds a descriptor and one buffer. Both go through OpenRegularFile, so neither waits on a FIFO.
 * The inline Read in the header serves what the buffer holds in full; anything else reaches
 * ReadInParts, which calls Refill when the buffer runs dry. filePosition_ follows the descriptor's
 * own offset, ahead of the caller's position by the unread bytes, so code that moves the
 * descriptor must update it too.
 */
#include "platform/input_file.h"

#ifdef _WIN32
#include <io.h>

#include "platform/windows/host_files.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dravlin::platform {
namespace {
constexpr size_t kBufferSize = 64 * 1024;

// A descriptor for reading a regular file, or -1; the file's identity where asked.
#ifdef _WIN32
int OpenRegularFile(const std::string& path, std::optional<FileIdentity>* identity = nullptr) {
    return OpenRegularFileForReading(path, identity);
}
#else
int OpenRegularFile(const std::string& path, std::optional<FileIdentity>* identity = nullptr) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type test follows.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // The descriptor is examined, not the path, so the file tested is the one that will be read
    // even if the name changes hands meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (identity != nullptr) {
        *identity = FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    }
    // O_NONBLOCK stays: it changes nothing for a regular file.
    return fd;
}
#endif

}  // namespace

// The target must have room for size bytes. An empty file gives 0, not nothing, and a read error
// after 100 bytes gives 100, just as a file of that length would.
std::optional<size_t> ReadFileStart(const std::string& path, void* target, size_t size) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return std::nullopt;
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, static_cast<char*>(target) + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    return done;
}

InputFile::~InputFile() { Close(); }

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this == &other) return *this;
    // Our own descriptor must be closed before fd_ is overwritten, or it would leak; the
    // self-assignment test above keeps this from closing the very file being moved.
    Close();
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
    // Close has already cleared identity_, and it is filled only on success, so a failed open
    // leaves none behind.
    const int fd = OpenRegularFile(path, &identity_);
    if (fd < 0) return false;
    // Not zero-filled: only bytes read from the file are ever taken from it.
    if (!buffer_) buffer_.reset(new unsigned char[kBufferSize]);
    fd_ = fd;
    error_ = false;
    next_ = end_ = 0;
    filePosition_ = 0;
    return true;
}

// May be called repeatedly. The buffer stays allocated for the next Open, and error_ stays set, so
// HadError still answers after closing.
void InputFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    identity_.reset();
    next_ = end_ = 0;
    filePosition_ = 0;
}

// Call only when every buffered byte has been taken, since the old contents are dropped. False
// means end of file or failure; only a failure sets error_.
bool InputFile::Refill() {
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

// With 1000 bytes buffered and 100000 wanted, the 1000 are copied first, then up to 99000 are read
// directly; if that yields 40000, the last 59000 are below kBufferSize and come through Refill.
size_t InputFile::ReadInParts(void* target, size_t size) {
    if (fd_ < 0) return 0;
    auto* out = static_cast<unsigned char*>(target);
    size_t done = 0;
    while (done < size) {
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
    const int64_t target = Position() + offset;
    if (target < 0) return false;
    const int64_t bufferStart = filePosition_ - static_cast<int64_t>(end_);
    if (target >= bufferStart && target <= filePosition_) {
        next_ = static_cast<size_t>(target - bufferStart);
        return true;
    }
    // The host accepts a target past the end of the file; the next read then simply finds no
    // bytes.
    if (::lseek(fd_, target, SEEK_SET) < 0) return false;
    next_ = end_ = 0;
    filePosition_ = target;
    return true;
}

}  // namespace dravlin::platform
