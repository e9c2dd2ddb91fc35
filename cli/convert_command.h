// `dravlin convert [options] SOURCE...`: converts files into one output file (-o) or into one
// output file per source file (-d).
#pragma once

#include <ostream>

#include "cli/convert_plan.h"

namespace CLI {
class App;
}

namespace dravlin::cli {

// Adds the command and its options to the program; parsing fills the settings.
CLI::App* AddConvertCommand(CLI::App& program, ConvertSettings& settings);

// Runs the command on parsed settings; the exit status.
int RunConvertCommand(const ConvertSettings& settings, std::ostream& out, std::ostream& err);

}  // namespace dravlin::cli
