// Files and directories of a run that are not yet in place. Where the host has unnamed files
// (O_TMPFILE), output is written into one and gets its name only when it is whole, so that even a
// killed program leaves nothing behind. Where a name is needed meanwhile (a host without them,
// the moment before a rename, a directory built beside its destination), the name is pending: a
// signal that ends the program removes every pending name first, so no catchable signal leaves a
// temporary file or directory.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace dravlin::platform {

// An unnamed regular file in directory, open for writing, with these permissions (the umask
// applied); -1 where the host or its file system has none, or could not name it later.
int CreateUnnamedFile(const std::string& directory, mode_t mode);

// Gives the unnamed file of fd the name path, which no file may have yet; 0, or the host's
// error number (EEXIST when the name is taken).
int LinkUnnamedFile(int fd, const std::string& path);

// A private file (readable and writable by its owner only) in directory, open for reading and
// writing, that no name leads to: an unnamed file where the host has them, else one made under a
// hidden pending name and removed at once. -1 with errno set when none can be made.
int CreateScratchFile(const std::string& directory);

// A name that a file of the run holds only for a while. Set before the file is made under it,
// cleared once the file is renamed or removed. Safe to use from several threads.
struct PendingSlot;

class PendingName {
public:
    PendingName() = default;
    ~PendingName() { Clear(); }
    PendingName(const PendingName&) = delete;
    PendingName& operator=(const PendingName&) = delete;

    // A file, removed alone.
    void Set(const std::string& path) { Set(path, false); }
    // A directory, removed with everything in it (links are removed, never followed).
    void SetDirectory(const std::string& path) { Set(path, true); }
    void Clear();

private:
    void Set(const std::string& path, bool directory);

    PendingSlot* slot_ = nullptr;
};

// Removes the file or directory of every pending name. Only async-signal-safe calls: made from a
// signal handler just before the signal ends the program.
void RemovePendingFiles() noexcept;

// Removes everything in the directory open as fd, and in its directories down to a bounded depth,
// never following a link; whether it is empty then. Only async-signal-safe calls.
bool EmptyDirectory(int fd) noexcept;
// The directory at path and everything in it, as EmptyDirectory does; whether it is gone.
bool RemoveDirectoryTree(const char* path) noexcept;

// While one lives, a signal that would end the program waits until the last one is gone, and then
// ends it: the steps that it covers (a user's files moved across, an archive swapped in) are never
// left half done.
class HeldEnding {
public:
    HeldEnding();
    ~HeldEnding();
    HeldEnding(const HeldEnding&) = delete;
    HeldEnding& operator=(const HeldEnding&) = delete;
};

// For the handler of a signal that ends the program: true when a HeldEnding holds it back (the
// signal is raised again when the last one ends), false when it may end the program now.
bool HoldBackEnding(int signal) noexcept;

}  // namespace dravlin::platform
