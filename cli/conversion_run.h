// Carries out a conversion plan on an engine of the command line's own, with a status line per
// file and the summary on the error stream.
#pragma once

#include <ostream>

#include "cli/convert_plan.h"
#include "cli/exit_status.h"
#include "cli/status_texts.h"

namespace dravlin::cli {

// Runs every step in order and returns the exit status. A destination that cannot be written
// is reported and the steps after it still run: each step has its own destination.
int ExecutePlan(const ConversionPlan& plan, const StatusTextTable& texts, std::ostream& err);

}  // namespace dravlin::cli
