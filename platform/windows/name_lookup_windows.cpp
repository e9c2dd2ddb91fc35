// Windows file systems ignore case themselves: a name opens whatever its spelling, and the
// directory entry tells the spelling on disk. They also drop a trailing dot themselves, so
// "NAME." opens NAME as the rule of name_lookup.h asks.
#include <windows.h>

#include <algorithm>

#include "platform/name_lookup.h"
#include "platform/paths.h"
#include "platform/windows/host_files.h"

namespace dravlin::platform {

std::string ResolveNameInDirectory(std::string_view directory, std::string_view name) {
    // Wildcards would make the lookup a search; they are in no name on disk anyway.
    if (name.empty() || name == "." || name == ".." ||
        std::any_of(name.begin(), name.end(), [](char c) { return IsPathSeparator(c) || c == '*' || c == '?'; })) {
        return std::string(name);
    }
    WIN32_FIND_DATAW entry;
    const HANDLE found = FindFirstFileExW(WidePath(JoinPath(directory, name)).c_str(), FindExInfoBasic, &entry,
                                          FindExSearchNameMatch, nullptr, 0);
    if (found == INVALID_HANDLE_VALUE) return std::string(name);
    FindClose(found);
    std::optional<std::string> spelling = NarrowName(entry.cFileName);
    return spelling ? std::move(*spelling) : std::string(name);
}

std::string ResolvePathInDirectory(std::string_view directory, std::string_view name) {
    return JoinPath(directory, ResolveNameInDirectory(directory, name));
}

}  // namespace dravlin::platform
