// The short labels of the message file types ("E-Mail", "Forum msg", ...), taken from the file
// type table of the string table ("shown text|pattern|label|FileType").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/status_texts.h"

namespace dravlin::cli {

struct TypeLabel {
    uint16_t fileType = 0;
    std::string label;
};

// The labels of the strings that have all four fields, in table order.
std::vector<TypeLabel> LoadTypeLabels(StringLoader load = resources::LoadResourceString);

// The label of the type, or the fall-back when the table has none.
std::string FindTypeLabel(const std::vector<TypeLabel>& labels, uint16_t fileType, const std::string& fallBack);

}  // namespace dravlin::cli
