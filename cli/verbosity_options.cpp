#include "cli/verbosity_options.h"

#include <CLI/CLI.hpp>

namespace dravlin::cli {

void AddVerbosityOptions(CLI::App& command, Verbosity& verbosity, const std::string& done) {
    // Each takes its choice as it is parsed, so the second of two contradicting ones finds the first.
    const auto choose = [&verbosity](Verbosity chosen) {
        if (verbosity != Verbosity::kNormal && verbosity != chosen) {
            throw CLI::ValidationError("give either -v or -q, not both");
        }
        verbosity = chosen;
    };
    command
        .add_flag_callback(
            "-v,--verbose", [choose] { choose(Verbosity::kVerbose); },
            "On a terminal, also show the line of every file " + done + ", not only the errors and the progress")
        ->trigger_on_parse();
    command
        .add_flag_callback(
            "-q,--quiet", [choose] { choose(Verbosity::kQuiet); }, "Show only the errors and the summary")
        ->trigger_on_parse();
}

}  // namespace dravlin::cli
