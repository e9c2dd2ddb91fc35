// The file search over the Windows directory listing, with the DOS attributes: hidden and
// system files never match, read-only ones do.
#include <windows.h>

#include <algorithm>

#include "platform/file_search.h"
#include "platform/paths.h"
#include "platform/windows/host_files.h"

namespace dravlin::platform {

std::vector<std::string> FindFiles(std::string_view pattern) {
    const size_t directoryLength = DirectoryPartLength(pattern);
    const std::string directory(pattern.substr(0, directoryLength));
    const std::string_view namePattern = pattern.substr(directoryLength);

    std::vector<std::string> paths;
    if (namePattern.empty() || namePattern[0] == '.') return paths;
    constexpr DWORD kNeverMatch = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // A name that exists as written is that file alone, as on every host (so the user's
    // spelling stays); a hidden or system file is passed over: the search finds normal and
    // read-only files only.
    if (namePattern.find_first_of("*?") == std::string_view::npos) {
        std::string path(pattern);
        const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if ((attributes & kNeverMatch) != 0 || !IsRegularFile(path)) return paths;
            return {std::move(path)};
        }
    }
    // Every entry, matched here by its long name: the API's own matching would also test the
    // short 8.3 names, so "*.cim" would find "a.cimx" through "A~1.CIM".
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileExW(WidePath(directory + "*").c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return paths;
    std::vector<std::pair<std::string, bool>> found;  // the name, and whether it is a link to follow
    do {
        if ((entry.dwFileAttributes & kNeverMatch) != 0) continue;
        const std::optional<std::string> name = NarrowName(entry.cFileName);
        if (!name || name->empty() || (*name)[0] == '.' || !WildcardMatch(namePattern, *name)) continue;
        found.emplace_back(std::move(*name), (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
    } while (FindNextFileW(search, &entry));
    FindClose(search);

    std::sort(found.begin(), found.end());
    paths.reserve(found.size());
    for (auto& [name, link] : found) {
        std::string path = directory + name;
        if (!link || IsRegularFile(path)) paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace dravlin::platform
