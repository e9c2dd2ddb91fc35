/*
 * Builds a list of type numbers and labels from four-field strings and searches it in order, so
 * the first of two entries for one type wins.
 */
#include "cli/type_labels.h"

#include <cstdlib>
#include <string_view>

namespace dravlin::cli {

std::vector<TypeLabel> LoadTypeLabels(StringLoader load) {
    std::vector<TypeLabel> labels;
    for (int id = resources::kFileTypeFirst; id <= resources::kFileTypeLast; ++id) {
        const char* text = load(id);
        if (text == nullptr) continue;
        std::vector<std::string_view> fields;
        std::string_view rest(text);
        // Empty fields count too: "a||b|7" gives four, the last one pushed after the loop.
        for (size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1)) {
            fields.push_back(rest.substr(0, bar));
        }
        fields.push_back(rest);
        if (fields.size() != 4 || fields[3].empty()) continue;
        const std::string number(fields[3]);
        char* end = nullptr;
        const long fileType = std::strtol(number.c_str(), &end, 10);
        // Trailing characters, as in "12x", or a number outside 1 to 65535 drop the string, so the
        // cast below loses nothing.
        if (*end != 0 || fileType <= 0 || fileType > 0xFFFF) continue;
        labels.push_back({static_cast<uint16_t>(fileType), std::string(fields[2])});
    }
    return labels;
}

std::string FindTypeLabel(const std::vector<TypeLabel>& labels, uint16_t fileType, const std::string& fallBack) {
    for (const TypeLabel& entry : labels) {
        if (entry.fileType == fileType) return entry.label;
    }
    return fallBack;
}

}  // namespace dravlin::cli
