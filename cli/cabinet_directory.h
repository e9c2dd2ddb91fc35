// The cabinet directory that a user names: the one that holds CABINET.DAT, or the CIM
// directory above it, which holds the cabinet directory and the baskets and is the one users
// point at.
#pragma once

#include <string>

namespace dravlin::cli {

// The directory itself when it holds CABINET.DAT; else its first subdirectory (in byte order)
// that holds one, names spelt in any case; else the directory as given, whose folder list
// then says what is missing.
std::string FindCabinetDirectory(const std::string& directory);

}  // namespace dravlin::cli
