// The names of the archive's files. Every name is made from numbers and fixed words, never from
// a text of the cabinet, so it is safe on every file system and in every URL. Pages other than
// index.html and search.html lie one directory down, so each links to the top as "../".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dravlin::web {

enum class ListOrder { kDate, kAuthor, kSubject };
inline constexpr ListOrder kListOrders[] = {ListOrder::kDate, ListOrder::kAuthor, ListOrder::kSubject};

// Numbers count from 1, in the order of the export's plan.
std::string MessagePath(uint32_t message);                 // "m/12.html"
std::string FolderPath(uint32_t folder, ListOrder order);  // "f/3-date.html", "f/3-author.html", "f/3-subject.html"
std::string ThreadPath(uint32_t thread);                   // "t/5.html"
// "a/12/1.gif": the extension follows the content type; a type that a browser would open as a
// page or run (HTML, SVG, XML, scripts) gets ".txt" after its own, so that it is only ever shown
// as text, and an unknown type is ".bin".
std::string AttachmentPath(uint32_t message, uint32_t attachment, std::string_view contentType);

// The words of the orders, as the lists' names and headings have them.
const char* OrderWord(ListOrder order);

}  // namespace dravlin::web
