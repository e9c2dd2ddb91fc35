// Writing a whole block to a descriptor (POSIX hosts).
#pragma once

#include <cstddef>
#include <string_view>

namespace dravlin::platform {

// Writes every byte, again after a signal and after a short write: 0, or the host's error number.
// A write that takes no byte without an error is a full file system (ENOSPC), so a caller never
// reports success for bytes that were not written.
int WriteEvery(int fd, const char* data, size_t size);
inline int WriteEvery(int fd, std::string_view bytes) { return WriteEvery(fd, bytes.data(), bytes.size()); }

}  // namespace dravlin::platform
