// File search by pattern over normal and read-only files: wildcards in the last component,
// letters without regard to case.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravlin::platform {

// '*' matches any run of characters (dots included), '?' exactly one; ASCII letters match
// without regard to case; a pattern ending in ".*" also matches a name without a dot.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// True when the path names a regular file or a link to one: the only kind of file that the
// engine opens for reading (a FIFO or a device could block for ever).
bool IsRegularFile(const std::string& path);

// True when the path names a directory or a link to one; a separator after it ("/out/",
// "C:\out\") still names the directory, as on the system's own calls.
bool IsDirectory(const std::string& path);

// What tells one file from another on the host, whatever path names it.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// The identity of the file a path names (links followed); nothing when it does not exist.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

// The files that match a pattern (a directory part, empty for the current directory, and a
// last component that may hold wildcards), as resolved paths: the pattern's directory part
// exactly as written, followed by the name found. Hidden names (a leading '.'), directories
// and anything that is not a regular file never match. Sorted by name in byte order. A
// pattern that names an existing file exactly matches that file only.
std::vector<std::string> FindFiles(std::string_view pattern);

}  // namespace dravlin::platform
