// Letters of file names compared without regard to case: ASCII letters only, every other byte
// as it is, so that a comparison never depends on the host's locale or on an encoding.
#pragma once

#include <string_view>

namespace dravlin::platform {

inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

}  // namespace dravlin::platform
