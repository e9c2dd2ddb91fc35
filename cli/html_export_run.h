// Carries out an export plan into an HTML archive: source files read on several threads, their
// messages handed to the archive in plan order with a status line per file, then every page
// written and the archive put in place whole, and the summary on the error stream.
#pragma once

#include <ostream>

#include "cli/export_plan.h"
#include "cli/export_run.h"
#include "cli/status_texts.h"

namespace dravlin::cli {

// The exit status, as the other exports give it: 0 every file exported, 1 some file failed, 2
// the archive cannot be written, 128 + the signal that interrupted the run. The archive at the
// destination is replaced only by a whole archive of a run that was neither interrupted nor
// stopped by a write error; else it stays as it was. The pages are the same bytes for every
// number of jobs.
// The archive goes to destination, its folders are the plan's mailboxes (there may be none).
int ExecuteHtmlExport(const std::string& destination, const ExportPlan& plan, const ExportOptions& options,
                      const StatusTextTable& texts, std::ostream& err);

}  // namespace dravlin::cli
