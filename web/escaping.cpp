#include "web/escaping.h"

#include <array>
#include <cstdio>

#include "web/utf8_text.h"

namespace dravlin::web {
namespace {

// Appends text with each code point made showable and passed to escape, which appends what
// it does not take itself.
template <typename Escape>
void AppendEscaped(std::string& out, std::string_view text, Escape escape) {
    out.reserve(out.size() + text.size());
    for (size_t at = 0; at < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        // Printable ASCII needs no decoding: most of every text.
        if (byte >= 0x20 && byte < 0x7F) {
            if (!escape(out, byte)) out += static_cast<char>(byte);
            ++at;
            continue;
        }
        size_t length;
        const char32_t c = Shown(DecodeAt(text, at, length));
        if (!escape(out, c)) AppendUtf8(out, c);
        at += length;
    }
}

inline bool EscapeText(std::string& out, char32_t c) {
    switch (c) {
        case '&': out += "&amp;"; return true;
        case '<': out += "&lt;"; return true;
        case '>': out += "&gt;"; return true;
        default: return false;
    }
}

bool EscapeAttribute(std::string& out, char32_t c) {
    switch (c) {
        case '"': out += "&quot;"; return true;
        case '\'': out += "&#39;"; return true;
        default: return EscapeText(out, c);
    }
}

bool EscapeScript(std::string& out, char32_t c) {
    switch (c) {
        case '"': out += "\\\""; return true;
        case '\\': out += "\\\\"; return true;
        case '\n': out += "\\n"; return true;
        case '\r': out += "\\r"; return true;
        case '\t': out += "\\t"; return true;
        case '<':
        case '>':
        case '&':
        case 0x2028:
        case 0x2029: {
            std::array<char, 8> escaped;
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned>(c));
            out += escaped.data();
            return true;
        }
        default: return false;
    }
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the scheme that a link may begin with at text[at] ("http://", "mailto:"), 0 when
// none does; the scheme must not continue a word ("xhttp://").
size_t LinkSchemeAt(std::string_view text, size_t at) {
    if (at > 0 && (IsAsciiLetter(text[at - 1]) || (text[at - 1] >= '0' && text[at - 1] <= '9'))) return 0;
    for (const std::string_view scheme : {"http://", "https://", "ftp://", "mailto:"}) {
        if (text.size() - at <= scheme.size()) continue;
        bool same = true;
        for (size_t i = 0; i < scheme.size() && same; ++i) {
            same = (text[at + i] | 0x20) == scheme[i] || text[at + i] == scheme[i];
        }
        if (same) return scheme.size();
    }
    return 0;
}

// Where a URL that begins at text[at] ends: at a blank, a control, a quote, an angle bracket
// or a byte beyond ASCII; without the punctuation that ends a sentence or closes a parenthesis
// the URL did not open.
size_t LinkEnd(std::string_view text, size_t at) {
    size_t end = at;
    int open = 0;
    while (end < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[end]);
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`') break;
        if (c == '(') ++open;
        if (c == ')' && open-- == 0) break;
        ++end;
    }
    while (end > at && std::string_view(".,;:!?").find(text[end - 1]) != std::string_view::npos) --end;
    return end;
}

}  // namespace

void AppendHtmlText(std::string& out, std::string_view text) {
    AppendEscaped(out, text, [](std::string& to, char32_t c) { return EscapeText(to, c); });
}

void AppendAttribute(std::string& out, std::string_view text) {
    AppendEscaped(out, text, [](std::string& to, char32_t c) { return EscapeAttribute(to, c); });
}

void AppendScriptString(std::string& out, std::string_view text) {
    AppendEscaped(out, text, [](std::string& to, char32_t c) { return EscapeScript(to, c); });
}

void AppendLinkedText(std::string& out, std::string_view text) {
    size_t done = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at] | 0x20;
        if (c != 'h' && c != 'f' && c != 'm') continue;
        const size_t scheme = LinkSchemeAt(text, at);
        if (scheme == 0) continue;
        const size_t end = LinkEnd(text, at + scheme);
        if (end == at + scheme) continue;  // a scheme alone is no link
        AppendHtmlText(out, text.substr(done, at - done));
        const std::string_view url = text.substr(at, end - at);
        out += "<a href=\"";
        AppendAttribute(out, url);
        out += "\" rel=\"nofollow noopener noreferrer\">";
        AppendHtmlText(out, url);
        out += "</a>";
        done = at = end;
        --at;
    }
    AppendHtmlText(out, text.substr(done));
}

std::string HtmlText(std::string_view text) {
    std::string out;
    AppendHtmlText(out, text);
    return out;
}

std::string Attribute(std::string_view text) {
    std::string out;
    AppendAttribute(out, text);
    return out;
}

}  // namespace dravlin::web
