// Finding a name that the system spells itself (CABINET.DAT, BASKET.IN, a folder named by the
// key file) in a directory whose entries may have changed case on the way from a DOS disk.
#pragma once

#include <string>
#include <string_view>

namespace dravlin::platform {

// The spelling on disk of a single name in a directory. The exact spelling wins when it
// exists; otherwise the first entry in byte order that equals the name with ASCII letters
// compared without regard to case; a name ending in a dot (an empty extension) then also
// finds the name without that dot, exactly and then without regard to case: an empty extension
// and no extension are one name on the file systems that cabinets come from.
// When nothing matches (or the directory cannot be read) the name comes back as given.
// "." and "..", the empty name and names holding a separator come back as given.
std::string ResolveNameInDirectory(std::string_view directory, std::string_view name);

// JoinPath of the directory and the spelling of the name found in it.
std::string ResolvePathInDirectory(std::string_view directory, std::string_view name);

}  // namespace dravlin::platform
