/*
 * Lists the entries of one directory by wildcard, and answers whether a directory has a visible
 * subdirectory. Both functions read the directory with readdir, join each name to the directory's
 * path and let one shared helper classify the entry, so links count as what they point to. Nothing
 * is kept between calls, and a directory that cannot be opened yields an empty result, not an
 * error.
 */
#include "platform/directory_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/file_search.h"
#include "platform/paths.h"

namespace dravlin::platform {
namespace {

enum class Kind { kFile, kDirectory, kOther };

// The kind of the entry: from the directory entry where it tells, else from a stat of the
// path (links followed).
Kind KindOf([[maybe_unused]] const dirent& entry, const std::string& path) {
#ifndef _WIN32  // (Windows' C library tells no type in the entry.)
    if (entry.d_type == DT_REG) return Kind::kFile;
    if (entry.d_type == DT_DIR) return Kind::kDirectory;
    // A link must be followed and DT_UNKNOWN means the file system does not tell, so these two go
    // on to the stat; a FIFO or socket is settled here without one.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return Kind::kOther;
#endif
    struct stat info {};
    // A dangling link fails here and so counts as kOther, which FindEntries drops.
    if (::stat(path.c_str(), &info) != 0) return Kind::kOther;
    if (S_ISREG(info.st_mode)) return Kind::kFile;
    return S_ISDIR(info.st_mode) ? Kind::kDirectory : Kind::kOther;
}

bool IsDotOrDotDot(std::string_view name) {
    return name == "." || name == "..";
}

}  // namespace

std::vector<FoundEntry> FindEntries(std::string_view pattern, unsigned attributes) {
    const size_t directoryLength = DirectoryPartLength(pattern);
    const std::string directory(pattern.substr(0, directoryLength));
    const std::string_view namePattern = pattern.substr(directoryLength);

    std::vector<FoundEntry> found;
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.empty() || IsDotOrDotDot(name)) continue;
        const bool hidden = name[0] == '.';
        if (hidden && !(attributes & kSearchHidden)) continue;
        // The name is tested before the kind, so entries that don't match never cost a stat.
        if (!WildcardMatch(namePattern, name)) continue;
        const std::string path = directory + std::string(name);
        const Kind kind = KindOf(*entry, path);
        if (kind == Kind::kOther) continue;
        if (kind == Kind::kFile && !(attributes & kSearchFiles)) continue;
        if (kind == Kind::kDirectory && !(attributes & kSearchDirectories)) continue;
        FoundEntry item{std::string(name), kind == Kind::kDirectory, false, hidden};
        if (kind == Kind::kFile) item.readOnly = ::access(path.c_str(), W_OK) != 0;
        found.push_back(std::move(item));
    }
    ::closedir(dir);
    // readdir gives no order of its own.
    std::sort(found.begin(), found.end(), [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
    return found;
}

bool HasSubdirectory(const std::string& directory) {
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.empty() || name[0] == '.') continue;
        const bool endsInSeparator = !directory.empty() && IsPathSeparator(directory.back());
        const std::string path = endsInSeparator ? directory + std::string(name) : JoinPath(directory, name);
        if (KindOf(*entry, path) == Kind::kDirectory) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace dravlin::platform
