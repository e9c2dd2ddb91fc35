// The directory search over the Windows directory listing, with the DOS attributes: an entry
// with the hidden or the system attribute is hidden, as is a name beginning with '.' (which the
// file search passes over too, so the file list shows what a pattern entry converts).
#include <windows.h>

#include <algorithm>

#include "platform/directory_search.h"
#include "platform/file_search.h"
#include "platform/paths.h"
#include "platform/windows/host_files.h"

namespace dravlin::platform {
namespace {

enum class Kind { kFile, kDirectory, kOther };

bool IsDotOrDotDot(std::wstring_view name) {
    return name == L"." || name == L"..";
}

bool IsHidden(const WIN32_FIND_DATAW& entry, std::string_view name) {
    return (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0 || name[0] == '.';
}

// The kind of the entry: from its attributes, or for a link (a reparse point) from what it
// names, links followed; a link that names nothing is neither.
Kind KindOf(const WIN32_FIND_DATAW& entry, const std::string& path) {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::kDirectory : Kind::kFile;
    }
    const std::optional<HostFileInfo> file = QueryFile(path);
    if (!file) return Kind::kOther;
    if (file->directory) return Kind::kDirectory;
    return file->regular ? Kind::kFile : Kind::kOther;
}

// Calls visit with each entry of the directory (its directory part as written: empty for the
// current directory, "C:" for the drive's current directory) and the entry's name in the
// program's code page, until visit answers false. "." and "..", and names that the code page
// cannot spell (no path of the program could open them), never come.
template <class Visit>
void ForEachEntry(const std::string& directoryPart, bool directoriesOnly, Visit visit) {
    WIN32_FIND_DATAW entry;
    // Every entry, matched by the caller against its long name: the API's own matching would
    // also test the short 8.3 names.
    const HANDLE search = FindFirstFileExW(WidePath(directoryPart + "*").c_str(), FindExInfoBasic, &entry,
                                           directoriesOnly ? FindExSearchLimitToDirectories : FindExSearchNameMatch,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (IsDotOrDotDot(entry.cFileName)) continue;
        const std::optional<std::string> name = NarrowName(entry.cFileName);
        if (!name || name->empty()) continue;
        if (!visit(entry, *name)) break;
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// The directory with a separator after it, so that a name joins it as it stands: "C:\" and
// "C:" (the drive's current directory) stay as they are, "" stays the current directory.
std::string DirectoryPart(const std::string& directory) {
    if (directory.empty() || IsPathSeparator(directory.back())) return directory;
    if (directory.size() == 2 && directory[1] == ':') return directory;
    return directory + kPathSeparator;
}

}  // namespace

std::vector<FoundEntry> FindEntries(std::string_view pattern, unsigned attributes) {
    const size_t directoryLength = DirectoryPartLength(pattern);
    const std::string directory(pattern.substr(0, directoryLength));
    const std::string_view namePattern = pattern.substr(directoryLength);

    std::vector<FoundEntry> found;
    const bool directoriesOnly = (attributes & kSearchFiles) == 0;
    ForEachEntry(directory, directoriesOnly, [&](const WIN32_FIND_DATAW& entry, const std::string& name) {
        const bool hidden = IsHidden(entry, name);
        if (hidden && !(attributes & kSearchHidden)) return true;
        if (!WildcardMatch(namePattern, name)) return true;
        const Kind kind = KindOf(entry, directory + name);
        if (kind == Kind::kOther) return true;
        if (kind == Kind::kFile && !(attributes & kSearchFiles)) return true;
        if (kind == Kind::kDirectory && !(attributes & kSearchDirectories)) return true;
        const bool readOnly = kind == Kind::kFile && (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        found.push_back(FoundEntry{name, kind == Kind::kDirectory, readOnly, hidden});
        return true;
    });
    std::sort(found.begin(), found.end(), [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
    return found;
}

bool HasSubdirectory(const std::string& directory) {
    const std::string part = DirectoryPart(directory);
    bool found = false;
    ForEachEntry(part, true, [&](const WIN32_FIND_DATAW& entry, const std::string& name) {
        found = !IsHidden(entry, name) && KindOf(entry, part + name) == Kind::kDirectory;
        return !found;
    });
    return found;
}

}  // namespace dravlin::platform
