/*
 * Fills a table from strings of the form "code|text" and finds a text by its code; entry 0 holds
 * the fallback.
 */
#include "cli/status_texts.h"

#include <cstdlib>
#include <cstring>

namespace dravlin::cli {

bool LoadStatusTexts(StatusTextTable& table, StringLoader load) {
    bool sound = true;
    for (int i = 1; i < static_cast<int>(table.size()); ++i) {
        const char* text = load(resources::kStatusTextFirst + i - 1);
        const char* bar = text != nullptr ? std::strchr(text, '|') : nullptr;
        if (bar == nullptr) {
            table[i].code = -1;
            sound = false;
            // Later entries stay as the caller passed them.
            break;
        }
        table[i].code = static_cast<int>(std::strtol(std::string(text, bar).c_str(), nullptr, 10));
        table[i].text = bar + 1;
    }
    table[0] = StatusTextEntry{0, "Invalid code... Resource file corrupted???"};
    return sound;
}

const std::string& FindStatusText(const StatusTextTable& table, int code) {
    // Starts past entry 0, whose code 0 would otherwise hide a loaded text for status 0.
    for (size_t i = 1; i < table.size(); ++i) {
        if (table[i].code == code) return table[i].text;
    }
    return table[0].text;
}

}  // namespace dravlin::cli
