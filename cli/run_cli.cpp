#include "cli/run_cli.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <string>

#include "cli/convert_command.h"
#include "cli/exit_status.h"
#ifdef DRAVLIN_MAIL_EXPORT
#include "cli/export_command.h"
#endif
#include "cli/list_commands.h"
#include "engine/engine.h"

namespace dravlin::cli {
namespace {

std::string VersionText() {
    return "dravlin " DRAVLIN_VERSION " (conversion engine " + std::to_string(engine::kEngineMajorVersion) + "." +
           std::to_string(engine::kEngineMinorVersion) + ")";
}

std::string FailureText(const CLI::App* program, const CLI::Error& error) {
    std::string problem = error.what();
    // A misspelt command or option before any command leaves it unparsed and no command
    // chosen; name it rather than say that a command is missing.
    const std::vector<std::string> unparsed = program->remaining();
    if (program->get_subcommands().empty() && !unparsed.empty() && !unparsed.front().empty()) {
        const bool option = unparsed.front().front() == '-';
        problem = std::string(option ? "unknown option '" : "unknown command '") + unparsed.front() + "'";
    }
    return "dravlin: " + problem + "\nRun 'dravlin --help' for more information.\n";
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        CLI::App program(
            "Dravlin converts the message files of a CIM filing cabinet into text, or into a "
            "comma-separated file for a database.",
            "dravlin");
        // Before the commands are added: each takes the program's failure text over.
        program.failure_message(FailureText);
        program.set_version_flag("--version", VersionText(), "Show the version and exit");
        program.require_subcommand(1);

        ConvertSettings convert;
        CLI::App* convertCommand = AddConvertCommand(program, convert);
#ifdef DRAVLIN_MAIL_EXPORT
        ExportSettings exportSettings;
        CLI::App* exportCommand = AddExportCommand(program, exportSettings);
#endif
        ListSettings folders, messages;
        CLI::App* foldersCommand = AddFoldersCommand(program, folders);
        CLI::App* messagesCommand = AddMessagesCommand(program, messages);

        try {
            program.parse(argc, argv);
        } catch (const CLI::ParseError& error) {
            return program.exit(error, out, err) == 0 ? kExitConverted : kExitUsage;
        }
        if (convertCommand->parsed()) return RunConvertCommand(convert, out, err);
#ifdef DRAVLIN_MAIL_EXPORT
        if (exportCommand->parsed()) return RunExportCommand(exportSettings, out, err);
#endif
        if (foldersCommand->parsed()) return RunFoldersCommand(folders, out, err);
        if (messagesCommand->parsed()) return RunMessagesCommand(messages, out, err);
        return kExitUsage;
    } catch (const std::exception& error) {
        err << "dravlin: " << error.what() << '\n';
        return kExitUsage;
    }
}

}  // namespace dravlin::cli
