// The engine's char* paths as the Windows API takes them, and the errors it gives.
// Paths are in the process's ANSI code page, as the engine's C interface has always taken
// them (UTF-8 in a program whose manifest declares it); the API is called in UTF-16.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace dravlin::platform {

// The path in UTF-16; a path too long for the classic limit becomes an absolute path with the
// "\\?\" prefix, which the API takes up to 32767 characters long.
std::wstring WidePath(std::string_view path);

// A name found on disk in the ANSI code page; nothing when the code page cannot spell it
// (such a file could never be opened through a char* path).
std::optional<std::string> NarrowName(std::wstring_view name);

// The errno value that stands for a Windows error code, so that failures read as on POSIX.
int ErrnoFromWindowsError(unsigned long error);

}  // namespace dravlin::platform
