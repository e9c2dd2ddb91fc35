// The destination of a conversion run as the host holds it. A run either replaces its
// destination with complete output or leaves it as it was:
// - a regular file (or a name not yet taken) is written into a file of its own beside it and put
//   in its place when the run commits with output: an unnamed file where the host has them, else
//   one under a hidden temporary name (".NAME.XXXXXX", which no pattern matches, and which a
//   signal that ends the program removes); a run that wrote nothing leaves no file behind and the
//   old one untouched. The new file is readable by its owner only until it has the permission
//   bits, and where the process may the owner and group, of the file it replaces, before any
//   byte is written; a new destination gets the permissions of any new file;
// - appending writes into the file itself; a failed run cuts it back to its length at open, and
//   a file that this open created and that stays empty is removed;
// - anything else (a FIFO, a terminal, a device) is written directly and never removed.
// A symbolic link is followed: the file it names is replaced, the link stays; a loop of links is
// refused. "/dev/stdout", "/dev/stderr" and "/dev/fd/N" are the descriptors the program holds,
// written where they stand and cut back to that place when the run fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_search.h"
#ifndef _WIN32
#include <sys/stat.h>

#include "platform/temporary_files.h"
#endif

namespace dravlin::platform {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile() { Discard(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens the destination; false (with Error() set) when it cannot be written: a directory, a
    // read-only file, a missing directory, a FIFO without a reader. Never blocks.
    bool Open(const std::string& path, bool append);
    bool IsOpen() const { return fd_ >= 0; }
    // Writes every byte; false when the host refuses (a full disk, a pipe whose reader went).
    bool Write(const char* data, size_t size);
    // Puts the output in place and closes; false when that fails, and then nothing of the run is kept.
    bool Commit();
    // Closes and keeps nothing of the run.
    void Discard();
#ifndef _WIN32
    // Closes the descriptor of a replacement and keeps its output under a hidden name until Commit
    // puts it in place or Discard removes it, so that a run that writes many files one after
    // another holds no descriptor for those it is done with. Any other destination keeps its
    // descriptor: what went into a pipe or a device is out, a file appended to is cut back
    // through it. False (with Error() set) when the output cannot be kept; nothing of it is then.
    bool Park();
#endif

    bool IsRegularFile() const { return regular_; }
    // Whether the run is kept whole or not at all: the output grows in a file of its own that
    // takes the destination's place only when the run commits.
    bool KeepsRunWhole() const;
    // The destination's length when it was opened: 0 unless appending to an existing file.
    uint64_t LengthAtOpen() const { return lengthAtOpen_; }
    // Whether a file is the destination itself or the file the run writes into, so that a run
    // never reads its own output. The identity of a source comes from the descriptor that reads
    // it, so no path is looked up twice.
    bool IsDestination(const FileIdentity& file) const {
        return (fd_ >= 0 || parked_) && regular_ && (file == writtenFile_ || file == existing_);
    }
    bool IsDestination(const std::string& path) const {
        const std::optional<FileIdentity> file = IdentifyFile(path);
        return file && IsDestination(*file);
    }
    // The host's error number of the last failure.
    int Error() const { return error_; }

private:
    bool OpenDirect(const std::string& path);
    bool OpenForAppending(const std::string& path);
#ifndef _WIN32
    // replaced: the file that the output replaces, null when there is none yet.
    bool OpenReplacement(const std::string& path, const struct stat* replaced);
    bool CommitReplacement();
#else
    bool OpenReplacement(const std::string& path);
#endif
    bool CloseDescriptor();

    int fd_ = -1;
    bool regular_ = false;
    bool append_ = false;
    bool created_ = false;       // appending: this open made the file
    std::string target_;         // the file that the output becomes (links resolved)
    std::string temporary_;      // replacing: the hidden file written meanwhile
    bool parked_ = false;        // replacing, closed: the output waits under temporary_, if any
#ifndef _WIN32
    bool replacing_ = false;     // fd_ is a file of its own that becomes the target
    bool unnamed_ = false;       // replacing into an unnamed file, named only at commit
    PendingName pending_;        // temporary_, removed by a signal that ends the program
#endif
    uint64_t lengthAtOpen_ = 0;
    uint64_t written_ = 0;
    std::optional<FileIdentity> existing_;  // the destination as it was at open
    FileIdentity writtenFile_;               // the file that fd_ writes
    int error_ = 0;
};

#ifndef _WIN32
// Gives what fd holds open the owner and group of `replaced` where the process may (root may; a
// user may give a group of its own). Its permission bits are the caller's to set after: a change
// of owner may clear them.
void TakeOwnerAndGroup(int fd, const struct stat& replaced);
#endif

}  // namespace dravlin::platform
