/*
 * Declares the convert command and runs it from the settings that parsing filled. A run first
 * checks the settings, then builds a plan from the sources or the cabinet, makes the output
 * directories and hands the plan to ExecutePlan. That order matters: planning writes nothing, so a
 * refused plan leaves no new directory behind. The option callbacks refer to the settings object,
 * which must therefore live until parsing is over.
 */
#include "cli/convert_command.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/cabinet_plan.h"
#include "cli/exit_status.h"
#include "cli/number_options.h"
#include "cli/plan_execution.h"
#include "cli/shown_text.h"
#include "cli/status_texts.h"
#include "cli/verbosity_options.h"
#include "platform/directories.h"
#include "platform/terminal.h"

namespace dravlin::cli {
namespace {

constexpr const char* kCommand = "convert";

// The directory of -d is made when it does not exist yet, so a run can name a fresh one.
bool MakeOutputDirectory(const std::string& directory, std::ostream& err) {
    // The result is the failure text, and an empty one means success, so the caller can go on when
    // this returns true.
    const std::string failure = platform::MakeDirectories(directory);
    // The path in the line is shown as every name is; the rest of it is plain text.
    if (!failure.empty()) err << "dravlin: " << ShownName(failure) << '\n';
    return failure.empty();
}

}  // namespace

CLI::App* AddConvertCommand(CLI::App& program, ConvertSettings& settings) {
    CLI::App* command = program.add_subcommand(
        kCommand,
        "Convert CIM files, or a whole filing cabinet, into one text file (-o) or into one text file per source (-d)");
    command->add_option("SOURCE", settings.sources,
                        "Files or patterns; '*' and '?' in the last component, letters matched without regard "
                        "to case (quote a pattern to let dravlin expand it)");
    // Stored through a callback into an optional, so that absent and empty stay distinct:
    // CheckConvertSettings answers a missing -o and -d with "give -o FILE or -d DIR", but an empty
    // name with "-o needs a file name".
    command
        ->add_option_function<std::string>(
            "-o,--output", [&settings](const std::string& file) { settings.outputFile = file; },
            "Write every source into this one file")
        ->type_name("FILE");
    command
        ->add_option_function<std::string>(
            "-d,--directory", [&settings](const std::string& directory) { settings.outputDirectory = directory; },
            "Write one file per source file into this directory (made when missing), named like the source")
        ->type_name("DIR");
    // The leading dot is optional: "txt" and ".txt" both turn NOTES.MSG into NOTES.txt.
    // CheckConvertSettings refuses a path separator here, and --ext without -d.
    command
        ->add_option_function<std::string>(
            "--ext", [&settings](const std::string& extension) { settings.extension = extension; },
            "With -d: give the output files this extension instead of the source's")
        ->type_name("EXT");
    command->add_flag("--append", settings.append, "With -o: append to the file instead of replacing it");
    command
        ->add_option_function<std::string>(
            "--cabinet", [&settings](const std::string& directory) { settings.cabinet = directory; },
            "Instead of SOURCEs: every message of every folder of the filing cabinet in DIR (the one that holds "
            "CABINET.DAT, or the CIM directory above it), the In and Out Baskets included; with -d each folder "
            "into a subdirectory named after the folder's directory")
        ->type_name("DIR");
    // The range starts at 1, which leaves 0 to mean that -j was not given. JobCount then takes the
    // number of cores, or 1 if that is unknown, and IneffectiveSettings stays silent about -j with
    // -o.
    AddWholeNumberOption(*command, "-j,--jobs", settings.jobs, 1, static_cast<int>(kMaxJobs),
                         "With -d: convert N files at a time, each on an engine of its own (default: one per core, "
                         "at most as many as there are files); -o is always one run");
    AddVerbosityOptions(*command, settings.verbosity, "converted");
    AddConversionOptions(*command, settings.options);
    command->footer(
        "A pattern that matches no file, and every file that cannot be converted, gets a status line on the "
        "error stream, after which a summary follows; the lines come in the order of the sources whatever -j is. "
        "On a terminal the run shows one progress line instead of the line of each file converted.\n"
        "-o - writes the conversion to the standard output.\n"
        "Ctrl+C stops the run after the file in progress; what is converted stays, complete.\n"
        "With --cabinet, a folder of the list whose directory does not exist is named on the error stream and "
        "skipped; it holds no message, so it changes no exit status.\n"
        "Exit status: 0 every file converted, 1 some file failed or the cabinet cannot be listed, 2 a usage error or a "
        "destination that cannot be written (an existing CIM file is never overwritten), 3 not enough memory, " +
        std::string(kInterruptedStatusesText) + ".");
    return command;
}

int RunConvertCommand(const ConvertSettings& settings, std::ostream& /*out*/, std::ostream& err) {
    // Everything below relies on this check: exactly one of -o and -d is set, and either sources
    // or a cabinet, not both.
    if (const std::string problem = CheckConvertSettings(settings); !problem.empty()) {
        return ReportUsageError(err, kCommand, problem);
    }
    for (const std::string& warning : IneffectiveSettings(settings)) {
        err << "dravlin " << kCommand << ": " << warning << '\n';
    }
    StatusTextTable texts;
    // A failed load is reported but does not end the run.
    if (!LoadStatusTexts(texts)) err << "dravlin: Error in resource file...\n";

    const unsigned jobs = JobCount(settings.jobs);
    // Only the program's own error stream can be a terminal.
    const bool ownStream = &err == &std::cerr;
    // Descriptor 2 says nothing about another stream that a caller passes as err, so the terminal
    // test and the descriptor apply to std::cerr alone.
    LogStyle style{settings.verbosity, ownStream && platform::IsTerminal(2)};
    if (ownStream) style.descriptor = 2;

    if (settings.cabinet) {
        const CabinetPlan cabinet = PlanCabinetConversion(settings);
        // A cabinet that cannot be listed exits as a file error, while an error in the plan
        // itself, tested next, is a usage error.
        if (!cabinet.failure.empty()) {
            err << "dravlin " << kCommand << ": " << cabinet.failure << '\n';
            return kExitFileErrors;
        }
        if (!cabinet.plan.error.empty()) return ReportUsageError(err, kCommand, cabinet.plan.error);
        if (settings.outputDirectory && !MakeOutputDirectory(*settings.outputDirectory, err)) return kExitUsage;
        // The directory of -d comes first, then one for each folder. The first failure ends the
        // run before any conversion, and directories already made stay.
        for (const std::string& directory : cabinet.outputDirectories) {
            if (!MakeOutputDirectory(directory, err)) return kExitUsage;
        }
        // Named only once the run is certain to start; these lines do not affect the exit status.
        for (const std::string& line : cabinet.skippedFolders) err << line << '\n';
        return ExecutePlan(cabinet.plan, texts, err, jobs, style);
    }

    const ConversionPlan plan = PlanConversion(settings);
    // With "-d out a/X.MSG b/X.MSG" both sources would go to out/X.MSG, so the plan carries an
    // error and the run stops here, before out is made.
    if (!plan.error.empty()) return ReportUsageError(err, kCommand, plan.error);
    if (settings.outputDirectory && !MakeOutputDirectory(*settings.outputDirectory, err)) return kExitUsage;
    return ExecutePlan(plan, texts, err, jobs, style);
}

}  // namespace dravlin::cli
