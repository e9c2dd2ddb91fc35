#include "web/archive_directory.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/descriptor_writes.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/paths.h"

namespace dravlin::web {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
    return std::strerror(error);
}

// The longest file name that the hidden name may take.
constexpr size_t kLongestName = NAME_MAX;

// How the index page names its maker: an archive of a version that kept no manifest is told
// by it, so that the refusal can say what to do.
constexpr std::string_view kGeneratorLine = "<meta name=\"generator\" content=\"dravlin export --html\">";

// A hidden directory that is still being filled holds this file until its manifest is written, so
// that the next run into the same destination knows it for its own when a killed run left it.
constexpr char kBuildingName[] = ".dravlin-building";
constexpr std::string_view kBuildingText = "dravlin export --html: an archive being built\n";

// At most this many names in a message: the rest are counted.
constexpr size_t kNamesShown = 10;

// The mask can be read only by setting another, so it is set to 0 and put back at once. A mask of
// 022 gives 0777 & ~022 = 0755, what a plain mkdir would have given.
mode_t NewDirectoryMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~mask;
}

// The path as the destination's name: trailing separators are no part of it ("DIR/" is DIR).
std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && platform::IsPathSeparator(path.back())) path.pop_back();
    return path;
}

std::string NamesOf(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size() && i < kNamesShown; ++i) text += (i == 0 ? "" : ", ") + names[i];
    if (names.size() > kNamesShown) text += " and " + std::to_string(names.size() - kNamesShown) + " more";
    return text;
}

