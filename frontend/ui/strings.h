// The string table for the dialogs: every text that the user sees is loaded by its number, as
// UTF-8.
//
//   ui::LoadString(1004)                      "WinDravlin 1.0 - Attention !"
//   ui::FormatString(1020, major, minor)      the string's printf format filled in
//   ui::HasString(10000 + id)                 whether the table holds that number
#pragma once

#include <cstdio>
#include <string>

#include "resources/string_table.h"

namespace dravlin::frontend::ui {

// The text of string `id`; empty when the table holds no such string, so a missing string shows
// nothing rather than a stale or made-up text.
std::string LoadString(int id);
bool HasString(int id);

// A printf format filled in.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) return {};
    std::string text(size_t(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(size_t(length));
    return text;
}

// String `id` used as a printf format: "%d.%d" with the two numbers, and the like.
template <typename... Args>
std::string FormatString(int id, Args... args) {
    // Without arguments the string is no format: it shows as it stands.
    if constexpr (sizeof...(Args) == 0) {
        return LoadString(id);
    } else {
        const char* format = resources::LoadResourceString(id);
        return format ? Format(format, args...) : std::string();
    }
}

}  // namespace dravlin::frontend::ui
