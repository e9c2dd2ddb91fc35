/*
 * Builds relative paths for the export's pages and attachment files. The numbers are written as
 * they come and count from 1, so callers holding indexes from 0 add one first. Folder paths take
 * their order word from the same switch that gives the pages their labels, and attachment paths
 * end in an extension looked up by content type.
 */
#include "web/site_names.h"

namespace dravlin::web {
namespace {

struct TypeExtension {
    std::string_view contentType;
    std::string_view extension;
};

// The types a cabinet's files come as, and those a browser opens as a page or runs, which are
// stored as text.
constexpr TypeExtension kExtensions[] = {
    {"image/gif", ".gif"},
    {"image/jpeg", ".jpg"},
    {"image/png", ".png"},
    {"text/plain", ".txt"},
    {"application/octet-stream", ".bin"},
    {"text/html", ".html.txt"},
    {"application/xhtml+xml", ".xhtml.txt"},
    {"image/svg+xml", ".svg.txt"},
    {"text/xml", ".xml.txt"},
    {"application/xml", ".xml.txt"},
    {"text/xsl", ".xsl.txt"},
    {"text/javascript", ".js.txt"},
    {"application/javascript", ".js.txt"},
    {"application/pdf", ".pdf"},
};

// Compares whole types after making ASCII capitals small, so the table's types must stay in small
// letters: "IMAGE/PNG" gives ".png". A type with parameters, such as "text/plain; charset=utf-8",
// differs in length and gets ".bin".
std::string_view ExtensionOf(std::string_view contentType) {
    for (const TypeExtension& known : kExtensions) {
        if (known.contentType.size() != contentType.size()) continue;
        bool same = true;
        for (size_t i = 0; i < contentType.size() && same; ++i) {
            const char c = contentType[i];
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) == known.contentType[i];
        }
        if (same) return known.extension;
    }
    return ".bin";
}

}  // namespace

std::string MessagePath(uint32_t message) {
    return "m/" + std::to_string(message) + ".html";
}

std::string FolderPath(uint32_t folder, ListOrder order) {
    return "f/" + std::to_string(folder) + "-" + OrderWord(order) + ".html";
}

std::string ThreadPath(uint32_t thread) {
    return "t/" + std::to_string(thread) + ".html";
}

std::string AttachmentPath(uint32_t message, uint32_t attachment, std::string_view contentType) {
    return "a/" + std::to_string(message) + "/" + std::to_string(attachment) + std::string(ExtensionOf(contentType));
}

const char* OrderWord(ListOrder order) {
    switch (order) {
        case ListOrder::kDate: return "date";
        case ListOrder::kAuthor: return "author";
        case ListOrder::kSubject: return "subject";
    }
    // Reached only by a value that is none of the enumerators.
    return "date";
}

}  // namespace dravlin::web
