// Quoted-printable (RFC 2045 6.7) as GMime's encoder writes it, byte for byte, at a fraction of
// its time: the text of a mail message goes through it once, and it is most of the work of
// writing the message.
#pragma once

#include <string>
#include <string_view>

namespace dravlin::mail {

// Appends the text in quoted-printable to out: lines of at most 76 characters with soft breaks,
// every byte outside printable ASCII (and '=') as =XX, a blank that ends a line as =XX, and a
// text that ends in a blank with a soft break after it. Only LF ends a line: a CR is a character
// of the text, =0D wherever it stands (GMime's encoder drops one before an LF; its bytes are
// these for every text without a CR).
void AppendQuotedPrintable(std::string& out, std::string_view text);

}  // namespace dravlin::mail
