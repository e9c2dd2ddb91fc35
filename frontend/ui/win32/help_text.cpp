#include "frontend/ui/win32/help_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace dravlin::frontend::ui::win32 {
namespace {

// The named references that the pages use, and the few that any page is likely to.
struct NamedCharacter {
    std::string_view name;
    std::string_view text;
};
constexpr NamedCharacter kNamedCharacters[] = {
    {"amp", "&"},       {"lt", "<"},         {"gt", ">"},          {"quot", "\""},       {"apos", "'"},
    {"nbsp", "\u00A0"}, {"mdash", "\u2014"}, {"ndash", "\u2013"},  {"hellip", "\u2026"}, {"rarr", "\u2192"},
    {"larr", "\u2190"}, {"copy", "\u00A9"},  {"eacute", "\u00E9"}, {"szlig", "\u00DF"},
};

void AppendUtf8(std::string& out, unsigned long code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// The value of attribute `name` in a tag's text ("a href=\"x.html\""), or empty.
std::string Attribute(std::string_view tag, std::string_view name) {
    const std::string lower = Lower(tag);
    size_t at = 0;
    while ((at = lower.find(name, at)) != std::string::npos) {
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(lower[at - 1]));
        size_t next = at + name.size();
        while (next < tag.size() && tag[next] == ' ') ++next;
        if (!starts || next >= tag.size() || tag[next] != '=') {
            at += name.size();
            continue;
        }
        ++next;
        while (next < tag.size() && tag[next] == ' ') ++next;
        if (next < tag.size() && (tag[next] == '"' || tag[next] == '\'')) {
            const size_t end = tag.find(tag[next], next + 1);
            return std::string(tag.substr(next + 1, end == std::string_view::npos ? end : end - next - 1));
        }
        const size_t end = tag.find(' ', next);
        return std::string(tag.substr(next, end == std::string_view::npos ? end : end - next));
    }
    return {};
}

size_t CodePoints(std::string_view text) {
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

class Layout {
public:
    // Text, with runs of blanks and line ends as one blank.
    void Text(std::string_view text) {
        for (char c : text) {
            if (std::isspace(static_cast<unsigned char>(c))) {
                pendingBlank_ = true;
                continue;
            }
            if (pendingBlank_ && !out_.empty() && out_.back() != '\n' && out_.back() != ' ') out_.push_back(' ');
            pendingBlank_ = false;
            out_.push_back(c);
        }
    }
    void Reference(std::string_view text) {
        if (pendingBlank_ && !out_.empty() && out_.back() != '\n' && out_.back() != ' ') out_.push_back(' ');
        pendingBlank_ = false;
        out_ += text;
    }
    // The text ends with at least `count` line ends (none at the very start).
    void Lines(int count) {
        pendingBlank_ = false;
        while (!out_.empty() && out_.back() == ' ') out_.pop_back();
        if (out_.empty()) return;
        int have = 0;
        for (auto it = out_.rbegin(); it != out_.rend() && *it == '\n'; ++it) ++have;
        for (; have < count; ++have) out_.push_back('\n');
    }
    size_t Size() const { return out_.size(); }
    std::string_view Since(size_t start) const { return std::string_view(out_).substr(start); }
    void Underline(size_t start, char mark) {
        const size_t length = CodePoints(Since(start));
        Lines(1);
        out_.append(length, mark);
    }
    std::string Take() {
        while (!out_.empty() && (out_.back() == '\n' || out_.back() == ' ')) out_.pop_back();
        if (!out_.empty()) out_.push_back('\n');
        return std::move(out_);
    }

private:
    std::string out_;
    bool pendingBlank_ = false;
};

}  // namespace

HelpPage ReadHelpPage(std::string_view html) {
    HelpPage page;
    Layout layout;
    bool inHead = false, inTitle = false;
    size_t headingStart = 0;
    std::string linkPage;
    size_t linkStart = 0;
    for (size_t at = 0; at < html.size();) {
        const char c = html[at];
        if (c == '<') {
            const size_t end = html.find('>', at);
            if (end == std::string_view::npos) break;
            const std::string_view tag = html.substr(at + 1, end - at - 1);
            at = end + 1;
            const bool closing = !tag.empty() && tag[0] == '/';
            std::string name = Lower(tag.substr(closing ? 1 : 0, tag.find_first_of(" \t\r\n/", 1) - (closing ? 1 : 0)));
            if (name == "head") {
                inHead = !closing;
            } else if (name == "title") {
                inTitle = !closing;
            } else if (inHead) {
            } else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
                if (closing) {
                    layout.Underline(headingStart, name[1] <= '2' ? '=' : '-');
                    layout.Lines(2);
                } else {
                    layout.Lines(2);
                    headingStart = layout.Size();
                }
            } else if (name == "p" || name == "ul" || name == "ol") {
                layout.Lines(2);
            } else if (name == "br") {
                layout.Lines(1);
            } else if (name == "li" && !closing) {
                layout.Lines(1);
                layout.Reference("  \u2022 ");
            } else if (name == "a") {
                if (!closing) {
                    const std::string href = Attribute(tag, "href");
                    linkPage = href.substr(0, href.find('#'));
                    linkStart = layout.Size();
                } else if (!linkPage.empty()) {
                    std::string_view label = layout.Since(linkStart);
                    while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
                    HelpLink link{linkPage, std::string(label)};
                    const bool known = std::any_of(page.links.begin(), page.links.end(),
                                                   [&](const HelpLink& each) { return each.page == link.page; });
                    if (!known) page.links.push_back(std::move(link));
                    linkPage.clear();
                }
            }
            continue;
        }
        // A run of text up to the next tag, its references read.
        const size_t end = std::min(html.find('<', at), html.size());
        const std::string_view run = html.substr(at, end - at);
        at = end;
        std::string text;
        for (size_t i = 0; i < run.size(); ++i) {
            const size_t semicolon = run[i] == '&' ? run.find(';', i) : std::string_view::npos;
            if (semicolon == std::string_view::npos || semicolon - i > 10) {
                text.push_back(run[i]);
                continue;
            }
            const std::string_view name = run.substr(i + 1, semicolon - i - 1);
            std::string decoded;
            if (!name.empty() && name[0] == '#') {
                const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
                AppendUtf8(decoded,
                           std::strtoul(std::string(name.substr(hex ? 2 : 1)).c_str(), nullptr, hex ? 16 : 10));
            } else {
                for (const NamedCharacter& named : kNamedCharacters) {
                    if (named.name == name) decoded = named.text;
                }
            }
            if (decoded.empty()) {
                text.push_back(run[i]);
                continue;
            }
            text += decoded;
            i = semicolon;
        }
        if (inTitle) {
            page.title += text;
        } else if (!inHead) {
            // A reference's blank (nbsp) stays as it is; other blanks are collapsed.
            layout.Text(text);
        }
    }
    page.text = layout.Take();
    Layout title;
    title.Text(page.title);
    page.title = title.Take();
    if (!page.title.empty()) page.title.pop_back();
    return page;
}

}  // namespace dravlin::frontend::ui::win32
