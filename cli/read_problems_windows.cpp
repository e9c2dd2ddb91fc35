#include <io.h>

#include <cerrno>
#include <cstring>

#include "cli/read_problems.h"
#include "platform/windows/host_files.h"

namespace dravlin::cli {

std::string WhyUnreadable(const std::string& path) {
    const std::optional<platform::HostFileInfo> file = platform::QueryFile(path);
    if (!file) return std::strerror(errno);
    if (file->directory) return std::strerror(EISDIR);
    // The engine never opens anything else: a console or a pipe could block for ever.
    if (!file->regular) return "Not a regular file";
    const int fd = platform::OpenRegularFileForReading(path);
    if (fd < 0) return std::strerror(errno);
    ::_close(fd);
    return {};
}

}  // namespace dravlin::cli
