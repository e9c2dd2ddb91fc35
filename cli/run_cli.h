// The command line as a function, so that tests drive it in-process.
#pragma once

#include <ostream>

namespace dravlin::cli {

// Parses the arguments (argv[0] is the program's name), runs the command and returns the exit
// status. Help and version go to out; status lines, summaries and errors to err.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace dravlin::cli
