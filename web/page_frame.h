// What every page of the archive shares: an HTML5 document in UTF-8 whose Content-Security-
// Policy forbids everything it does not need (the style sheet; scripts only on the search
// page), one style sheet, and the line of links that leads back to the top.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravlin::web {

enum class PagePlace {
    kTop,      // index.html, search.html
    kOneDown,  // the pages in m/, f/ and t/
};

struct PageStart {
    std::string_view title;  // text of the cabinet's, escaped here
    PagePlace place = PagePlace::kOneDown;
    bool scripts = false;  // the page loads the archive's own scripts
    // The links above the page's heading after the cabinet's: href relative to the top, text.
    std::vector<std::pair<std::string, std::string>> trail = {};
};

// The document up to and including the opening of <main>.
void AppendPageStart(std::string& out, const PageStart& page);
// The closing of <main> and the document.
void AppendPageEnd(std::string& out);

// "../" for a page one directory down, "" at the top: what a link to a file of the archive
// begins with.
std::string_view ToTop(PagePlace place);

// The text that stands for an empty subject or name.
inline constexpr std::string_view kNoSubject = "(no subject)";
inline constexpr std::string_view kNoName = "(no name)";

}  // namespace dravlin::web
