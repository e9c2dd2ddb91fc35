#include "platform/name_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/paths.h"

namespace dravlin::platform {
namespace {

bool IsSingleName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), IsPathSeparator);
}

// The entries of a directory, "." and ".." left out, in byte order; empty when it cannot be read.
std::vector<std::string> SortedEntries(std::string_view directory) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.empty() ? "." : std::string(directory).c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName(entry->d_name);
        if (entryName != "." && entryName != "..") names.emplace_back(entryName);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> FindSpelling(const std::vector<std::string>& entries, std::string_view name) {
    if (std::binary_search(entries.begin(), entries.end(), name)) return std::string(name);
    for (const std::string& entry : entries) {
        if (EqualIgnoringAsciiCase(entry, name)) return entry;
    }
    return std::nullopt;
}

}  // namespace

std::string ResolveNameInDirectory(std::string_view directory, std::string_view name) {
    if (!IsSingleName(name)) return std::string(name);
    // The common case costs one stat and no directory listing. (Where the file system itself
    // ignores case this also succeeds for another spelling, which then opens just the same.)
    struct stat info {};
    if (::lstat(JoinPath(directory, name).c_str(), &info) == 0) return std::string(name);

    const std::vector<std::string> entries = SortedEntries(directory);
    if (std::optional<std::string> found = FindSpelling(entries, name)) return *found;
    if (name.back() == '.') {
        const std::string_view withoutDot = name.substr(0, name.size() - 1);
        if (IsSingleName(withoutDot)) {
            if (std::optional<std::string> found = FindSpelling(entries, withoutDot)) return *found;
        }
    }
    return std::string(name);
}

std::string ResolvePathInDirectory(std::string_view directory, std::string_view name) {
    return JoinPath(directory, ResolveNameInDirectory(directory, name));
}

}  // namespace dravlin::platform
