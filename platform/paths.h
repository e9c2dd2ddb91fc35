// Path rules of the host: separators, the name part of a path, joining.
#pragma once

#include <string>
#include <string_view>

namespace dravlin::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// True for every character that separates path components on this host.
bool IsPathSeparator(char c);

// Length of the directory part of a path, its last separator included (0 when it has none).
// On Windows a drive colon ends the directory part when there is no separator.
size_t DirectoryPartLength(std::string_view path);

// What follows the last separator (or, on Windows, the drive colon); the whole path without either.
std::string_view NamePart(std::string_view path);

// Whether path is the directory or lies below it, whole components compared as PathKey
// compares them ("/media/usb" holds "/media/usb/cim" but not "/media/usbx"); a separator that
// ends the directory is not part of its name ("/" holds "/cim", "C:\" holds "c:" and "c:/cim").
bool IsWithinDirectory(std::string_view path, std::string_view directory);

// "%s<separator>%s": the way every path built by the system is joined.
std::string JoinPath(std::string_view directory, std::string_view name);

// The name with another extension: everything after its last dot replaced by extension, or a dot
// and extension appended when it has none. An empty extension leaves the name ending in a dot,
// so the output of "README" never takes the name of its source.
std::string NameWithExtension(std::string_view name, std::string_view extension);

// A hidden name beside a file, ".NAME.XXXXXX" in its directory (XXXXXX: random letters and
// digits, drawn anew on each call), NAME cut so that the name stays within maxName characters.
std::string HiddenTemporaryName(std::string_view target, size_t maxName);
// Whether name (a name alone, without a directory) is one that HiddenTemporaryName(target,
// maxName) may give.
bool IsHiddenTemporaryNameOf(std::string_view name, std::string_view target, size_t maxName);

// The path in a form in which two spellings that the host takes for one file compare equal: as
// written on POSIX; on Windows, whose file systems ignore case, with ASCII letters lowered and
// '/' as '\'.
std::string PathKey(std::string_view path);

}  // namespace dravlin::platform
