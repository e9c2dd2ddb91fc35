// Texts are UTF-8 throughout the program; the system's wide-character calls take UTF-16. The
// conversion happens here, at the call, and nowhere else.
#pragma once

#include <string>
#include <string_view>

namespace dravlin::frontend::ui::win32 {

// The UTF-16 form of a UTF-8 text (a malformed sequence becomes U+FFFD, as the system converts it).
std::wstring Utf16(std::string_view utf8);
// The UTF-8 form of a UTF-16 text (an unpaired surrogate becomes U+FFFD).
std::string Utf8(std::wstring_view utf16);

}  // namespace dravlin::frontend::ui::win32
