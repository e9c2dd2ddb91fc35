// The destination of a run on Windows, with the same guarantees as on POSIX: a regular file is
// written under a hidden temporary name beside it (".NAME.XXXXXX" with the hidden attribute)
// and moved over it with MoveFileExW when the run commits; appending writes into the file and a
// failed run cuts it back; a device ("NUL", "CON", a pipe) is written directly. A symbolic link
// is followed. "/dev/stdout" and "/dev/stderr" are the program's standard handles.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <utility>

#include "platform/output_file.h"
#include "platform/paths.h"
#include "platform/windows/host_files.h"

namespace dravlin::platform {
namespace {

// The longest name that NTFS and FAT take in one path component.
constexpr size_t kMaxName = 255;

int LastErrno() {
    return ErrnoFromWindowsError(GetLastError());
}

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The handle as a C library descriptor (binary, not inherited by child processes), or -1 with
// the handle closed.
int DescriptorFor(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE) return -1;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) CloseHandle(handle);
    return fd;
}

// The path that GetFinalPathNameByHandleW gives, without the "\\?\" prefix where the path
// works without it.
std::wstring WithoutLongPrefix(std::wstring path) {
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
    if (path.starts_with(L"\\\\?\\") && path.size() < MAX_PATH - 12 + 4) return path.substr(4);
    return path;
}

// The file that a path finally names, each link followed. A link whose target does not exist
// cannot be followed through the API and is replaced by the file itself.
std::string ResolveLinks(const std::string& path) {
    const std::wstring wide = WidePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
    const HANDLE file =
        CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
    if (length >= final.size()) {
        final.resize(length);
        length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= final.size()) return path;
    final.resize(length);
    return NarrowName(WithoutLongPrefix(std::move(final))).value_or(path);
}

