// The directory search with an attribute mask that the file selector's tree and file list ask
// for: directories as well as files, hidden entries only when asked for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dravlin::platform {

// The kinds of entry that a search returns (read-only files come with kSearchFiles).
enum SearchAttributes : unsigned {
    kSearchFiles = 1u << 0,        // regular files (and links to them)
    kSearchDirectories = 1u << 1,  // directories (and links to them)
    // hidden entries: a name beginning with '.' ("." and ".." never come); on Windows also an
    // entry with the hidden or the system attribute
    kSearchHidden = 1u << 2,
};

struct FoundEntry {
    std::string name;
    bool directory = false;
    bool readOnly = false;  // a file that the process may not write (on Windows: marked read-only)
    bool hidden = false;
};

// The entries of the pattern's directory (its directory part, empty for the current
// directory) whose names match its last component (WildcardMatch), of the kinds the mask asks
// for, sorted by name in byte order. Anything that is neither a regular file nor a directory
// (a FIFO, a socket, a device, a link that names nothing) never comes; on Windows neither does
// a name that the program's code page cannot spell (no path could open it). A directory that
// cannot be read gives none.
std::vector<FoundEntry> FindEntries(std::string_view pattern, unsigned attributes);

// True as soon as the directory is found to hold a subdirectory that is not hidden; the rest
// of it is not read.
bool HasSubdirectory(const std::string& directory);

}  // namespace dravlin::platform
