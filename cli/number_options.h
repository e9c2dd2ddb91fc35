// Numeric options as people type them: decimal whatever the leading zeros ("010" is ten, not
// eight), within a range, and an error that says what is wrong in words.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace dravlin::cli {

// The number that text spells in decimal digits, when it lies within minimum..maximum.
std::optional<int> ParseWholeNumber(std::string_view text, int minimum, int maximum);

// "--margin must be a whole number from 0 to 20".
std::string WholeNumberError(std::string_view option, int minimum, int maximum);

// An option whose value is such a number, handed to take; names as CLI11 takes them ("-j,--jobs"),
// the error names the last of them.
CLI::Option* AddWholeNumberOption(CLI::App& command, const std::string& names, std::function<void(int)> take,
                                  int minimum, int maximum, const std::string& description);

template <typename Number>
CLI::Option* AddWholeNumberOption(CLI::App& command, const std::string& names, Number& target, int minimum,
                                  int maximum, const std::string& description) {
    return AddWholeNumberOption(
        command, names, [&target](int value) { target = static_cast<Number>(value); }, minimum, maximum,
        description);
}

}  // namespace dravlin::cli
