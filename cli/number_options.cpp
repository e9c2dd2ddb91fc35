/*
 * Reads numeric option values for the CLI11 parser. The option's callback parses the text and
 * either hands the number on or throws the worded range error as a validation error.
 */
#include "cli/number_options.h"

#include <CLI/CLI.hpp>

namespace dravlin::cli {

std::optional<int> ParseWholeNumber(std::string_view text, int minimum, int maximum) {
    // Nine digits at most keep value below 1000000000, so the sum cannot overflow an int. Leading
    // zeros count towards the nine.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

std::string WholeNumberError(std::string_view option, int minimum, int maximum) {
    return std::string(option) + " must be a whole number from " + std::to_string(minimum) + " to " +
           std::to_string(maximum);
}

CLI::Option* AddWholeNumberOption(CLI::App& command, const std::string& names, std::function<void(int)> take,
                                  int minimum, int maximum, const std::string& description) {
    // Without a comma rfind gives npos, and npos + 1 wraps to 0, so a single name stays whole.
    const std::string shown = names.substr(names.rfind(',') + 1);
    return command
        .add_option_function<std::string>(
            names,
            [take = std::move(take), shown, minimum, maximum](const std::string& text) {
                const std::optional<int> value = ParseWholeNumber(text, minimum, maximum);
                if (!value) throw CLI::ValidationError(WholeNumberError(shown, minimum, maximum));
                take(*value);
            },
            description)
        ->type_name("N");
}

}  // namespace dravlin::cli
