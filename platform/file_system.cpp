/*
 * Turns host file calls into functions that take strings, mostly handing back the call's own
 * result with errno as the call left it. QueryFile reshapes a stat into neutral fields,
 * OpenRegularFileForReading checks what it opened, and NamesInDirectory builds a sorted list.
 * DirectoryReadError and ExchangePaths return the error number itself, so a failure there is a
 * positive value and not -1. Nothing is kept between calls.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace dravlin::platform {

std::optional<HostFileInfo> QueryFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    HostFileInfo file;
    file.regular = S_ISREG(info.st_mode);
    file.directory = S_ISDIR(info.st_mode);
    // Only the mode bits count, not who asks: 0444 is read-only, while 0644 is not, even for a
    // process that may not write the file.
    file.readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    file.size = static_cast<uint64_t>(info.st_size);
    file.identity = FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    return file;
}

int OpenRegularFileForReading(const std::string& path, std::optional<FileIdentity>* identity) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type test follows.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    // Asking the descriptor and not the path ties the type and the identity to the very file
    // opened, even if the path is renamed meanwhile.
    const bool described = ::fstat(fd, &info) == 0;
    if (!described || !S_ISREG(info.st_mode)) {
        // The reason is saved first because close may overwrite errno. A successful fstat sets
        // none, so a file of the wrong type gets EINVAL.
        const int error = described ? EINVAL : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // Written on success only; after a failure the caller's variable keeps its earlier value.
    if (identity != nullptr) {
        *identity = FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    }
    // O_NONBLOCK stays: it changes nothing for a regular file.
    return fd;
}

int RemoveFile(const std::string& path) {
    return ::unlink(path.c_str());
}

int DirectoryReadError(const std::string& path) {
    DIR* directory = ::opendir(path.c_str());
    if (directory == nullptr) return errno;
    ::closedir(directory);
    return 0;
}

int OpenFile(const std::string& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags, mode);
}

int OpenInDirectory(int directoryFd, const std::string& name, int flags, mode_t mode) {
    return ::openat(directoryFd, name.c_str(), flags, mode);
}

int StatPath(const std::string& path, struct stat& info) {
    return ::stat(path.c_str(), &info);
}
int StatLink(const std::string& path, struct stat& info) {
    return ::lstat(path.c_str(), &info);
}
int StatDescriptor(int fd, struct stat& info) {
    return ::fstat(fd, &info);
}

int StatInDirectory(int directoryFd, const std::string& name, struct stat& info, bool followLink) {
    return ::fstatat(directoryFd, name.c_str(), &info, followLink ? 0 : AT_SYMLINK_NOFOLLOW);
}

bool PathExists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}
bool MayRead(const std::string& path) {
    return ::access(path.c_str(), R_OK) == 0;
}

int RenamePath(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int RenameInDirectory(int fromDirectoryFd, const std::string& from, int toDirectoryFd, const std::string& to) {
    return ::renameat(fromDirectoryFd, from.c_str(), toDirectoryFd, to.c_str());
}

int ExchangePaths(const std::string& a, const std::string& b) {
#if defined(__linux__) && defined(SYS_renameat2) && defined(RENAME_EXCHANGE)
    // Called by number, so no C library wrapper is needed. Both paths must exist, and relative
    // ones start at the working directory. A kernel older than the headers answers ENOSYS here,
    // the same value as the branch below.
    if (::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return 0;
    return errno;
#else
    (void)a;
    (void)b;
    return ENOSYS;
#endif
}

int RemoveInDirectory(int directoryFd, const std::string& name, bool directory) {
    // Without AT_REMOVEDIR the call refuses a directory; with it, it acts as rmdir and refuses
    // anything else.
    return ::unlinkat(directoryFd, name.c_str(), directory ? AT_REMOVEDIR : 0);
}

int RemoveEmptyDirectory(const std::string& path) {
    return ::rmdir(path.c_str());
}

std::vector<std::string> NamesInDirectory(int directoryFd) {
    std::vector<std::string> names;
    // A descriptor of its own: closing the listing closes the descriptor it reads.
    const int listed = ::dup(directoryFd);
    if (listed < 0) return names;
    DIR* directory = ::fdopendir(listed);
    // A failed fdopendir leaves the descriptor with its caller, so it is closed here; after
    // success closedir does that.
    if (directory == nullptr) {
        ::close(listed);
        return names;
    }
    ::rewinddir(directory);
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(directory);
    // readdir promises no order; sorting by bytes puts "B" before "a".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace dravlin::platform
