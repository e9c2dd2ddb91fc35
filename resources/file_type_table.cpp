/*
 * Turns the bar-separated file type strings into rows of three texts and a number, fetching each
 * string through the loader passed in.
 */
#include "resources/file_type_table.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace dravlin::resources {

FileTypeTable LoadFileTypeTable(const char* (*load)(int id)) {
    FileTypeTable table;
    for (int row = 0; row < kFileTypeRows; ++row) {
        const char* text = load(kFileTypeFirst + row);
        // The row keeps its defaults and its place, so later rows do not move up.
        if (text == nullptr) continue;
        std::string_view rest(text);
        std::array<std::string, 4> fields;
        for (std::string& field : fields) {
            const size_t bar = rest.find('|');
            // Without a bar, find gives npos, the largest size_t, so the minimum is still the
            // limit of 49.
            field = std::string(rest.substr(0, std::min(bar, kFileTypeFieldLimit)));
            // The search goes on behind the bar even when the field was cut short. After the last
            // bar nothing is left, and the remaining fields become empty.
            rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        }
        FileTypeRow& entry = table[size_t(row)];
        entry.shown = fields[0];
        entry.pattern = fields[1];
        entry.label = fields[2];
        unsigned number = 0;
        const auto [end, error] = std::from_chars(fields[3].data(), fields[3].data() + fields[3].size(), number);
        // The number must fill the whole field and fit 16 bits; the empty last field of "All files
        // (*.*)|*.*||" fails to parse and leaves type 0.
        if (error == std::errc() && end == fields[3].data() + fields[3].size() && number <= 0xFFFF) {
            entry.fileType = uint16_t(number);
        }
    }
    return table;
}

}  // namespace dravlin::resources
