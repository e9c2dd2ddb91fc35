/*
 * Works on path text alone and never asks the file system. The last separator decides where a path
 * is cut, and the name part and the hidden names are both taken from that cut. Making a hidden
 * name and recognising one share the same prefix builder and letter set, so the two cannot drift
 * apart.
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

size_t DirectoryPartLength(std::string_view path) {
    // The index stands one past the character looked at, so the result includes the separator:
    // "a/b" gives 2, and "/" gives 1.
    for (size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1])) return i;
    }
#ifdef _WIN32
    if (path.size() >= 2 && path[1] == ':') return 2;
#endif
    return 0;
}

std::string_view NamePart(std::string_view path) { return path.substr(DirectoryPartLength(path)); }

namespace {

constexpr char kHiddenLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kHiddenSuffix = 6;

// ".NAME." of a hidden name beside target: "." + name + "." + suffix must stay within the longest
// name the host takes.
std::string HiddenPrefix(std::string_view target, size_t maxName) {
    std::string_view name = target.substr(DirectoryPartLength(target));
    // The 2 stands for the two dots. With maxName 255 the name keeps at most 247 bytes, and 247 +
    // 2 + 6 is 255 again. The subtraction is unsigned, so maxName must be at least 8.
    name = name.substr(0, std::min<size_t>(name.size(), maxName - kHiddenSuffix - 2));
    return "." + std::string(name) + ".";
}

}  // namespace

std::string HiddenTemporaryName(std::string_view target, size_t maxName) {
    // Seeded once per thread: engines on several threads, or in several processes, each pick
    // names of their own.
    thread_local std::minstd_rand pick(
        static_cast<unsigned>(std::random_device{}() ^ std::hash<std::thread::id>()(std::this_thread::get_id())));
    std::string temporary(target.substr(0, DirectoryPartLength(target)));
    temporary.append(HiddenPrefix(target, maxName));
    for (size_t i = 0; i < kHiddenSuffix; ++i) {
        // sizeof counts the terminating null, and the minus one keeps it from being picked.
        temporary.push_back(kHiddenLetters[pick() % (sizeof kHiddenLetters - 1)]);
    }
    return temporary;
}

bool IsHiddenTemporaryNameOf(std::string_view name, std::string_view target, size_t maxName) {
    const std::string prefix = HiddenPrefix(target, maxName);
    if (name.size() != prefix.size() + kHiddenSuffix || !name.starts_with(prefix)) return false;
    return name.substr(prefix.size()).find_first_not_of(kHiddenLetters) == std::string_view::npos;
}

std::string PathKey(std::string_view path) {
    std::string key(path);
#ifdef _WIN32
    // Characters are changed one for one, so a key is as long as its path; IsWithinDirectory
    // relies on that when it cuts before comparing.
    for (char& c : key) c = c == '/' ? '\\' : LowerAscii(c);
#endif
    return key;
}

bool IsWithinDirectory(std::string_view path, std::string_view directory) {
    while (!directory.empty() && IsPathSeparator(directory.back())) directory.remove_suffix(1);
    if (path.size() < directory.size() || PathKey(path.substr(0, directory.size())) != PathKey(directory)) {
        return false;
    }
    // The root "/" is the empty name: only a path that begins with a separator is within it.
    if (path.size() == directory.size()) return !directory.empty();
    // In "/a/bc" against "/a/b" this looks at 'c', so a longer name with the same beginning is
    // refused.
    return IsPathSeparator(path[directory.size()]);
}

std::string NameWithExtension(std::string_view name, std::string_view extension) {
    std::string result(name);
    // The whole string is searched, so name must come without its directory: "a.d/b" would be cut
    // at the directory's dot.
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
    // Added whatever directory holds: an empty one gives a path at the root, not a relative one.
    joined.push_back(kPathSeparator);
    joined.append(name);
    return joined;
}

}  // namespace dravlin::platform
