// Carries out a conversion plan on engines of the command line's own, with a status line per
// file and the summary on the error stream.
#pragma once

#include <ostream>

#include "cli/convert_plan.h"
#include "cli/exit_status.h"
#include "cli/status_log.h"
#include "cli/status_texts.h"

namespace dravlin::cli {

// Runs every step and returns the exit status. A destination that cannot be written is
// reported and the steps after it still run: each step has its own destination.
//
// Up to `jobs` engines convert steps side by side, each on a thread and with an engine of its
// own; steps that share a destination run one after another on the same engine. The output
// files, the status lines and their order (the plan's) are the same for every number of jobs.
// One engine that converts file by file into output files of their own puts each file's output in
// place while it converts the next; a file's status line waits until its output is in place.
// Ctrl+C or SIGTERM stops the run after the file in progress (each worker's), with the summary of
// what was done and the exit status 128 + the signal's number. style.totalFiles is counted here.
int ExecutePlan(const ConversionPlan& plan, const StatusTextTable& texts, std::ostream& err, unsigned jobs = 1,
                LogStyle style = {});

}  // namespace dravlin::cli
