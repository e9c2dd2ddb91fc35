/*
 * Records files and directories by identity, then tells whether a path leads to a recorded file or
 * names one in a recorded directory with a matching suffix.
 */
#include "cli/own_output.h"

#include <algorithm>

#include "platform/ascii_case.h"
#include "platform/paths.h"

namespace dravlin::cli {

void OwnOutput::AddFile(const std::string& path) {
    if (const auto file = platform::IdentifyFile(path)) files_.insert(*file);
}

void OwnOutput::AddDirectory(const std::string& directory, std::string suffix) {
    // A directory that cannot be identified now leaves no entry, so creating it later does not
    // make Holds match its files.
    if (const auto found = platform::IdentifyFile(directory)) directories_.emplace_back(*found, std::move(suffix));
}

bool OwnOutput::Holds(const std::string& path) const {
    if (files_.empty() && directories_.empty()) return false;
    const auto file = platform::IdentifyFile(path);
    if (!file) return false;
    if (files_.count(*file) != 0) return true;
    if (directories_.empty()) return false;
    const std::string_view name = platform::NamePart(path);
    const std::string directory(path, 0, platform::DirectoryPartLength(path));
    // A bare name such as "a.txt" has no directory part, so its parent is the current directory.
    const auto parent = platform::IdentifyFile(directory.empty() ? "." : directory);
    return parent && std::any_of(directories_.begin(), directories_.end(), [&](const auto& place) {
               // The size test comes first because the unsigned subtraction below would wrap for a
               // name shorter than the suffix.
               return place.first == *parent && name.size() >= place.second.size() &&
                      platform::EqualIgnoringAsciiCase(name.substr(name.size() - place.second.size()), place.second);
           });
}

}  // namespace dravlin::cli
