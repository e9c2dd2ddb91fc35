/*
 * Builds the table of status texts from numbered strings and looks a text up by its code, with
 * entry 0 kept for codes that are not found.
 */
#include "resources/status_texts.h"

#include <cstdlib>
#include <string_view>

namespace dravlin::resources {

bool LoadStatusTexts(StatusTextTable& table, StringLoader load) {
    constexpr size_t kLoadBuffer = 80;  // the terminator included
    bool sound = true;
    for (size_t i = 1; i < table.size(); ++i) {
        // Entry i comes from string 2000 + i: entry 1 from 2001, entry 7 from 2007.
        const char* loaded = load(kStatusTextFirst + static_cast<int>(i) - 1);
        // A null string counts as empty, so it has no bar and ends the loading below.
        const std::string_view text =
            loaded == nullptr ? std::string_view() : std::string_view(loaded).substr(0, kLoadBuffer - 1);
        const size_t bar = text.find('|');
        if (bar == std::string_view::npos) {
            table[i].code = -1;
            sound = false;
            break;
        }
        table[i].code = static_cast<int>(std::strtol(std::string(text.substr(0, bar)).c_str(), nullptr, 10));
        table[i].text = std::string(text.substr(bar + 1));
    }
    // Set after the loop, so the fall-back is there even when loading stopped early.
    table[0] = StatusTextEntry{0, "Invalid code... Resource file corrupted???"};
    return sound;
}

size_t FindStatusEntry(const StatusTextTable& table, int code) {
    // Starts at 1 because entry 0 also carries code 0; a search from 0 would answer the code of
    // "0|Ok..." with the fall-back text.
    for (size_t i = 1; i < table.size(); ++i) {
        if (table[i].code == code) return i;
    }
    return 0;
}

}  // namespace dravlin::resources
