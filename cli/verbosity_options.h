// -v and -q, which every converting command takes: how many status lines a run shows.
#pragma once

#include <string>

#include "cli/status_log.h"

namespace CLI {
class App;
}

namespace dravlin::cli {

// -v,--verbose and -q,--quiet into verbosity; the two together are a usage error. done names
// what a run does to a file in the help ("converted", "exported").
void AddVerbosityOptions(CLI::App& command, Verbosity& verbosity, const std::string& done);

}  // namespace dravlin::cli