// The directory that holds relative (a path of the archive) inside root, each part opened
// without following a link, and relative's last part in leaf: -1 when a part is no directory.
int OpenParent(int root, const std::string& relative, std::string& leaf) {
    const size_t slash = relative.rfind('/');
    leaf = slash == std::string::npos ? relative : relative.substr(slash + 1);
    int fd = ::dup(root);
    for (size_t at = 0; fd >= 0 && slash != std::string::npos && at <= slash;) {
        const size_t end = relative.find('/', at);
        const std::string part = relative.substr(at, end - at);
        const int inner = platform::OpenInDirectory(fd, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = inner;
        at = end + 1;
    }
    return fd;
}

// What an lstat of relative inside root tells: 0 for nothing there.
mode_t KindAt(int root, const std::string& relative) {
    std::string leaf;
    const int parent = OpenParent(root, relative, leaf);
    if (parent < 0) return 0;
    struct stat info {};
    const bool found = platform::StatInDirectory(parent, leaf, info, false) == 0;
    ::close(parent);
    return found ? info.st_mode & S_IFMT : 0;
}

// Removes from the directory open as root what the manifest names: its files, then its
// directories that are empty then, the deepest first, then the manifest. Nothing else.
void RemoveManifestEntries(int root, const std::vector<ManifestEntry>& entries) {
    std::vector<std::string> directories;
    for (const ManifestEntry& entry : entries) {
        if (entry.directory) {
            directories.push_back(entry.path);
            continue;
        }
        std::string leaf;
        const int parent = OpenParent(root, entry.path, leaf);
        if (parent < 0) continue;
        struct stat info {};
        if (platform::StatInDirectory(parent, leaf, info, false) == 0 && !S_ISDIR(info.st_mode)) {
            platform::RemoveInDirectory(parent, leaf, false);
        }
        ::close(parent);
    }
    std::sort(directories.rbegin(), directories.rend());  // "a/1" before "a"
    for (const std::string& path : directories) {
        std::string leaf;
        const int parent = OpenParent(root, path, leaf);
        if (parent < 0) continue;
        platform::RemoveInDirectory(parent, leaf, true);
        ::close(parent);
    }
    platform::RemoveInDirectory(root, std::string(kManifestName), false);
}

// Whether the directory open as fd holds the file that marks a directory being built.
bool HoldsBuildingMark(int fd) {
    const int mark = platform::OpenInDirectory(fd, kBuildingName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (mark < 0) return false;
    struct stat info {};
    std::string text(kBuildingText.size() + 1, '\0');
    const bool ours = platform::StatDescriptor(mark, info) == 0 && S_ISREG(info.st_mode) &&
                      ::read(mark, text.data(), text.size()) == static_cast<ssize_t>(kBuildingText.size()) &&
                      std::string_view(text.data(), kBuildingText.size()) == kBuildingText;
    ::close(mark);
    return ours;
}

// Removes the hidden directories beside destination that a run of this command left when it was
// killed: of the shape of its hidden names, the user's own, locked by no live run, and marked as
// ours (being built, or holding a manifest). Of one with a manifest only what it names goes, so
// that a user's file moved into it is kept. Anything else is left as it is.
void RemoveStaleDirectories(const std::string& destination) {
    const size_t directoryLength = platform::DirectoryPartLength(destination);
    const std::string parent = directoryLength == 0 ? "." : destination.substr(0, directoryLength);
    const int parentFd = platform::OpenFile(parent, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) return;
    std::vector<std::string> candidates;
    for (std::string& name : platform::NamesInDirectory(parentFd)) {
        if (platform::IsHiddenTemporaryNameOf(name, destination, kLongestName)) candidates.push_back(std::move(name));
    }
    for (const std::string& candidate : candidates) {
        const int fd = platform::OpenInDirectory(parentFd, candidate, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (platform::StatDescriptor(fd, info) != 0 || info.st_uid != ::geteuid() ||
            ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        std::vector<ManifestEntry> entries;
        std::string ignored;
        const ManifestFound manifest = ReadManifestAt(fd, entries, ignored);
        const bool building = HoldsBuildingMark(fd);
        if (manifest == ManifestFound::kRead) {
            RemoveManifestEntries(fd, entries);
            if (building) platform::RemoveInDirectory(fd, kBuildingName, false);
            platform::RemoveInDirectory(parentFd, candidate, true);
        } else if (manifest == ManifestFound::kNone && building) {
            // Nothing of a user's is moved in before the manifest is written.
            platform::EmptyDirectory(fd);
            platform::RemoveInDirectory(parentFd, candidate, true);
        }
        ::close(fd);
    }
    ::close(parentFd);
}

// Whether the file named by index.html in the directory open as fd says that this program wrote
// it. Only a regular file is opened, and without waiting, so that a FIFO there never blocks.
bool HasGeneratorLine(int fd) {
    const int index = platform::OpenInDirectory(fd, "index.html", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (index < 0) return false;
    struct stat info {};
    std::string head(1024, '\0');
    ssize_t got = -1;
    if (platform::StatDescriptor(index, info) == 0 && S_ISREG(info.st_mode))
        got = ::read(index, head.data(), head.size());
    ::close(index);
    return got > 0 && head.substr(0, static_cast<size_t>(got)).find(kGeneratorLine) != std::string::npos;
}

using Kinds = std::map<std::string, bool, std::less<>>;  // path of the archive: whether a directory

Kinds KindsOf(const std::vector<ManifestEntry>& entries) {
    Kinds kinds;
    for (const ManifestEntry& entry : entries) kinds.emplace(entry.path, entry.directory);
    return kinds;
}

// What of the old archive open as root is a user's (its manifest, ownKinds, does not name it
// with its kind), below relative: moves gets what is to be carried into the new archive, whose
// entries are newKinds, clashes what has a name that the new archive writes. A directory of the
// old archive's, or one of the user's that the new archive writes as a directory too, is looked
// into.
void PlanCarry(int root, const std::string& relative, const Kinds& ownKinds, const Kinds& newKinds,
               std::vector<std::string>& moves, std::vector<std::string>& clashes) {
    int fd = ::dup(root);
    if (!relative.empty()) {
        std::string leaf;
        const int parent = OpenParent(root, relative, leaf);
        ::close(fd);
        fd = parent < 0 ? -1 : platform::OpenInDirectory(parent, leaf, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (parent >= 0) ::close(parent);
    }
    if (fd < 0) return;
    for (const std::string& name : platform::NamesInDirectory(fd)) {
        const std::string path = relative.empty() ? name : relative + "/" + name;
        if (relative.empty() && name == kManifestName) continue;
        struct stat info {};
        if (platform::StatInDirectory(fd, name, info, false) != 0) continue;
        const bool isDirectory = S_ISDIR(info.st_mode);
        const auto own = ownKinds.find(path);
        if (own != ownKinds.end() && own->second == isDirectory) {
            if (isDirectory) PlanCarry(root, path, ownKinds, newKinds, moves, clashes);
            continue;
        }
        const auto written = newKinds.find(path);
        if (written == newKinds.end()) {
            moves.push_back(path);
        } else if (written->second && isDirectory) {
            PlanCarry(root, path, ownKinds, newKinds, moves, clashes);
        } else {
            clashes.push_back(path);
        }
    }
    ::close(fd);
}

std::string ClashMessage(const std::string& given, const std::vector<std::string>& clashes) {
    return given + " holds files of its own where the archive writes: " + NamesOf(clashes) +
           "; move them away or give a new directory";
}

}  // namespace

std::unique_ptr<ArchiveDirectory> ArchiveDirectory::Create(const std::string& given, std::string& error,
                                                           const std::vector<ManifestEntry>& alwaysWritten) {
    std::unique_ptr<ArchiveDirectory> archive(new ArchiveDirectory);
    archive->given_ = given;
    archive->newMode_ = NewDirectoryMode();
    std::string destination = WithoutTrailingSeparators(given);
    struct stat info {};
    // A link to a directory stays a link: the archive replaces the directory it names.
    if (platform::StatLink(destination, info) == 0 && S_ISLNK(info.st_mode)) {
        std::error_code failure;
        const fs::path target = fs::canonical(destination, failure);
        if (failure) {
            error = "cannot resolve " + given + ": " + failure.message();
            return nullptr;
        }
        destination = target.string();
    }
    if (destination == "/") {
        error = "the archive cannot replace /; give a directory below it";
        return nullptr;
    }
    archive->destination_ = destination;
    if (platform::StatLink(destination, info) == 0) {
        if (!S_ISDIR(info.st_mode)) {
            error = given + " is no directory";
            return nullptr;
        }
        const int fd = platform::OpenFile(destination, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || platform::StatDescriptor(fd, archive->old_) != 0) {
            error = "cannot open " + given + ": " + Reason(errno);
            if (fd >= 0) ::close(fd);
            return nullptr;
        }
        archive->destinationFd_ = fd;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error = "another run is writing the archive " + given;
            return nullptr;
        }
        std::string reason;
        switch (ReadManifestAt(fd, archive->oldEntries_, reason)) {
            case ManifestFound::kRefused:
                error = given + ": " + reason + "; give a new or empty directory";
                return nullptr;
            case ManifestFound::kNone:
                if (platform::NamesInDirectory(fd).empty()) break;
                if (HasGeneratorLine(fd)) {
                    error = given +
                            " is an archive of an earlier dravlin that kept no record of its files; remove it or "
                            "give a new directory";
                } else {
                    error = given +
                            " holds files and is no archive of dravlin export --html; give a new or empty "
                            "directory";
                }
                return nullptr;
            case ManifestFound::kRead: {
                std::vector<std::string> moves, clashes;
                PlanCarry(fd, "", KindsOf(archive->oldEntries_), KindsOf(alwaysWritten), moves, clashes);
                if (!clashes.empty()) {
                    error = ClashMessage(given, clashes);
                    return nullptr;
                }
                break;
            }
        }
    }
    const std::string parent(destination, 0, platform::DirectoryPartLength(destination));
    if (!parent.empty()) {
        std::error_code failure;
        fs::create_directories(parent, failure);
        if (failure) {
            error = "cannot create the directory " + parent + ": " + failure.message();
            return nullptr;
        }
    }
    RemoveStaleDirectories(destination);
    while (true) {
        const std::string path = platform::HiddenTemporaryName(destination, kLongestName);
        // Pending from before it exists, so that no signal leaves it.
        archive->pending_.SetDirectory(path);
        if (::mkdir(path.c_str(), 0700) == 0) {
            archive->path_ = path;
            break;
        }
        archive->pending_.Clear();
        if (errno != EEXIST) {
            error = "cannot create a directory beside " + given + ": " + Reason(errno);
            return nullptr;
        }
    }
    archive->fd_ = platform::OpenFile(archive->path_, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int mark =
        archive->fd_ < 0 || ::flock(archive->fd_, LOCK_EX) != 0
            ? -1
            : platform::OpenInDirectory(archive->fd_, kBuildingName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const int written = mark < 0 ? errno : platform::WriteEvery(mark, kBuildingText);
    if (mark >= 0 && ::close(mark) != 0 && written == 0) errno = EIO;
    if (mark < 0 || written != 0) {
        error = "cannot create a file in " + archive->path_ + ": " + Reason(mark < 0 ? errno : written);
        return nullptr;
    }
    return archive;
}

ArchiveDirectory::~ArchiveDirectory() {
    if (!path_.empty() && !holdsUsersFiles_) platform::RemoveDirectoryTree(path_.c_str());
    pending_.Clear();
    if (fd_ >= 0) ::close(fd_);
    if (destinationFd_ >= 0) ::close(destinationFd_);
}

void ArchiveDirectory::Record(std::string_view relative, bool directory) {
    std::lock_guard lock(writtenMutex_);
    written_.push_back(ManifestEntry{std::string(relative), directory});
}

std::string ArchiveDirectory::MakeDirectory(std::string_view relative) {
    const std::string path = platform::JoinPath(path_, relative);
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return "cannot create " + path + ": " + Reason(errno);
    Record(relative, true);
    return {};
}

std::string ArchiveDirectory::WriteFile(std::string_view relative, std::string_view bytes) {
    return WriteFile(relative, [bytes](const Sink& put) { put(bytes); });
}

std::string ArchiveDirectory::WriteFile(std::string_view relative, const std::function<void(const Sink&)>& produce) {
    const std::string path = platform::JoinPath(path_, relative);
    const int fd = platform::OpenFile(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return "cannot create " + path + ": " + Reason(errno);
    Record(relative, false);
    bool written = true;
    int writeError = 0;
    produce([&](std::string_view part) {
        if (written) writeError = platform::WriteEvery(fd, part);
        written = writeError == 0;
        return written;
    });
    if (::close(fd) != 0 && written) return "cannot write " + path + ": " + Reason(errno);
    if (!written) return "cannot write " + path + ": " + Reason(writeError != 0 ? writeError : EIO);
    return {};
}

std::optional<uint64_t> ArchiveDirectory::CopyFile(const std::string& source, std::string_view relative,
                                                   std::string& error, bool& sourceMissing) {
    sourceMissing = false;
    const int in = platform::OpenFile(source, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (in < 0 || platform::StatDescriptor(in, info) != 0 || !S_ISREG(info.st_mode)) {
        if (in >= 0) ::close(in);
        sourceMissing = true;
        return std::nullopt;
    }
    const std::string path = platform::JoinPath(path_, relative);
    const int out = platform::OpenFile(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
        platform::RemoveFile(path);
        return std::nullopt;
    }
    Record(relative, false);
    return copied;
}

std::string ArchiveDirectory::PutInPlace() {
    std::vector<ManifestEntry> written;
    {
        std::lock_guard lock(writtenMutex_);
        written = written_;
    }
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    // The manifest last: an archive is known by it, and it names every file and directory made.
    if (std::string error = WriteFile(kManifestName, ManifestText(written)); !error.empty()) return error;
    if (platform::RemoveInDirectory(fd_, kBuildingName, false) != 0)
        return "cannot remove " + path_ + "/" + kBuildingName + ": " + Reason(errno);
    if (destinationFd_ < 0) {
        if (::fchmod(fd_, newMode_) != 0) return "cannot set the permissions of " + path_ + ": " + Reason(errno);
        if (platform::RenamePath(path_, destination_) != 0) {
            return "cannot rename " + path_ + " to " + destination_ + ": " + Reason(errno);
        }
        pending_.Clear();
        path_.clear();
        return {};
    }
    // The archive takes the owner and group of the one it replaces, then its permissions.
    platform::TakeOwnerAndGroup(fd_, old_);
    if (::fchmod(fd_, old_.st_mode & 07777) != 0) {
        return "cannot set the permissions of " + path_ + ": " + Reason(errno);
    }
    return CarryAndSwap(written);
}

std::string ArchiveDirectory::CarryAndSwap(const std::vector<ManifestEntry>& written) {
    std::vector<std::string> moves, clashes;
    PlanCarry(destinationFd_, "", KindsOf(oldEntries_), KindsOf(written), moves, clashes);
    if (!clashes.empty()) return ClashMessage(given_, clashes);

    std::string aside;
    {
        // No signal ends the program while a user's files are on their way.
        const platform::HeldEnding held;
        // From here the hidden directory may hold a user's files: never removed whole.
        pending_.Clear();
        holdsUsersFiles_ = true;
        std::vector<std::string> moved, made;
        const auto undo = [&] {
            bool back = true;
            for (auto path = moved.rbegin(); path != moved.rend(); ++path) {
                back = platform::RenameInDirectory(fd_, *path, destinationFd_, *path) == 0 && back;
            }
            for (auto path = made.rbegin(); path != made.rend(); ++path) platform::RemoveInDirectory(fd_, *path, true);
            if (back) {
                holdsUsersFiles_ = false;
                pending_.SetDirectory(path_);
            } else {
                notes_.push_back("dravlin: " + path_ + " holds files of " + given_ +
                                 " that could not be moved back; they are kept there");
            }
        };
        for (const std::string& path : moves) {
            // The directories of the old archive that hold it, where the new one has none.
            for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
                const std::string directory = path.substr(0, slash);
                if (KindAt(fd_, directory) != 0) continue;
                struct stat info {};
                const mode_t mode = platform::StatInDirectory(destinationFd_, directory, info, false) == 0
                                        ? info.st_mode & 07777
                                        : 0777;
                if (::mkdirat(fd_, directory.c_str(), mode) != 0) {
                    const int failure = errno;
                    undo();
                    return "cannot create " + path_ + "/" + directory + ": " + Reason(failure);
                }
                made.push_back(directory);
            }
            if (platform::RenameInDirectory(destinationFd_, path, fd_, path) != 0) {
                const int failure = errno;
                undo();
                return "cannot move " + given_ + "/" + path + " into the new archive: " + Reason(failure);
            }
            moved.push_back(path);
        }
        const int exchanged = platform::ExchangePaths(path_, destination_);
        if (exchanged == 0) {
            aside = path_;
        } else if (exchanged != EINVAL && exchanged != ENOSYS && exchanged != ENOTSUP) {
            undo();
            return "cannot put " + path_ + " in place of " + destination_ + ": " + Reason(exchanged);
        } else {
            aside = platform::HiddenTemporaryName(destination_, kLongestName);
            if (platform::RenamePath(destination_, aside) != 0) {
                const int failure = errno;
                undo();
                return "cannot move " + given_ + " aside: " + Reason(failure);
            }
            if (platform::RenamePath(path_, destination_) != 0) {
                const int failure = errno;
                platform::RenamePath(aside, destination_);
                undo();
                return "cannot rename " + path_ + " to " + destination_ + ": " + Reason(failure);
            }
        }
        // The old archive under the hidden name holds only its own files now.
        holdsUsersFiles_ = false;
        path_.clear();
        pending_.SetDirectory(aside);
        if (!moves.empty())
            notes_.push_back("dravlin: kept in " + given_ + " what no archive wrote: " + NamesOf(moves));
    }
    RemoveOldArchive(aside, destinationFd_);
    return {};
}

void ArchiveDirectory::RemoveOldArchive(const std::string& aside, int asideFd) {
    RemoveManifestEntries(asideFd, oldEntries_);
    if (platform::RemoveEmptyDirectory(aside) != 0 && errno != ENOENT) {
        // Something came into the old archive after its files were moved across: it is kept.
        notes_.push_back("dravlin: " + aside +
                         " holds files that the earlier archive did not write; they are kept there");
    }
    pending_.Clear();
}

}  // namespace dravlin::web
