/*
 * Turns the list of an archive's entries into text and parses such text back, one path to a line.
 * ManifestText writes the form that ReadManifestAt accepts: the fixed first line, then a newline
 * after every path. Reading goes in stages, from the look at the name through the opened file to
 * its lines, and the first stage that fails ends it. After a refusal entries is empty, so a caller
 * never holds part of a list.
 */
#include "web/archive_manifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace dravlin::web {
namespace {

// The maker and the version of the format: a later format gets another number.
constexpr std::string_view kFirstLine = "dravlin export --html archive, format 1";

// A path of the archive: relative, its parts neither empty nor "." nor "..", no control
// characters, so that no manifest can name a file outside the archive.
bool IsArchivePath(std::string_view path) {
    // Walks the parts between slashes and asks the same of each. "/x" fails on its empty first
    // part, "a//b" on its middle one and "a/" on its last, where start equals the size.
    if (path.empty()) return false;
    size_t start = 0;
    while (true) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part) {
            // The cast keeps bytes from 0x80 up, as in UTF-8 names, out of this test where char is
            // signed.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        }
        if (end == path.size()) return true;
        start = end + 1;
    }
}

}  // namespace

std::string ManifestText(const std::vector<ManifestEntry>& entries) {
    std::string text(kFirstLine);
    text += '\n';
    for (const ManifestEntry& entry : entries) {
        text += entry.path;
        if (entry.directory) text += '/';
        text += '\n';
    }
    return text;
}

ManifestFound ReadManifestAt(int directoryFd, std::vector<ManifestEntry>& entries, std::string& error) {
    entries.clear();
    const std::string name(kManifestName);
    struct stat info {};
    if (platform::StatInDirectory(directoryFd, name, info, false) != 0) {
        // Only a name that does not exist counts as no manifest; any other failure refuses, so an
        // unreadable record is not taken for a missing one.
        if (errno == ENOENT) return ManifestFound::kNone;
        error = name + " cannot be read: " + std::strerror(errno);
        return ManifestFound::kRefused;
    }
    if (!S_ISREG(info.st_mode)) {
        error = name + " is no regular file";
        return ManifestFound::kRefused;
    }
    // The name may stand for something else since the check above, so the open follows no link and
    // does not wait for a FIFO's writer, and the descriptor itself is checked again.
    const int fd = platform::OpenInDirectory(directoryFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || platform::StatDescriptor(fd, info) != 0 || !S_ISREG(info.st_mode)) {
        error = name + (fd < 0 ? std::string(" cannot be read: ") + std::strerror(errno) : " is no regular file");
        if (fd >= 0) ::close(fd);
        return ManifestFound::kRefused;
    }
    std::string text;
    char block[1 << 16];
    while (true) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = name + " cannot be read: " + std::strerror(errno);
            ::close(fd);
            return ManifestFound::kRefused;
        }
        if (got == 0) break;
        text.append(block, static_cast<size_t>(got));
    }
    ::close(fd);
    const size_t firstEnd = text.find('\n');
    if (firstEnd == std::string::npos || std::string_view(text).substr(0, firstEnd) != kFirstLine) {
        error = name + " is no record of an archive of this version of dravlin export --html";
        return ManifestFound::kRefused;
    }
    // With a newline at the very end, the find in the loop below always has one to meet.
    if (text.back() != '\n') {
        error = name + " is cut short";
        return ManifestFound::kRefused;
    }
    for (size_t at = firstEnd + 1; at < text.size();) {
        const size_t end = text.find('\n', at);
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        // "a/" becomes the path "a" with directory true; an empty line, or "/" alone, leaves an
        // empty path and is refused.
        const bool directory = !line.empty() && line.back() == '/';
        if (directory) line.remove_suffix(1);
        if (!IsArchivePath(line)) {
            error = name + " names a path outside the archive: " + std::string(line);
            entries.clear();
            return ManifestFound::kRefused;
        }
        entries.push_back(ManifestEntry{std::string(line), directory});
    }
    return ManifestFound::kRead;
}

ManifestFound ReadManifest(const std::string& directory, std::vector<ManifestEntry>& entries, std::string& error) {
    entries.clear();
    const int fd = platform::OpenFile(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return ManifestFound::kNone;
    const ManifestFound found = ReadManifestAt(fd, entries, error);
    ::close(fd);
    return found;
}

}  // namespace dravlin::web
