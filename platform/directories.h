// Directories that a run writes into: made on demand, so a run can name a fresh one.
#pragma once

#include <string>

namespace dravlin::platform {

// Makes the directory and each missing one above it. Empty when the path is a directory
// afterwards; else why not, as "cannot create the directory <path>: <reason>" (a file of that
// name may hold the place).
std::string MakeDirectories(const std::string& path);

}  // namespace dravlin::platform
