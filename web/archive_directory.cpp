/*
 * Builds a directory under a hidden name and swaps it with its destination. Create checks the
 * destination, settles the final permissions and makes the hidden directory; the writing methods
 * fill it, and PutInPlace ends the work by renaming. path_ carries the ownership: what it names
 * when the object is destroyed is removed, be it an unfinished archive or, after a swap, the old
 * one, and an empty path_ means there is nothing to remove.
 */
#include "web/archive_directory.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/descriptor_writes.h"
#include "platform/paths.h"

namespace dravlin::web {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
    return std::strerror(error);
}

// The longest file name that the hidden name may take.
constexpr size_t kLongestName = 255;

// How the index page names its maker; an archive is recognised by it.
constexpr std::string_view kGeneratorLine = "<meta name=\"generator\" content=\"dravlin export --html\">";

// The mask can be read only by setting another, so it is set to 0 and put back at once. A mask of
// 022 gives 0777 & ~022 = 0755, what a plain mkdir would have given.
mode_t NewDirectoryMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~mask;
}

// rename(2) with the two paths exchanged in one step: 0, or the host's error number (EINVAL or
// ENOSYS where the host or file system cannot).
int ExchangePaths(const std::string& a, const std::string& b) {
#if defined(__linux__) && defined(SYS_renameat2) && defined(RENAME_EXCHANGE)
    // The C library may have no wrapper for this call, so it is made by number. Both names have to
    // exist already.
    if (::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return 0;
    return errno;
#else
    (void)a;
    (void)b;
    return ENOSYS;
#endif
}

}  // namespace

// Looks for the generator line in the first 1024 bytes of index.html, so the page has to carry it
// near its top. A file that cannot be opened yields no bytes and counts as no archive.
bool IsArchive(const std::string& directory) {
    std::ifstream index(platform::JoinPath(directory, "index.html"), std::ios::binary);
    std::string head(1024, '\0');
    index.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(index.gcount()));
    return head.find(kGeneratorLine) != std::string::npos;
}

std::optional<ArchiveDirectory> ArchiveDirectory::Create(const std::string& given, std::string& error) {
    std::error_code failure;
    std::string destination = given;
    // A link to a directory stays a link: the archive replaces the directory it names.
    if (fs::is_symlink(given, failure)) {
        // Resolved once, here: renaming over the link itself would replace the link and leave the
        // directory behind it as it was.
        const fs::path target = fs::canonical(given, failure);
        if (failure) {
            error = "cannot resolve " + given + ": " + failure.message();
            return std::nullopt;
        }
        destination = target.string();
    }
    const fs::file_status status = fs::status(destination, failure);
    mode_t mode = NewDirectoryMode();
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) {
            error = given + " is no directory";
            return std::nullopt;
        }
        // A directory that cannot be listed counts as not empty, so it then has to pass as an
        // archive to be accepted.
        if (!fs::is_empty(destination, failure) && !IsArchive(destination)) {
            error = given + " holds files and is no archive of dravlin export --html; give a new or empty directory";
            return std::nullopt;
        }
        // The new archive takes over the old directory's permissions, with the set-id and sticky
        // bits that 07777 includes.
        mode = static_cast<mode_t>(status.permissions()) & 07777;
    }
    const std::string parent(destination, 0, platform::DirectoryPartLength(destination));
    if (!parent.empty()) {
        fs::create_directories(parent, failure);
        if (failure) {
            error = "cannot create the directory " + parent + ": " + failure.message();
            return std::nullopt;
        }
    }
    // The hidden directory lies in the destination's own parent because rename works only within
    // one file system. Mode 0700 keeps others out while it is filled; PutInPlace sets the final
    // mode. A name that is already taken leads to another try, any other error ends the loop.
    while (true) {
        const std::string path = platform::HiddenTemporaryName(destination, kLongestName);
        if (::mkdir(path.c_str(), 0700) == 0) return ArchiveDirectory(destination, path, mode);
        if (errno != EEXIST) {
            error = "cannot create a directory beside " + given + ": " + Reason(errno);
            return std::nullopt;
        }
    }
}

ArchiveDirectory::ArchiveDirectory(ArchiveDirectory&& other) noexcept
    : destination_(std::move(other.destination_)), path_(std::move(other.path_)), mode_(other.mode_) {
    // A moved-from string may still hold its text, and the destructor of the source would then
    // remove the directory that now belongs to this object.
    other.path_.clear();
}

ArchiveDirectory::~ArchiveDirectory() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ArchiveDirectory::MakeDirectory(std::string_view relative) const {
    const std::string path = platform::JoinPath(path_, relative);
    // A directory that is there already counts as success, so a caller may ask for the same one
    // twice.
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return "cannot create " + path + ": " + Reason(errno);
    return {};
}

