// The archive's fixed files: its one style sheet and the search page's script.
#pragma once

#include <string_view>

namespace dravlin::web {

extern const std::string_view kStyleSheet;    // style.css
extern const std::string_view kSearchScript;  // search.js

}  // namespace dravlin::web
