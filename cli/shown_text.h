// Names and texts as the terminal may show them in listings, status lines and messages: every
// character that platform/control_characters.h names as unsafe is shown as a backslash and three
// octal digits for each of its bytes (as `ls -b` shows them), so that no escape sequence reaches
// the terminal and no name reads as another; the rest as it is.
#pragma once

#include <string>
#include <string_view>

namespace dravlin::cli {

// A name from the host (a path, a pattern): UTF-8 bytes, shown as they are but for those.
std::string ShownName(std::string_view name);

// A text from a CIM file (Windows-1252) in UTF-8; an unsafe character shows the byte of the file.
std::string ShownCimText(std::string_view text);

// The columns that a shown text takes: its characters.
size_t ShownWidth(std::string_view shown);

}  // namespace dravlin::cli
