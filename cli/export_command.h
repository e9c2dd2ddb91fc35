// `dravlin export (--mbox FILE | --maildir DIR | --eml DIR) (SOURCE... | --cabinet DIR)`: the
// messages of CIM files, or of a whole filing cabinet, as mail for today's mail clients.
#pragma once

#include <ostream>

#include "cli/export_plan.h"

namespace CLI {
class App;
}

namespace dravlin::cli {

// Adds the command and its options to the program; parsing fills the settings.
CLI::App* AddExportCommand(CLI::App& program, ExportSettings& settings);

// Runs the command on parsed settings; the exit status.
int RunExportCommand(const ExportSettings& settings, std::ostream& out, std::ostream& err);

}  // namespace dravlin::cli
