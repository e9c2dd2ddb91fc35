// The string table of the system: every text that the user sees is loaded by its number.
// Tables of texts are strings whose fields are separated by a vertical bar ("code|text").
#pragma once

namespace dravlin::resources {

// Status texts of the conversion run, one per status code.
inline constexpr int kStatusTextFirst = 2001;
inline constexpr int kStatusTextLast = 2007;

// The file type table, one "shown text|pattern|label|FileType" string per message file type.
inline constexpr int kFileTypeFirst = 4000;
inline constexpr int kFileTypeLast = 4004;

// The text of a string, or null when the table holds no string with that number (the front end
// then shows an empty text).
const char* LoadResourceString(int id);

}  // namespace dravlin::resources
