/*
 * Judges success by whether a directory stands at the path afterwards, not by the creation's
 * error, so an existing directory counts as made.
 */
#include "platform/directories.h"

#include <filesystem>
#include <system_error>

namespace dravlin::platform {

std::string MakeDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (std::filesystem::is_directory(path)) return {};
    return "cannot create the directory " + path + ": " +
           (error ? error.message() : std::string("a file of that name exists"));
}

}  // namespace dravlin::platform
