// The record that an archive keeps of its own files and directories, inside itself under a fixed
// name: an earlier archive is known by it alone, and only what it names is the archive's own, so
// that a run replacing the archive never removes, replaces or reads as its output anything that a
// user put there (a cabinet, a repository, a note).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dravlin::web {

// Hidden, so that no pattern of sources matches it.
inline constexpr std::string_view kManifestName = ".dravlin-archive";

struct ManifestEntry {
    std::string path;  // relative to the archive, '/' between its parts
    bool directory = false;
    bool operator<(const ManifestEntry& other) const { return path < other.path; }
    bool operator==(const ManifestEntry& other) const = default;
};

// The manifest's bytes: its first line names its maker and format, then one line per entry in
// the order given, a directory's path ending in '/'.
std::string ManifestText(const std::vector<ManifestEntry>& entries);

enum class ManifestFound {
    kNone,     // no entry of that name
    kRead,     // entries hold what it names
    kRefused,  // no manifest of this program, or not one that can be trusted: error says why
};

// Reads the manifest of the directory open as directoryFd. An entry of the name that is no
// regular file (a FIFO, a link) is refused without being opened for reading; so is one whose
// first line is not this format's, or that names a path outside the archive.
ManifestFound ReadManifestAt(int directoryFd, std::vector<ManifestEntry>& entries, std::string& error);
// The same for the directory at path (kNone when there is no directory there).
ManifestFound ReadManifest(const std::string& directory, std::vector<ManifestEntry>& entries, std::string& error);

}  // namespace dravlin::web
