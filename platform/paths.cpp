#include "platform/paths.h"

namespace dravlin::platform {

bool IsPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

size_t DirectoryPartLength(std::string_view path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1])) return i;
    }
#ifdef _WIN32
    if (path.size() >= 2 && path[1] == ':') return 2;
#endif
    return 0;
}

std::string_view NamePart(std::string_view path) { return path.substr(DirectoryPartLength(path)); }

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string joined;
    joined.reserve(directory.size() + 1 + name.size());
    joined.append(directory);
    joined.push_back(kPathSeparator);
    joined.append(name);
    return joined;
}

}  // namespace dravlin::platform
