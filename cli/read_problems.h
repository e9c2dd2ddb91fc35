// Why a file cannot be read, in the words of the system, for the lines that report it.
#pragma once

#include <string>

namespace dravlin::cli {

// "Permission denied", "Is a directory", "Not a regular file", "Too many levels of symbolic
// links", "File name too long", "No such file or directory"; empty when the file can be read.
std::string WhyUnreadable(const std::string& path);

}  // namespace dravlin::cli
