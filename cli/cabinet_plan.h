// The plan of `dravlin convert --cabinet DIR`: every message of every folder of a filing
// cabinet, the In and Out Baskets included, in the order of the folder list and, within a
// folder, of the directory search.
#pragma once

#include <string>
#include <vector>

#include "cli/convert_plan.h"

namespace dravlin::cli {

struct CabinetPlan {
    ConversionPlan plan;
    // Why the cabinet's folders cannot be listed; nothing is planned then.
    std::string failure;
    // A line for each listed folder whose directory does not exist: it is left out.
    std::vector<std::string> skippedFolders;
    // With -d: one output directory per folder on disk, named after the folder's directory.
    std::vector<std::string> outputDirectories;
};

// The plan of sound settings with a cabinet. -o: one call over every folder's files; -d: one
// call per file into the folder's output directory. Either way only messages are converted and
// reported.
CabinetPlan PlanCabinetConversion(const ConvertSettings& settings);

}  // namespace dravlin::cli
