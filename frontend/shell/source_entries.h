// The source list's entries and the destination as the main dialog and the run take them: the
// files an entry matches, the directory the destination names, and what a selector adds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravlin::frontend {

// True when the path names an existing directory.
bool DirectoryExists(const std::string& path);

// The directory part of a source entry: the text before its last separator, the whole entry
// when it has none; the root itself for an entry directly under it ("/x.plx", "C:\x.plx").
std::string SourceEntryDirectory(std::string_view entry);

// The files that a source entry matches (normal and read-only files, never hidden ones or
// directories), in search order; none when its directory does not exist.
std::vector<std::string> SourceEntryFiles(const std::string& entry);

// The destination as the run takes it: the text with one trailing separator removed ("/" stays
// "/"), when it names an existing directory; nothing otherwise.
std::optional<std::string> DestinationForRun(std::string_view text);

// directory joined with name; a directory that ends in a separator (the root "/") gets no
// second one, so the root joins as "/name".
std::string JoinDirectory(std::string_view directory, std::string_view name);

// The destination field's new text after the directory chooser returned path.
std::string DestinationFromChooser(std::string_view path);

// The entries that a selector's result adds to the end of the source list. Cabinet mode: each
// picked name itself. Classic mode: each name joined to the directory in path; when no file
// was picked, path itself (a directory with its pattern).
std::vector<std::string> EntriesFromSelector(bool cabinetMode, std::string_view path,
                                             const std::vector<std::string>& names);

}  // namespace dravlin::frontend
