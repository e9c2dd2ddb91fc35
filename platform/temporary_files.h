// Files of a run that are not yet in place. Where the host has unnamed files (O_TMPFILE), output
// is written into one and gets its name only when it is whole, so that even a killed program
// leaves nothing behind. Where a name is needed meanwhile (a host without them, the moment
// before a rename), the name is pending: a signal that ends the program removes every pending
// name first, so no catchable signal leaves a temporary file.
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

    void Set(const std::string& path);
    void Clear();

private:
    PendingSlot* slot_ = nullptr;
};

// Removes the file of every pending name. Only async-signal-safe calls: made from a signal
// handler just before the signal ends the program.
void RemovePendingFiles() noexcept;

}  // namespace dravlin::platform
