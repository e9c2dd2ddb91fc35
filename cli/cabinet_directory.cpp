/*
 * Turns the directory a user names into the one to list, testing that directory first and then its
 * direct subdirectories, never deeper.
 */
#include "cli/cabinet_directory.h"

#include <vector>

#include "engine/cabinet_lists.h"
#include "platform/directory_search.h"
#include "platform/file_search.h"
#include "platform/name_lookup.h"
#include "platform/paths.h"

namespace dravlin::cli {
namespace {

bool HoldsKeyFile(const std::string& directory) {
    return platform::IsRegularFile(platform::ResolvePathInDirectory(directory, engine::kKeyFileName));
}

}  // namespace

std::string FindCabinetDirectory(const std::string& directory) {
    if (HoldsKeyFile(directory)) return directory;
    // The directories that are not hidden, in byte order.
    const std::vector<platform::FoundEntry> subdirectories = platform::FindEntries(
        directory.empty() ? "*" : platform::JoinPath(directory, "*"), platform::kSearchDirectories);
    // The first match wins: with key files in both A and B the result is A.
    for (const platform::FoundEntry& subdirectory : subdirectories) {
        const std::string candidate = platform::JoinPath(directory, subdirectory.name);
        if (HoldsKeyFile(candidate)) return candidate;
    }
    // Nothing signals the miss here; the caller meets it as the result of its folder list.
    return directory;
}

}  // namespace dravlin::cli
