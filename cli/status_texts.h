// The status texts of a conversion run, as the status dialog of the front end shows them.
#pragma once

#include "resources/status_texts.h"

namespace dravlin::cli {

using resources::FindStatusText;
using resources::LoadStatusTexts;
using resources::StatusTextEntry;
using resources::StatusTextTable;
using resources::StringLoader;

}  // namespace dravlin::cli
