// Every text of a CIM file as it may stand where it goes in a page: HTML text, a double-quoted
// attribute value, a string of the script index. The texts come in UTF-8; what no page may hold
// (bytes that are no UTF-8, control characters, noncharacters) is replaced on the way, so that
// every page parses without error and no text can add markup, a script or a link.
#pragma once

#include <string>
#include <string_view>

namespace dravlin::web {

// '&', '<' and '>' as references; tab, line feed and carriage return kept; the other C0 controls
// and DEL as their visible pictures (U+2400...), C1 controls, noncharacters and bytes that are no
// UTF-8 as U+FFFD.
void AppendHtmlText(std::string& out, std::string_view text);

// The same, and '"' and '\'' as references too: safe inside a quoted attribute value.
void AppendAttribute(std::string& out, std::string_view text);

// The text between the double quotes of a JavaScript (and JSON) string: '"', '\\' and the
// controls escaped, and '<', '>', '&', U+2028 and U+2029 as \u escapes, so that neither "</script"
// nor "<!--" nor a line separator can end or change the script it stands in.
void AppendScriptString(std::string& out, std::string_view text);

// HTML text in which URLs of the schemes http, https, ftp and mailto become links (opened
// without a referrer); every other text, "javascript:" too, stays text. A URL runs to the next
// blank, quote or angle bracket; punctuation that ends a sentence is not part of it, nor is a
// closing parenthesis without its opening one.
void AppendLinkedText(std::string& out, std::string_view text);

// The texts as strings, for tests and short values.
std::string HtmlText(std::string_view text);
std::string Attribute(std::string_view text);

}  // namespace dravlin::web
