/*
 * Finds the directory that holds the key file by testing the given one first and then the ones
 * directly inside it, going no deeper. The first hit ends the search.
 */
#include "cli/cabinet_directory.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/cabinet_lists.h"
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
    std::vector<std::string> subdirectories;
    std::error_code error;
    // A directory that cannot be opened sets error and gives an empty range, so the input comes
    // back unchanged instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(directory.empty() ? "." : directory, error)) {
        std::error_code kindError;
        const std::string name = entry.path().filename().string();
        if (!name.starts_with('.') && entry.is_directory(kindError)) subdirectories.push_back(name);
    }
    // Directory iteration has no set order; sorting makes A win over B whenever both hold a key
    // file.
    std::sort(subdirectories.begin(), subdirectories.end());
    for (const std::string& name : subdirectories) {
        const std::string candidate = platform::JoinPath(directory, name);
        if (HoldsKeyFile(candidate)) return candidate;
    }
    return directory;
}

}  // namespace dravlin::cli
