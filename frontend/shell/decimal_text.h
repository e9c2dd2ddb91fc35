// The number fields of the dialogs (margin, line length) read as numbers.
#pragma once

#include <algorithm>
#include <optional>
#include <string_view>

namespace dravlin::frontend {

// A text read as an unsigned decimal number: digits only; nothing when it is none.
inline std::optional<unsigned> ParseUnsignedDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Held at a value far beyond every range checked, so that a long text cannot overflow.
        value = std::min(value * 10 + static_cast<unsigned>(c - '0'), 1000000u);
    }
    return value;
}

}  // namespace dravlin::frontend
