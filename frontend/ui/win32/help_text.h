// A help page of resources/help as the help window shows it: its title, its text laid out as
// plain lines (headings underlined, paragraphs apart, list items indented with a bullet) and the
// other pages that it links to, in the order of their first link.
//
//   const HelpPage page = ReadHelpPage(html);
//   page.title                               "Dravlin for Windows 1.0 - Contents"
//   page.links[0]                            {"file-selector.html", "The classic file selector"}
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dravlin::frontend::ui::win32 {

struct HelpLink {
    std::string page;   // the file name of the page linked to, without a #section
    std::string label;  // the link's text
    friend bool operator==(const HelpLink&, const HelpLink&) = default;
};

struct HelpPage {
    std::string title;
    std::string text;  // UTF-8, lines ending in '\n'
    std::vector<HelpLink> links;
};

// Reads the small part of HTML that the help pages use (head and title, h1-h6, p, br, ul/ol and
// li, links, and inline tags that are dropped) and the character references in them.
HelpPage ReadHelpPage(std::string_view html);

}  // namespace dravlin::frontend::ui::win32
