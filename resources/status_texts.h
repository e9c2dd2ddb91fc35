// The status text table of a conversion run: one text per status code, taken from the "code|text"
// strings 2001 to 2007 of the string table, with a fall-back for codes the table lacks. The
// status dialog and the command line show the same texts.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "resources/string_table.h"

namespace dravlin::resources {

struct StatusTextEntry {
    int code = 0;
    std::string text;
};

// Entry 0 is the fall-back; entries 1 to 7 come from the strings 2001 to 2007 in order.
using StatusTextTable = std::array<StatusTextEntry, kStatusTextLast - kStatusTextFirst + 2>;

using StringLoader = const char* (*)(int id);

// Fills the table; each string is read as into a buffer of 80 bytes. A string without a bar stops
// the loading: its entry gets code -1, which no status matches, the entries after it keep what
// they held, and the result is false (the caller says "Error in resource file...").
bool LoadStatusTexts(StatusTextTable& table, StringLoader load = LoadResourceString);

// The first entry from 1 on whose code matches, else entry 0.
size_t FindStatusEntry(const StatusTextTable& table, int code);

inline const std::string& FindStatusText(const StatusTextTable& table, int code) {
    return table[FindStatusEntry(table, code)].text;
}

}  // namespace dravlin::resources
