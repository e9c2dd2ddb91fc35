#include "cli/read_problems.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace dravlin::cli {

std::string WhyUnreadable(const std::string& path) {
    const std::optional<platform::HostFileInfo> file = platform::QueryFile(path);
    if (!file) return std::strerror(errno);
    if (file->directory) return std::strerror(EISDIR);
    // The engine never opens anything else: a FIFO, a device or a console could block for ever.
    if (!file->regular) return "Not a regular file";
    const int fd = platform::OpenRegularFileForReading(path);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

}  // namespace dravlin::cli
