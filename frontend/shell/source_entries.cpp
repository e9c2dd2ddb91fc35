#include "frontend/shell/source_entries.h"

#include "platform/file_search.h"
#include "platform/paths.h"

namespace dravlin::frontend {

bool DirectoryExists(const std::string& path) {
    return platform::IsDirectory(path);
}

std::string SourceEntryDirectory(std::string_view entry) {
    const size_t length = platform::DirectoryPartLength(entry);
    if (length == 0) return std::string(entry);
    const std::string_view directory = entry.substr(0, length);
    // A directory part that ends in a drive colon ("C:x.plx") is the drive's current directory.
    if (!platform::IsPathSeparator(directory.back())) return std::string(directory);
    // Keep the separator of the root, where nothing stands before it, or on Windows only a drive
    // ("C:\x.plx"): without it the path would name the drive's current directory.
    const std::string_view before = directory.substr(0, length - 1);
    bool root = before.empty();
#ifdef _WIN32
    root = root || (before.size() == 2 && before[1] == ':');
#endif
    return std::string(root ? directory : before);
}

std::vector<std::string> SourceEntryFiles(const std::string& entry) {
    if (!DirectoryExists(SourceEntryDirectory(entry))) return {};
    return platform::FindFiles(entry);
}

std::optional<std::string> DestinationForRun(std::string_view text) {
    std::string directory(text);
    if (directory.size() > 1 && platform::IsPathSeparator(directory.back())) directory.pop_back();
    if (directory.empty() || !DirectoryExists(directory)) return std::nullopt;
    return directory;
}

std::string JoinDirectory(std::string_view directory, std::string_view name) {
    if (!directory.empty() && platform::IsPathSeparator(directory.back())) {
        return std::string(directory).append(name);
    }
    return platform::JoinPath(directory, name);
}

std::string DestinationFromChooser(std::string_view path) {
#ifdef _WIN32
    // A bare drive ("c:") names the drive's current directory; its root is meant.
    if (path.size() == 2 && path[1] == ':') return std::string(path) + platform::kPathSeparator;
#endif
    return std::string(path);
}

std::vector<std::string> EntriesFromSelector(bool cabinetMode, std::string_view path,
                                             const std::vector<std::string>& names) {
    std::vector<std::string> entries;
    entries.reserve(names.size() + 1);
    for (const std::string& name : names) {
        entries.push_back(cabinetMode ? name : JoinDirectory(path, name));
    }
    if (names.empty() && !cabinetMode) entries.emplace_back(path);
    return entries;
}

}  // namespace dravlin::frontend
