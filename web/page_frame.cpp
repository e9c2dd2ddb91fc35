#include "web/page_frame.h"

#include "web/escaping.h"

namespace dravlin::web {
namespace {

// Nothing but the archive's own style sheet (and on the search page its own scripts) may load;
// no plugin, frame, form target or base URL. The pages link out only where a message's text
// names an http, https, ftp or mailto URL.
constexpr std::string_view kPolicy = "default-src 'none'; style-src 'self'; base-uri 'none'; form-action 'none'";
constexpr std::string_view kScriptPolicy = "; script-src 'self'";

}  // namespace

std::string_view ToTop(PagePlace place) {
    return place == PagePlace::kTop ? "" : "../";
}

void AppendPageStart(std::string& out, const PageStart& page) {
    const std::string_view top = ToTop(page.place);
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta http-equiv=\"Content-Security-Policy\" content=\"";
    out += kPolicy;
    if (page.scripts) out += kScriptPolicy;
    out += "\">\n<meta name=\"referrer\" content=\"no-referrer\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<meta name=\"generator\" content=\"dravlin export --html\">\n<title>";
    AppendHtmlText(out, page.title.empty() ? kNoSubject : page.title);
    out += "</title>\n<link rel=\"stylesheet\" href=\"";
    out += top;
    out += "style.css\">\n</head>\n<body>\n<nav class=\"trail\"><a href=\"";
    out += top;
    out += "index.html\">Cabinet</a>";
    for (const auto& [href, text] : page.trail) {
        out += " › <a href=\"";
        out += top;
        AppendAttribute(out, href);
        out += "\">";
        AppendHtmlText(out, text);
        out += "</a>";
    }
    out += " · <a href=\"";
    out += top;
    out += "search.html\">Search</a></nav>\n<main>\n";
}

void AppendPageEnd(std::string& out) {
    out += "</main>\n</body>\n</html>\n";
}

}  // namespace dravlin::web
