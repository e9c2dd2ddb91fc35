// Quoted-printable (RFC 2045 6.7) as GMime's encoder writes it, byte for byte, at a fraction of
// its time: the text of a mail message goes through it once, and it is most of the work of
// writing the message.
#pragma once

#include <string>
#include <string_view>

namespace dravlin::mail {

// Appends the text in quoted-printable to out: lines of at most 76 characters with soft breaks,
// every byte outside printable ASCII (and '=') as =XX, a blank that ends a line as =XX, and a
// text that ends in a blank with a soft break after it. The text holds no CR: GMime's encoder
// has rules of its own for those, which this does not repeat (false, out unchanged).
bool AppendQuotedPrintable(std::string& out, std::string_view text);

}  // namespace dravlin::mail
