#include "platform/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/paths.h"
#include "platform/temporary_files.h"

namespace dravlin::platform {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel follows them

// The file that a path finally names, each symbolic link followed; a link whose target does not
// exist yet gives the target's path, so the run creates it and the link stays. Sets info to what
// the host tells of that file and answers 0, or the host's error number (ENOENT: no file of that
// name yet). The last look at each name serves as the look at the file, so a name that is no
// link is asked about once.
int ResolveLinks(std::string& path, struct stat& info) {
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        if (::lstat(path.c_str(), &info) != 0) return errno;
        if (!S_ISLNK(info.st_mode)) return 0;
        std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0) break;
        target.resize(static_cast<size_t>(length));
        if (target.front() != '/') target.insert(0, path.substr(0, DirectoryPartLength(path)));
        path = std::move(target);
    }
    // A link that cannot be read, or one link too many: the host says why.
    return ::stat(path.c_str(), &info) == 0 ? 0 : errno;
}

// Makes a file under a hidden name beside target that no other file has: make(name) answers 0 or
// the host's error number (EEXIST: the name is taken, another is tried). The name is pending from
// before the file exists, so that a signal never leaves it behind.
template <typename Make>
int MakeUnderHiddenName(const std::string& target, std::string& temporary, PendingName& pending, Make make) {
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        temporary = HiddenTemporaryName(target, NAME_MAX);
        pending.Set(temporary);
        error = make(temporary);
    }
    if (error != 0) {
        temporary.clear();
        pending.Clear();
    }
    return error;
}

// The replacement takes the owner and group of the file it replaces, then its permission bits.
void TakeOwnerAndMode(int fd, const struct stat& replaced) {
    TakeOwnerAndGroup(fd, replaced);
    (void)::fchmod(fd, replaced.st_mode & 0777);
}

// A pipe whose reader has gone answers a write with EPIPE and SIGPIPE, which would end the whole
// program: the signal is held back during the write and taken out again if the write raised it.
ssize_t WriteHoldingSigpipe(int fd, const char* data, size_t size) {
    sigset_t pipe, old;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &old);
    sigset_t pending;
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    const ssize_t put = ::write(fd, data, size);
    const int error = errno;
    if (put < 0 && error == EPIPE && !wasPending) {
        const timespec noWait{};
        sigtimedwait(&pipe, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return put;
}

// The names of descriptors that the program already holds: written through the descriptor itself,
// at its place, as any program writes its standard output (opening the name again would fail for
// a socket, or for a file that the caller's user opened and this one may not).
int DescriptorNamed(const std::string& path) {
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    constexpr std::string_view kFd = "/dev/fd/";
    if (path.size() <= kFd.size() || path.size() > kFd.size() + 4 || path.compare(0, kFd.size(), kFd) != 0) return -1;
    int fd = 0;
    for (size_t i = kFd.size(); i < path.size(); ++i) {
        if (path[i] < '0' || path[i] > '9') return -1;
        fd = fd * 10 + (path[i] - '0');
    }
    return fd;
}

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace

bool OutputFile::Open(const std::string& path, bool append) {
    Discard();
    error_ = 0;
    written_ = 0;
    lengthAtOpen_ = 0;
    created_ = false;
    append_ = append;
    temporary_.clear();
    existing_.reset();
    struct stat info {};

    if (const int held = DescriptorNamed(path); held >= 0) {
        fd_ = ::fcntl(held, F_DUPFD_CLOEXEC, 3);
        if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
            error_ = errno;
            Discard();
            return false;
        }
        // Written like an appended file: a failed run is cut back to where it began.
        append_ = true;
        regular_ = S_ISREG(info.st_mode);
        writtenFile_ = IdentityOf(info);
        const off_t at = regular_ ? ::lseek(fd_, 0, SEEK_CUR) : 0;
        lengthAtOpen_ = at > 0 ? static_cast<uint64_t>(at) : 0;
        target_.clear();
        return true;
    }

    target_ = path;
    const int found = ResolveLinks(target_, info);
    const bool exists = found == 0;
    // Only a missing file is made: a name that cannot be resolved (a loop of links) is refused
    // with its reason, never replaced by a file of the run.
    if (!exists && found != ENOENT) {
        error_ = found;
        return false;
    }
    if (exists) existing_ = IdentityOf(info);
    bool opened;
    if (exists && !S_ISREG(info.st_mode)) {
        opened = OpenDirect(target_);
    } else if (append) {
        opened = OpenForAppending(target_);
    } else {
        opened = OpenReplacement(target_, exists ? &info : nullptr);
    }
    if (!opened) return false;

    if (::fstat(fd_, &info) != 0) {
        error_ = errno;
        Discard();
        return false;
    }
    writtenFile_ = IdentityOf(info);
    regular_ = S_ISREG(info.st_mode);
    // A pipe or a device is written blocking as usual; O_NONBLOCK only kept the open from waiting.
    if (!regular_) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    if (regular_ && append) lengthAtOpen_ = static_cast<uint64_t>(info.st_size);
    return true;
}

