/*
 * Turns an argument list into one command's run and an exit status. The parser is built anew for
 * each call, every command is registered with a settings object of its own, and parsing fills the
 * settings of the command that was named. Control then goes to that command's run function, whose
 * result is returned unchanged. Help, version and usage errors leave the parser as exceptions and
 * are turned into a status here.
 */
#include "cli/run_cli.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "cli/convert_command.h"
#include "cli/exit_status.h"
#ifdef DRAVLIN_MAIL_EXPORT
#include "cli/export_command.h"
#endif
#include "cli/list_commands.h"
#include "cli/parser_texts.h"
#include "engine/parameters.h"

namespace dravlin::cli {
namespace {

// The first line of the program's help: all that it does.
constexpr const char* kProgramDescription =
#ifdef DRAVLIN_MAIL_EXPORT
    "Dravlin converts the message files of a CIM filing cabinet into text or into a comma-separated file for a "
    "database, exports them as mail (an mbox file, a Maildir or .eml files) or as an HTML archive to read and search "
    "in a browser, and lists the cabinet's folders and messages.";
#else
    "Dravlin converts the message files of a CIM filing cabinet into text or into a comma-separated file for a "
    "database, and lists the cabinet's folders and messages.";
#endif

// DRAVLIN_VERSION_TEXT must be a string literal, since it is joined to its neighbours at compile
// time; the engine's two numbers are added at run time.
std::string VersionText() {
    return "dravlin " DRAVLIN_VERSION_TEXT " (conversion engine " + std::to_string(engine::kVersionMajor) + "." +
           std::to_string(engine::kVersionMinor) + ")";
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        CLI::App program(kProgramDescription, "dravlin");
        // Before the commands are added: each takes the program's help and failure texts over.
        program.formatter(std::make_shared<HelpFormatter>());
        program.failure_message(ParseFailureText);
        program.set_help_flag("-h,--help", "Show this help and exit");
        program.set_version_flag("--version", VersionText(), "Show the version and exit");
        program.require_subcommand(1);

        ConvertSettings convert;
        CLI::App* convertCommand = AddConvertCommand(program, convert);
#ifdef DRAVLIN_MAIL_EXPORT
        ExportSettings exportSettings;
        CLI::App* exportCommand = AddExportCommand(program, exportSettings);
#endif
        // Two objects of one type, so that neither command's options write into the other's
        // settings.
        ListSettings folders, messages;
        CLI::App* foldersCommand = AddFoldersCommand(program, folders);
        CLI::App* messagesCommand = AddMessagesCommand(program, messages);

        // The empty filter makes CLI11 return every registered command; the call without an
        // argument would give only those parsed, and none are yet.
        for (CLI::App* command : program.get_subcommands({})) command->group("Commands");

        // Covers the parsing alone. A choice refused in an option's callback, such as -v with -q,
        // also arrives here, as a ValidationError.
        try {
            program.parse(argc, argv);
        } catch (const CLI::ParseError& error) {
            // Cleared so that a value left by an earlier call is not reported as the reason for a
            // failed write.
            errno = 0;
            // Prints the text that belongs to the exception. CLI11 gives 0 for help and version;
            // its various other codes all become the one usage status.
            if (program.exit(error, out, err) != 0) return kExitUsage;
            // The help or the version, on the standard output: cut short by a full disk or a
            // closed pipe, it is no help, and the exit status says so.
            out.flush();
            if (out) return kExitConverted;
            // Saved before anything is written to err, which could change errno.
            const int problem = errno;
            err << "dravlin: cannot write the "
                << (dynamic_cast<const CLI::CallForVersion*>(&error) ? "version" : "help")
                << (problem != 0 ? std::string(": ") + std::strerror(problem) : std::string()) << '\n';
            return kExitUsage;
        }
        if (convertCommand->parsed()) return RunConvertCommand(convert, out, err);
#ifdef DRAVLIN_MAIL_EXPORT
        if (exportCommand->parsed()) return RunExportCommand(exportSettings, out, err);
#endif
        if (foldersCommand->parsed()) return RunFoldersCommand(folders, out, err);
        if (messagesCommand->parsed()) return RunMessagesCommand(messages, out, err);
        // The parser demands a command, so a run without one has already ended as a parse error.
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise take it and lose
        // the separate status.
        err << "dravlin: not enough memory\n";
        return kExitNoMemory;
    } catch (const std::exception& error) {
        err << "dravlin: " << error.what() << '\n';
        return kExitUsage;
    }
}

}  // namespace dravlin::cli
