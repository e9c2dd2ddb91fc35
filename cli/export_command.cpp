/*
 * Declares the options of the export subcommand and turns the parsed settings into a run. Parsing
 * writes straight into one ExportSettings, which RunExportCommand then checks, translates into
 * ExportOptions and hands to PlanExport. The plan and options go to one of two executors, one for
 * an HTML archive and one for mail. The steps run from cheap to lasting: usage errors and a
 * cabinet that cannot be listed end the command before it makes a directory or opens a mailbox.
 */
#include "cli/export_command.h"

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "cli/convert_plan.h"
#include "cli/exit_status.h"
#include "cli/export_run.h"
#include "cli/html_export_run.h"
#include "cli/number_options.h"
#include "cli/shown_text.h"
#include "cli/status_texts.h"
#include "cli/verbosity_options.h"
#include "platform/directories.h"
#include "platform/file_search.h"
#include "platform/file_system.h"
#include "platform/terminal.h"

namespace dravlin::cli {
namespace {

// Serves both as the subcommand's name and as the prefix of its errors, so the two cannot drift
// apart.
constexpr const char* kCommand = "export";

// Binds a text option to an optional that stays unset unless the option is given, so that an empty
// value can still be told from a missing option. The target is captured by reference and must stay
// in place until parsing is over.
void AddPathOption(CLI::App& command, const char* name, std::optional<std::string>& target, const char* type,
                   const char* description) {
    command
        .add_option_function<std::string>(
            name, [&target](const std::string& value) { target = value; }, description)
        ->type_name(type);
}

}  // namespace

// The settings are bound by reference and must outlive the parsing. The returned subcommand
// belongs to the program. No option is marked as required or as excluding another here;
// CheckExportSettings judges the combinations afterwards.
CLI::App* AddExportCommand(CLI::App& program, ExportSettings& settings) {
    CLI::App* command = program.add_subcommand(
        kCommand,
        "Export CIM files, or a whole filing cabinet, as mail (an mbox file, a Maildir or .eml files) or as an HTML "
        "archive");
    command->add_option("SOURCE", settings.sources,
                        "Files or patterns; '*' and '?' in the last component, letters matched without regard "
                        "to case (quote a pattern to let dravlin expand it)");
    AddPathOption(*command, "--mbox", settings.mbox, "FILE",
                  "Write an mbox file (mboxrd); with --cabinet a directory with one mbox file per folder");
    AddPathOption(*command, "--maildir", settings.maildir, "DIR",
                  "Write a Maildir (made when missing); with --cabinet one Maildir++ folder per folder");
    command->add_flag("--utf8-folders", settings.utf8Folders,
                      "With --maildir: name the Maildir++ folders in UTF-8, for an IMAP server set up for UTF-8 "
                      "names (default: modified UTF-7, as Dovecot and Courier read them)");
    AddPathOption(*command, "--eml", settings.eml, "DIR",
                  "Write one .eml file per message into DIR (made when missing); with --cabinet one "
                  "directory per folder");
    AddPathOption(*command, "--html", settings.html, "DIR",
                  "Write a browsable, searchable HTML archive into DIR (index.html; made when missing, an earlier "
                  "archive there is replaced whole at the end)");
    AddPathOption(*command, "--cabinet", settings.cabinet, "DIR",
                  "Instead of SOURCEs: every message of every folder of the filing cabinet in DIR (the one that "
                  "holds CABINET.DAT, or the CIM directory above it), the In and Out Baskets included");
    AddPathOption(*command, "--attachments", settings.attachments, "DIR",
                  "Attach the files sent with e-mails (an HTML archive copies them), found in DIR by their name "
                  "(in any case); files not found are named in a note in the text");
    AddPathOption(*command, "--timezone", settings.timezone, "ZONE",
                  "Read the cabinet's times as local times of this zone (e.g. Europe/Berlin; default: this "
                  "system's zone)");
    // The range starts at 1, which leaves the default 0 to mean that no number was given; JobCount
    // gets that 0 later.
    AddWholeNumberOption(*command, "-j,--jobs", settings.jobs, 1, static_cast<int>(kMaxJobs),
                         "Read N files at a time (default: one per core, at most as many as there are files)");
    AddVerbosityOptions(*command, settings.verbosity, "exported");
    command->footer(
        "Every file gets a status line on the error stream, in the order of the sources whatever -j is, then a "
        "summary; on a terminal the run shows one progress line instead of the line of each file exported. A file "
        "that cannot be read is reported and skipped, never half written.\n"
        "Ctrl+C stops the run after the files in progress; what is exported stays, complete (an HTML archive is "
        "put in place only when the whole run is done: interrupted, the one there stays as it was).\n"
        "The mail export and the HTML archive are parts of the builds that have GMime (not the Windows build).\n"
        "Exit status: 0 every file exported, 1 some file failed or the cabinet cannot be listed, 2 a usage error "
        "or a mailbox or archive that cannot be written, 3 not enough memory, " +
        std::string(kInterruptedStatusesText) + ".");
    return command;
}

int RunExportCommand(const ExportSettings& settings, std::ostream& /*out*/, std::ostream& err) {
    // Has to come first: MailboxPathOf and the mbox branch below dereference optionals that are
    // set only because exactly one destination was given.
    if (const std::string problem = CheckExportSettings(settings); !problem.empty()) {
        return ReportUsageError(err, kCommand, problem);
    }
    // Attachments that are never found would only become notes in every message.
    if (settings.attachments) {
        if (!platform::IsDirectory(*settings.attachments)) {
            // Only chooses the wording: a regular file given here "is no directory", a mistyped
            // path "does not exist".
            const bool exists = platform::PathExists(*settings.attachments);
            return ReportUsageError(err, kCommand,
                                    "the directory of --attachments, " + ShownName(*settings.attachments) +
                                        (exists ? ", is no directory" : ", does not exist"));
        }
    }
    ExportOptions options;
    // With --html this yields kMbox, the fallback of FormatOf, so the format alone does not tell
    // an archive from an mbox export.
    options.format = FormatOf(settings);
    options.reading.attachmentDirectory = settings.attachments;
    options.jobs = JobCount(settings.jobs);
    // Only the program's own error stream can be a terminal.
    options.style = LogStyle{settings.verbosity, &err == &std::cerr && platform::IsTerminal(STDERR_FILENO)};
    // Set even when the error stream is redirected to a file; with another stream, such as a
    // string stream, the descriptor keeps its default.
    if (&err == &std::cerr) options.style.descriptor = STDERR_FILENO;
    if (settings.timezone) {
        std::optional<mail::TimeZone> zone = mail::TimeZone::Named(*settings.timezone);
        // An unknown name ends the command rather than falling back to the default zone, which
        // would shift the times unnoticed.
        if (!zone) return ReportUsageError(err, kCommand, "unknown time zone '" + *settings.timezone + "'");
        options.zone = *zone;
    }
    StatusTextTable texts;
    // Missing status texts are reported, but the export goes on.
    if (!LoadStatusTexts(texts)) err << "dravlin: Error in resource file...\n";

    const ExportPlan plan = PlanExport(settings);
    if (!plan.failure.empty()) {
        err << "dravlin " << kCommand << ": " << plan.failure << '\n';
        // Status 1 and not 2: the command was well formed, but its cabinet could not be listed.
        return kExitFileErrors;
    }
    // Written before the run's own status lines. In a mail export these folders do not change the
    // exit status.
    for (const std::string& line : plan.skippedFolders) err << line << '\n';
    // Must precede the mbox test: with --cabinet and --html the format is kMbox too, and
    // settings.mbox would be dereferenced while unset.
    if (settings.html) return ExecuteHtmlExport(*settings.html, plan, options, texts, err);
    if (settings.cabinet && options.format == mail::MailboxFormat::kMbox) {
        // The mbox files of the folders go into this directory.
        const std::string failure = platform::MakeDirectories(*settings.mbox);
        if (!failure.empty()) {
            err << "dravlin: " << ShownName(failure) << '\n';
            return kExitUsage;
        }
    }
    return ExecuteExport(plan, options, texts, err);
}

}  // namespace dravlin::cli
