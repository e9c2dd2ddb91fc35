// The file type table of the string table: strings 4000 to 4005, each "shown text|pattern|
// label|FileType". The classic file selector shows the texts and searches the patterns of all
// six rows; the cabinet inspector names a message's type by the label of the first five.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "resources/string_table.h"

namespace dravlin::resources {

// The table's last row, "All files (*.*)", has a pattern but no label and no type.
inline constexpr int kFileTypeRows = kFileTypeAllFiles - kFileTypeFirst + 1;
// Each field is held in 50 bytes: at most 49 characters.
inline constexpr size_t kFileTypeFieldLimit = 49;

struct FileTypeRow {
    std::string shown;
    std::string pattern;
    std::string label;
    uint16_t fileType = 0;  // 0 for a row without one
};

using FileTypeTable = std::array<FileTypeRow, kFileTypeRows>;

// The six rows; a missing string or field leaves its row's fields empty.
FileTypeTable LoadFileTypeTable(const char* (*load)(int id) = LoadResourceString);

}  // namespace dravlin::resources
