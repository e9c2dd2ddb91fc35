#include "platform/file_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/paths.h"

namespace dravlin::platform {

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> FindFiles(std::string_view pattern) {
    const size_t directoryLength = DirectoryPartLength(pattern);
    const std::string directory(pattern.substr(0, directoryLength));
    const std::string_view namePattern = pattern.substr(directoryLength);

    std::vector<std::string> names;
    if (namePattern.empty() || namePattern[0] == '.') return names;
    // A name that exists as written is that file alone: the user's spelling wins over names
    // that differ only in case, a resolved path handed back (which may hold '*' or '?' on
    // POSIX) never expands again, and no directory needs to be read.
    if (std::string path(pattern); IsRegularFile(path)) return {std::move(path)};
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return names;
    // The directory entry tells most file types without a stat of each file: only links and
    // entries of a type the file system does not report need one.
    std::vector<bool> needsStat;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.empty() || name[0] == '.') continue;
        if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
        if (!WildcardMatch(namePattern, name)) continue;
        names.emplace_back(name);
        needsStat.push_back(entry->d_type != DT_REG);
    }
    ::closedir(dir);

    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&names](size_t a, size_t b) { return names[a] < names[b]; });

    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const size_t i : order) {
        std::string path = directory + names[i];
        if (!needsStat[i] || IsRegularFile(path)) paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace dravlin::platform
