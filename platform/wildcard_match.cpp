// The pattern rule of the file search, the same on every host.
#include "platform/file_search.h"

#include "platform/ascii_case.h"

namespace dravlin::platform {
namespace {

// Classic iterative wildcard match with backtracking to the last '*': linear in practice and
// never recursive, so a hostile pattern cannot exhaust the stack.
bool MatchCaseless(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (MatchCaseless(pattern, name)) return true;
    // "NAME.*" stands for every extension, the empty one of a name without a dot included, so
    // that "*.*" matches every name.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos) {
        return MatchCaseless(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

}  // namespace dravlin::platform
