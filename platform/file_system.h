// The host's file system calls for the rest of the system: what a path names, opening, renaming,
// removing and listing. Every module above the host layer asks these, never the host itself, so
// that each question has one answer on each host. The calls that answer like the host's own
// answer as they do: a descriptor or 0 when they succeed, -1 with errno set when they fail.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_search.h"
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace dravlin::platform {

// What a path finally names (links followed). A device or a pipe is neither regular nor a
// directory; on Windows it has no identity either.
struct HostFileInfo {
    bool regular = false;
    bool directory = false;
    bool readOnly = false;  // no write permission at all (on Windows: marked read-only)
    uint64_t size = 0;      // in bytes, as the host reports it
    std::optional<FileIdentity> identity;
};
// Nothing, with errno set, when the path names nothing that the host can ask about.
std::optional<HostFileInfo> QueryFile(const std::string& path);

// A descriptor (binary) that reads a regular file, opened without waiting (a FIFO or a console
// never blocks the open, and counts as a file that cannot be opened), or -1 with errno set; the
// file's identity where asked.
int OpenRegularFileForReading(const std::string& path, std::optional<FileIdentity>* identity = nullptr);

// A descriptor of the file opened with the flags of open(2) (on Windows those of _open, binary
// unless asked otherwise), or -1 with errno set.
int OpenFile(const std::string& path, int flags, mode_t mode = 0);

// Removes the file; 0, or -1 with errno set.
int RemoveFile(const std::string& path);

// 0 when the directory's entries can be read, else the host's error number.
int DirectoryReadError(const std::string& path);

#ifndef _WIN32
// The POSIX calls of the exports, which run on POSIX hosts only. A name in a directory is taken
// from the directory open as directoryFd.
int OpenInDirectory(int directoryFd, const std::string& name, int flags, mode_t mode = 0);
// The status of what a path names (links followed), of a link itself, of an open descriptor,
// and of a name in a directory, with or without following a link there.
int StatPath(const std::string& path, struct stat& info);
int StatLink(const std::string& path, struct stat& info);
int StatDescriptor(int fd, struct stat& info);
int StatInDirectory(int directoryFd, const std::string& name, struct stat& info, bool followLink);
// Whether anything (or a link to something) stands under the path.
bool PathExists(const std::string& path);
// Whether the process may read the file that the path names.
bool MayRead(const std::string& path);

int RenamePath(const std::string& from, const std::string& to);
int RenameInDirectory(int fromDirectoryFd, const std::string& from, int toDirectoryFd, const std::string& to);
// The two paths exchanged in one step: 0, or the host's error number (EINVAL or ENOSYS where the
// host or its file system cannot).
int ExchangePaths(const std::string& a, const std::string& b);

// A name in a directory: a file (or a link), or with directory an empty directory.
int RemoveInDirectory(int directoryFd, const std::string& name, bool directory);
int RemoveEmptyDirectory(const std::string& path);

// The names in the directory open as directoryFd, "." and ".." left out, in byte order; the
// descriptor stays open and its position is untouched. None when it cannot be read.
std::vector<std::string> NamesInDirectory(int directoryFd);
#endif

}  // namespace dravlin::platform
