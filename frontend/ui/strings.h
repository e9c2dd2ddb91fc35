// The string table for the Qt side: every text that the user sees is loaded by its number.
//
//   ui::LoadString(1004)                      "WinDravlin 1.0 - Attention !"
//   ui::FormatString(1020, major, minor)      the string's printf format filled in
//   ui::HasString(10000 + id)                 whether the table holds that number
#pragma once

#include <QString>

#include "resources/string_table.h"

namespace dravlin::frontend::ui {

// The text of string `id`; empty when the table holds no such string, so a missing string shows
// nothing rather than a stale or made-up text.
QString LoadString(int id);
bool HasString(int id);

// String `id` used as a printf format: "%d.%d" with the two numbers, and the like.
template <typename... Args>
QString FormatString(int id, Args... args) {
    // Without arguments the string is no format: it shows as it stands.
    if constexpr (sizeof...(Args) == 0) {
        return LoadString(id);
    } else {
        const char* format = resources::LoadResourceString(id);
        return format ? QString::asprintf(format, args...) : QString();
    }
}

}  // namespace dravlin::frontend::ui
