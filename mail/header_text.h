// The texts of a CIM file as texts of mail headers. A CIM field may hold any byte: none of them
// may end a header, open another one or make a reader decode something the field did not say.
#pragma once

#include <string>
#include <string_view>

namespace dravlin::mail {

// The UTF-8 text with each run of control characters (C0, DEL, C1; line breaks, NUL and tabs
// among them) made one blank, and blanks at both ends dropped: a header is one line of text.
std::string HeaderText(std::string_view utf8);

// Whether a reader would take part of the text for an RFC 2047 encoded word ("=?...?="), which
// GMime writes as it stands: such a text must go as encoded words of its own.
bool LooksEncoded(std::string_view text);

// The whole text as RFC 2047 encoded words (UTF-8, Q) of at most 52 characters each, split
// between characters and separated by single blanks, so that it decodes to exactly the text.
std::string EncodedWords(std::string_view utf8);

// The text as the value of an RFC 2231 extended parameter ("name*=" what this gives):
// UTF-8''text with every byte outside the attribute characters as %XX.
std::string ExtendedParameterValue(std::string_view utf8);

}  // namespace dravlin::mail
