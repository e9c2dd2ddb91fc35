// The engine's char* paths as the Windows API takes them, and what the API tells of a file.
// Paths are in the process's ANSI code page, as the engine's C interface has always taken
// them (UTF-8 in a program whose manifest declares it); the API is called in UTF-16.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_search.h"

namespace dravlin::platform {

// The path in UTF-16; a path too long for the classic limit becomes an absolute path with the
// "\\?\" prefix, which the API takes up to 32767 characters long.
std::wstring WidePath(std::string_view path);

// A name found on disk in the ANSI code page; nothing when the code page cannot spell it
// (such a file could never be opened through a char* path).
std::optional<std::string> NarrowName(std::wstring_view name);

// The errno value that stands for a Windows error code, so that failures read as on POSIX.
int ErrnoFromWindowsError(unsigned long error);

// What a path finally names (links followed). A device or a pipe is neither regular nor a
// directory and has no identity.
struct HostFileInfo {
    bool regular = false;
    bool directory = false;
    bool readOnly = false;
    std::optional<FileIdentity> identity;
};
std::optional<HostFileInfo> QueryFile(const std::string& path);

// A C library descriptor (binary) that reads a regular file, or -1 with errno set; the file's
// identity where asked.
int OpenRegularFileForReading(const std::string& path, std::optional<FileIdentity>* identity = nullptr);

}  // namespace dravlin::platform