// A hidden name beside the target that no other file has: created new, so the file gets the
// security of any new file in that directory.
HANDLE CreateTemporary(const std::string& target, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = HiddenTemporaryName(target, kMaxName);
        const HANDLE file = CreateFileW(WidePath(temporary).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool CutBack(HANDLE file, uint64_t length) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(length);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

FileIdentity IdentityOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    GetFileInformationByHandle(file, &information);
    return {information.dwVolumeSerialNumber,
            (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

}  // namespace

bool OutputFile::Open(const std::string& path, bool append) {
    Discard();
    error_ = 0;
    written_ = 0;
    lengthAtOpen_ = 0;
    created_ = false;
    append_ = append;
    temporary_.clear();
    existing_.reset();

    if (path == "/dev/stdout" || path == "/dev/stderr") {
        HANDLE held = INVALID_HANDLE_VALUE;
        const HANDLE standard = HandleOf(path == "/dev/stdout" ? 1 : 2);
        if (standard == INVALID_HANDLE_VALUE || !DuplicateHandle(GetCurrentProcess(), standard, GetCurrentProcess(),
                                                                 &held, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
            error_ = EBADF;
            return false;
        }
        fd_ = DescriptorFor(held);
        if (fd_ < 0) {
            error_ = EMFILE;
            return false;
        }
        // Written like an appended file: a failed run is cut back to where it began.
        append_ = true;
        regular_ = GetFileType(held) == FILE_TYPE_DISK;
        writtenFile_ = IdentityOf(held);
        LARGE_INTEGER at{};
        if (regular_ && SetFilePointerEx(held, LARGE_INTEGER{}, &at, FILE_CURRENT)) {
            lengthAtOpen_ = static_cast<uint64_t>(at.QuadPart);
        }
        target_.clear();
        return true;
    }

    target_ = ResolveLinks(path);
    const std::optional<HostFileInfo> existing = QueryFile(target_);
    const int queryError = existing ? 0 : errno;
    bool opened;
    if (existing && existing->directory) {
        error_ = EISDIR;
        return false;
    } else if (existing ? !existing->regular : queryError != ENOENT) {
        // A device, or a name (such as "CON") that opens for writing only.
        opened = OpenDirect(target_);
    } else {
        existing_ = existing ? existing->identity : std::nullopt;
        if (existing && existing->readOnly) {
            // Moving over or appending to a file that its owner made read-only is refused, as opening it would be.
            error_ = EACCES;
            return false;
        }
        opened = append ? OpenForAppending(target_) : OpenReplacement(target_);
    }
    if (!opened) return false;

    const HANDLE file = HandleOf(fd_);
    regular_ = GetFileType(file) == FILE_TYPE_DISK;
    writtenFile_ = IdentityOf(file);
    LARGE_INTEGER size{};
    if (regular_ && append && GetFileSizeEx(file, &size)) lengthAtOpen_ = static_cast<uint64_t>(size.QuadPart);
    return true;
}

bool OutputFile::OpenDirect(const std::string& path) {
    // A pipe without a reader fails at once; nothing here waits.
    const HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = LastErrno();
        return false;
    }
    // A file on disk that could not be asked about is never written over in place.
    if (GetFileType(file) == FILE_TYPE_DISK) {
        CloseHandle(file);
        error_ = EACCES;
        return false;
    }
    fd_ = DescriptorFor(file);
    error_ = fd_ < 0 ? EMFILE : 0;
    return fd_ >= 0;
}

bool OutputFile::OpenForAppending(const std::string& path) {
    const std::wstring wide = WidePath(path);
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, 0, nullptr);
    created_ = file != INVALID_HANDLE_VALUE;
    if (!created_ && GetLastError() == ERROR_FILE_EXISTS) {
        file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    if (file != INVALID_HANDLE_VALUE && !SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END)) {
        error_ = LastErrno();
        CloseHandle(file);
        if (created_) DeleteFileW(wide.c_str());
        created_ = false;
        return false;
    }
    error_ = file == INVALID_HANDLE_VALUE ? LastErrno() : 0;
    fd_ = DescriptorFor(file);
    return fd_ >= 0;
}

bool OutputFile::OpenReplacement(const std::string& path) {
    fd_ = DescriptorFor(CreateTemporary(path, temporary_));
    error_ = fd_ < 0 ? LastErrno() : 0;
    if (fd_ < 0) temporary_.clear();
    return fd_ >= 0;
}

bool OutputFile::Write(const char* data, size_t size) {
    if (fd_ < 0) return false;
    const HANDLE file = HandleOf(fd_);
    while (size > 0) {
        DWORD put = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        if (!WriteFile(file, data, chunk, &put, nullptr) || put == 0) {
            // A write that takes nothing without an error is a full disk as well.
            error_ = put == 0 && GetLastError() == ERROR_SUCCESS ? ENOSPC : LastErrno();
            return false;
        }
        data += put;
        size -= put;
        written_ += put;
    }
    return true;
}

bool OutputFile::CloseDescriptor() {
    const int fd = std::exchange(fd_, -1);
    if (_close(fd) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool OutputFile::Commit() {
    if (fd_ < 0) return false;
    if (!temporary_.empty()) {
        const std::wstring temporary = WidePath(std::exchange(temporary_, {}));
        bool placed = CloseDescriptor();
        // The output is an ordinary file again before it takes the destination's name.
        if (placed && written_ > 0 &&
            (!SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_ARCHIVE) ||
             !MoveFileExW(temporary.c_str(), WidePath(target_).c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))) {
            error_ = LastErrno();
            placed = false;
        }
        if (!placed || written_ == 0) DeleteFileW(temporary.c_str());
        return placed;
    }
    const bool appended = append_ && regular_;
    const bool created = std::exchange(created_, false);
    const bool closed = CloseDescriptor();
    if (appended && created && (!closed || written_ == 0)) DeleteFileW(WidePath(target_).c_str());
    return closed;
}

bool OutputFile::KeepsRunWhole() const { return fd_ >= 0 && !temporary_.empty(); }

void OutputFile::Discard() {
    if (fd_ < 0) return;
    if (!temporary_.empty()) {
        _close(fd_);
        DeleteFileW(WidePath(temporary_).c_str());
        temporary_.clear();
    } else if (append_ && regular_) {
        if (!created_ && !CutBack(HandleOf(fd_), lengthAtOpen_)) error_ = LastErrno();
        _close(fd_);
        if (created_) DeleteFileW(WidePath(target_).c_str());
    } else {
        _close(fd_);
    }
    fd_ = -1;
    created_ = false;
}

}  // namespace dravlin::platform
