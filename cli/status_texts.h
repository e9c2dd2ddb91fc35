// The status texts of a conversion run: one text per status code, taken from the "code|text"
// strings 2001 to 2007 of the string table, with a fall-back for codes the table lacks.
#pragma once

#include <array>
#include <string>

#include "resources/string_table.h"

namespace dravlin::cli {

struct StatusTextEntry {
    int code = 0;
    std::string text;
};

// Entry 0 is the fall-back; entries 1 to 7 come from the strings 2001 to 2007 in order.
using StatusTextTable = std::array<StatusTextEntry, resources::kStatusTextLast - resources::kStatusTextFirst + 2>;

using StringLoader = const char* (*)(int id);

// Fills the table. A string without a bar stops the loading: its entry gets code -1, which no
// status matches, the entries after it stay empty, and the result is false.
bool LoadStatusTexts(StatusTextTable& table, StringLoader load = resources::LoadResourceString);

// The text of the first entry from 1 on whose code matches, else the fall-back text.
const std::string& FindStatusText(const StatusTextTable& table, int code);

}  // namespace dravlin::cli
