/*
 * Carries the program's char* paths to the Windows API in UTF-16, and brings the results back as
 * narrow names, errno values and C library descriptors. WidePath prepares the path for every open,
 * delete and search here. Questions about a file meet in QueryFile, which opens a handle, lets
 * DescribeHandle fill in the answer and closes it; the smaller checks each take one field of that
 * answer. Failed file operations leave their reason in errno, except in DirectoryReadError, which
 * returns it.
 */
#include "platform/windows/host_files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "platform/paths.h"

namespace dravlin::platform {
namespace {

// Below this many characters every call of the API takes a path as it stands (the limit of a
// directory path is 12 less than MAX_PATH).
constexpr size_t kClassicPathLimit = MAX_PATH - 12;

// Converts in two passes, the first to measure and the second to fill. The size is passed
// explicitly because a string_view need not end in a null, so the result counts no terminator
// either. Empty text returns early because the API treats a length of 0 as an error.
std::wstring Widen(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return wide;
}

// A handle for asking about a file (or a directory) without reading it; links followed.
HANDLE OpenForQuery(const std::string& path) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory could not be opened at all. Sharing read,
    // write and delete lets the query succeed beside other programs that have the file open.
    return CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The handle stays the caller's to close. For a console or a pipe, or when the query fails, the
// result goes back with no field filled in.
HostFileInfo DescribeHandle(HANDLE handle) {
    HostFileInfo file;
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information)) return file;
    file.directory = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    file.regular = !file.directory;
    file.readOnly = (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301. The cast must come
    // before the shift, which would otherwise be done in 32 bits.
    file.size = (static_cast<uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    file.identity = FileIdentity{information.dwVolumeSerialNumber,
                                 (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    return file;
}

}  // namespace

std::wstring WidePath(std::string_view path) {
    std::wstring wide = Widen(path);
    // The length is tested as written, before a relative path is made absolute: 247 characters
    // pass unchanged, 248 go on to be expanded.
    if (wide.size() < kClassicPathLimit || wide.starts_with(L"\\\\?\\")) return wide;
    // Given no buffer, the call returns the room needed with the terminator; when it succeeds it
    // returns the length without it, so 301 is followed by 300. A second result of 301 or more
    // means the path no longer fits, and the path as written is used.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return wide;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return wide;
    full.resize(length);
    // "\\server\share\..." takes the prefix as "\\?\UNC\server\share\...".
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    // The prefix turns off the API's own handling of "/", "." and "..", so it may only go before a
    // path that GetFullPathNameW has already made absolute and tidy.
    return L"\\\\?\\" + full;
}

std::optional<std::string> NarrowName(std::wstring_view name) {
    if (name.empty()) return std::string();
    const int size = static_cast<int>(name.size());
    // The UTF-8 code page spells every name and takes no default character. Any other must not
    // put a look-alike in place of a letter it lacks ("\u03A9mega" as "Omega"): that would name
    // another file.
    const bool utf8 = GetACP() == CP_UTF8;
    // For UTF-8 the API rejects both this flag and a pointer to the lossy result, so both are left
    // out together.
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lossy = FALSE;
    const int length =
        WideCharToMultiByte(CP_ACP, flags, name.data(), size, nullptr, 0, nullptr, utf8 ? nullptr : &lossy);
    // The measuring pass already reports a lost character, so the name is refused before any
    // string is built.
    if (length <= 0 || lossy) return std::nullopt;
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, flags, name.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

// Callers act on these groups, not just report them: OutputFile::Open takes ENOENT to mean that it
// may create the file, and any other failure sends it to open the name directly. Moving a code
// into or out of the ENOENT group changes that choice.
int ErrnoFromWindowsError(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
        case ERROR_CANNOT_MAKE: return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA: return EPIPE;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
        case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
        default: return EIO;
    }
}

// A result means only that the name could be opened; a device may give one too, so callers still
// have to check regular or directory. errno is set only when nothing is returned.
std::optional<HostFileInfo> QueryFile(const std::string& path) {
    const HANDLE handle = OpenForQuery(path);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoFromWindowsError(GetLastError());
        return std::nullopt;
    }
    const HostFileInfo file = DescribeHandle(handle);
    CloseHandle(handle);
    return file;
}

bool IsRegularFile(const std::string& path) {
    const std::optional<HostFileInfo> file = QueryFile(path);
    return file && file->regular;
}

bool IsDirectory(const std::string& path) {
    const std::optional<HostFileInfo> file = QueryFile(path);
    return file && file->directory;
}

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    const std::optional<HostFileInfo> file = QueryFile(path);
    return file ? file->identity : std::nullopt;
}

// Checks the very handle that will be read, so the file cannot be exchanged for another between
// the check and the reading. A directory already fails at the open, since the flag that admits one
// is not given.
int OpenRegularFileForReading(const std::string& path, std::optional<FileIdentity>* identity) {
    const HANDLE handle =
        CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoFromWindowsError(GetLastError());
        return -1;
    }
    // Opening a console or a pipe does not wait; reading it could, so it counts as unopenable.
    const HostFileInfo file = DescribeHandle(handle);
    if (!file.regular) {
        CloseHandle(handle);
        errno = EINVAL;
        return -1;
    }
    // Stored before the descriptor is made, so it can be set even when the function then returns
    // -1.
    if (identity != nullptr) *identity = file.identity;
    // On success the descriptor owns the handle and _close releases both; only on failure must the
    // handle be closed here.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) CloseHandle(handle);
    return fd;
}

int OpenFile(const std::string& path, int flags, mode_t mode) {
    // Unless the caller asks for text, binary mode is forced, so that the C library neither
    // translates line ends nor stops at a Ctrl-Z.
    return _wopen(WidePath(path).c_str(), flags | ((flags & _O_TEXT) != 0 ? 0 : _O_BINARY), mode);
}

int RemoveFile(const std::string& path) {
    if (DeleteFileW(WidePath(path).c_str())) return 0;
    errno = ErrnoFromWindowsError(GetLastError());
    return -1;
}

int DirectoryReadError(const std::string& path) {
    // The search of every name reads the directory as a listing would.
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(WidePath(JoinPath(path, "*")).c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // The directory was read but held no match, as in the root of an empty drive, which lists
        // no "." or "..". A missing directory gives ERROR_PATH_NOT_FOUND instead and so ENOENT.
        return error == ERROR_FILE_NOT_FOUND ? 0 : ErrnoFromWindowsError(error);
    }
    FindClose(search);
    return 0;
}

}  // namespace dravlin::platform
