/*
 * Takes path strings apart and builds new ones purely as text, without asking the host whether a
 * file exists. DirectoryPartLength is the base: NamePart and HiddenTemporaryName both cut where it
 * says, and as the separator stays with the directory, the two parts put together give the path
 * back.
 */
#include "platform/paths.h"

#include <algorithm>
#include <random>
#include <thread>

#include "platform/ascii_case.h"

namespace dravlin::platform {

bool IsPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// "a/b.txt" gives 2, "b.txt" gives 0, and "a/" gives 2 with an empty name.
size_t DirectoryPartLength(std::string_view path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1])) return i;
    }
#ifdef _WIN32
    // A drive without a separator, as in "C:name", still ends the directory part after the colon.
    if (path.size() >= 2 && path[1] == ':') return 2;
#endif
    return 0;
}

std::string_view NamePart(std::string_view path) { return path.substr(DirectoryPartLength(path)); }

// The name is only likely to be free: the caller must create it exclusively and ask again when it
// is taken.
std::string HiddenTemporaryName(std::string_view target, size_t maxName) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr size_t kSuffix = 6;
    const size_t directoryLength = DirectoryPartLength(target);
    // With maxName 255 the name is cut to 247 bytes: 1 + 247 + 1 + 6 = 255. maxName must be at
    // least 8, as the subtraction is unsigned.
    std::string_view name = target.substr(directoryLength);
    // "." + name + "." + suffix must stay within the longest name the host takes.
    name = name.substr(0, std::min<size_t>(name.size(), maxName - kSuffix - 2));
    // Seeded once per thread: engines on several threads, or in several processes, each pick
    // names of their own.
    thread_local std::minstd_rand pick(
        static_cast<unsigned>(std::random_device{}() ^ std::hash<std::thread::id>()(std::this_thread::get_id())));
    std::string temporary(target.substr(0, directoryLength));
    temporary.append(".").append(name).append(".");
    for (size_t i = 0; i < kSuffix; ++i) temporary.push_back(kLetters[pick() % (sizeof kLetters - 1)]);
    return temporary;
}

std::string PathKey(std::string_view path) {
    std::string key(path);
#ifdef _WIN32
    for (char& c : key) c = c == '/' ? '\\' : LowerAscii(c);
#endif
    return key;
}

// "a.b.txt" with "dat" gives "a.b.dat". Pass a bare name: a dot in a directory would count as
// well.
std::string NameWithExtension(std::string_view name, std::string_view extension) {
    std::string result(name);
    const size_t dot = result.rfind('.');
    if (dot == std::string::npos) {
        result.push_back('.');
    } else {
        result.resize(dot + 1);
    }
    return result.append(extension);
}

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string joined;
    joined.reserve(directory.size() + 1 + name.size());
    joined.append(directory);
    joined.push_back(kPathSeparator);
    joined.append(name);
    return joined;
}

}  // namespace dravlin::platform