bool OutputFile::OpenDirect(const std::string& path) {
    // Without a reader a FIFO fails at once instead of blocking.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    error_ = fd_ < 0 ? errno : 0;
    return fd_ >= 0;
}

bool OutputFile::OpenForAppending(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created_ = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    error_ = fd_ < 0 ? errno : 0;
    return fd_ >= 0;
}

bool OutputFile::OpenReplacement(const std::string& path, const struct stat* replaced) {
    const bool replaces = replaced != nullptr;
    // The rename would replace a file that its owner made read-only: refused as opening it would be.
    if (replaces && ::access(path.c_str(), W_OK) != 0) {
        error_ = errno;
        return false;
    }
    // Readable by its owner only until it has the permissions of the file it replaces: a private
    // file never becomes readable by others, not even while the run writes.
    const mode_t mode = replaces ? S_IRUSR | S_IWUSR : 0666;
    fd_ = CreateUnnamedFile(std::string(path, 0, DirectoryPartLength(path)), mode);
    unnamed_ = fd_ >= 0;
    if (!unnamed_) {
        error_ = MakeUnderHiddenName(path, temporary_, pending_, [&](const std::string& name) {
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            return fd_ >= 0 ? 0 : errno;
        });
        if (error_ != 0) return false;
    }
    replacing_ = true;
    if (replaces) TakeOwnerAndMode(fd_, *replaced);
    return true;
}

bool OutputFile::Write(const char* data, size_t size) {
    if (fd_ < 0) return false;
    while (size > 0) {
        const ssize_t put = regular_ ? ::write(fd_, data, size) : WriteHoldingSigpipe(fd_, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A write that takes nothing without an error number is a full disk as well.
            error_ = put < 0 ? errno : ENOSPC;
            return false;
        }
        data += put;
        size -= static_cast<size_t>(put);
        written_ += static_cast<uint64_t>(put);
    }
    return true;
}

bool OutputFile::KeepsRunWhole() const { return fd_ >= 0 && replacing_; }

bool OutputFile::CloseDescriptor() {
    const int fd = fd_;
    fd_ = -1;
    // A file system that writes late (NFS, a quota) reports its failure at close.
    if (::close(fd) != 0 && errno != EINTR) {
        error_ = errno;
        return false;
    }
    return true;
}

bool OutputFile::Park() {
    if (fd_ < 0 || !replacing_) return fd_ >= 0;
    if (written_ > 0 && unnamed_) {
        error_ = MakeUnderHiddenName(target_, temporary_, pending_,
                                     [this](const std::string& name) { return LinkUnnamedFile(fd_, name); });
        if (error_ != 0) {
            Discard();
            return false;
        }
        unnamed_ = false;
    }
    parked_ = true;
    if (CloseDescriptor()) return true;
    Discard();
    return false;
}

bool OutputFile::Commit() {
    if (parked_) return CommitReplacement();
    if (fd_ < 0) return false;
    if (replacing_) return CommitReplacement();
    const bool appended = append_ && regular_;
    const bool created = std::exchange(created_, false);
    const bool closed = CloseDescriptor();
    if (appended && created && (!closed || written_ == 0)) {
        ::unlink(target_.c_str());
    } else if (appended && !closed) {
        (void)::truncate(target_.c_str(), static_cast<off_t>(lengthAtOpen_));
    }
    return closed;
}

bool OutputFile::CommitReplacement() {
    replacing_ = false;
    bool linked = true;
    bool atTarget = false;  // the unnamed file took the target's name itself
    if (written_ > 0 && unnamed_) {
        // A new destination takes its name at once, so that not even a killed run leaves a
        // name behind; an existing one is replaced through a hidden name.
        int error = existing_ ? EEXIST : LinkUnnamedFile(fd_, target_);
        atTarget = error == 0;
        if (error == EEXIST) {
            error = MakeUnderHiddenName(target_, temporary_, pending_,
                                        [this](const std::string& name) { return LinkUnnamedFile(fd_, name); });
        }
        if (error != 0) {
            error_ = error;
            linked = false;
        }
    }
    bool placed = (std::exchange(parked_, false) || CloseDescriptor()) && linked;
    if (placed && written_ > 0 && !atTarget && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        placed = false;
    }
    if (!temporary_.empty() && (!placed || written_ == 0)) ::unlink(temporary_.c_str());
    if (atTarget && !placed) ::unlink(target_.c_str());
    temporary_.clear();
    pending_.Clear();
    unnamed_ = false;
    return placed;
}

void OutputFile::Discard() {
    if (fd_ < 0 && !parked_) return;
    if (replacing_) {
        if (fd_ >= 0) ::close(fd_);
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        temporary_.clear();
        pending_.Clear();
        replacing_ = false;
        unnamed_ = false;
        parked_ = false;
    } else if (append_ && regular_) {
        if (created_) {
            ::unlink(target_.c_str());
        } else if (::ftruncate(fd_, static_cast<off_t>(lengthAtOpen_)) != 0) {
            error_ = errno;
        }
        ::close(fd_);
    } else {
        ::close(fd_);
    }
    fd_ = -1;
    created_ = false;
}

void TakeOwnerAndGroup(int fd, const struct stat& replaced) {
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
}

}  // namespace dravlin::platform