std::string ArchiveDirectory::WriteFile(std::string_view relative, std::string_view bytes) const {
    return WriteFile(relative, [bytes](const Sink& put) { put(bytes); });
}

std::string ArchiveDirectory::WriteFile(std::string_view relative,
                                        const std::function<void(const Sink&)>& produce) const {
    const std::string path = platform::JoinPath(path_, relative);
    // O_EXCL makes a second file of the same name an error instead of overwriting the first.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return "cannot create " + path + ": " + Reason(errno);
    bool written = true;
    int writeError = 0;
    produce([&](std::string_view part) {
        // After a failure nothing more is written, even if produce ignores the sink's answer and
        // goes on; the first error number is kept for the message.
        if (written) writeError = platform::WriteEvery(fd, part);
        written = writeError == 0;
        return written;
    });
    // Some file systems report a failed write only on close. An earlier write error takes
    // precedence, as it is the cause.
    if (::close(fd) != 0 && written) return "cannot write " + path + ": " + Reason(errno);
    if (!written) return "cannot write " + path + ": " + Reason(writeError != 0 ? writeError : EIO);
    return {};
}

// The caller passes error empty, since a text in it counts as a failure at the end. A source that
// cannot be read sets sourceMissing and leaves error empty, so the caller can go on without the
// file.
std::optional<uint64_t> ArchiveDirectory::CopyFile(const std::string& source, std::string_view relative,
                                                   std::string& error, bool& sourceMissing) const {
    sourceMissing = false;
    // O_NONBLOCK keeps the open from waiting for a writer when the path names a pipe; the check
    // for a regular file then turns pipes, devices and directories away.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (in < 0 || ::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (in >= 0) ::close(in);
        sourceMissing = true;
        return std::nullopt;
    }
    const std::string path = platform::JoinPath(path_, relative);
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        error = "cannot create " + path + ": " + Reason(errno);
        ::close(in);
        return std::nullopt;
    }
    uint64_t copied = 0;
    std::string block(size_t{1} << 16, '\0');
    while (true) {
        const ssize_t got = ::read(in, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // The source failed halfway, which counts the same as a source that could not be
            // opened; the partial copy is removed below.
            sourceMissing = true;
            break;
        }
        if (got == 0) break;
        if (const int failure = platform::WriteEvery(out, block.data(), static_cast<size_t>(got)); failure != 0) {
            error = "cannot write " + path + ": " + Reason(failure);
            break;
        }
        copied += static_cast<uint64_t>(got);
    }
    ::close(in);
    if (::close(out) != 0 && error.empty() && !sourceMissing) error = "cannot write " + path + ": " + Reason(errno);
    if (!error.empty() || sourceMissing) {
        ::unlink(path.c_str());
        return std::nullopt;
    }
    return copied;
}

std::string ArchiveDirectory::PutInPlace() {
    // Set while the directory is still hidden, so that it appears at the destination with its
    // final permissions.
    if (::chmod(path_.c_str(), mode_) != 0) return "cannot set the permissions of " + path_ + ": " + Reason(errno);
    std::error_code failure;
    if (!fs::exists(fs::symlink_status(destination_, failure))) {
        if (::rename(path_.c_str(), destination_.c_str()) != 0) {
            return "cannot rename " + path_ + " to " + destination_ + ": " + Reason(errno);
        }
        // The directory is now the finished archive, so the destructor must have nothing left to
        // remove.
        path_.clear();
        return {};
    }
    // The old archive now lies under the hidden name, which the destructor removes.
    const int exchanged = ExchangePaths(path_, destination_);
    if (exchanged == 0) return {};
    // These three mean that the exchange is not supported, and the two renames below take its
    // place. Any other error is a real failure and leaves the old archive untouched.
    if (exchanged != EINVAL && exchanged != ENOSYS && exchanged != ENOTSUP) {
        return "cannot put " + path_ + " in place of " + destination_ + ": " + Reason(exchanged);
    }
    const std::string aside = platform::HiddenTemporaryName(destination_, kLongestName);
    if (::rename(destination_.c_str(), aside.c_str()) != 0) {
        return "cannot move " + destination_ + " aside: " + Reason(errno);
    }
    if (::rename(path_.c_str(), destination_.c_str()) != 0) {
        // Saved first, because the rename that brings the old archive back may change errno.
        const int error = errno;
        ::rename(aside.c_str(), destination_.c_str());
        return "cannot rename " + path_ + " to " + destination_ + ": " + Reason(error);
    }
    // The destructor now removes the old archive; path_ still held the name that the new one has
    // just left.
    path_ = aside;
    return {};
}

}  // namespace dravlin::web
