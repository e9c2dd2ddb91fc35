#include "cli/list_commands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "cli/cabinet_directory.h"
#include "cli/cabinet_listing.h"
#include "cli/exit_status.h"
#include "cli/read_problems.h"
#include "cli/shown_text.h"
#include "dravlinw.h"
#include "engine/file_types.h"
#include "platform/file_search.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace dravlin::cli {
namespace {

struct Cell {
    std::string text;  // UTF-8
    size_t width = 0;  // in characters
};

// A text read from a CIM file (ShownCimText) or a path as the host gave it (ShownName): control
// characters would break the table or drive the terminal, so each shows escaped.
Cell ShownCell(std::string shown) {
    const size_t width = ShownWidth(shown);
    return {std::move(shown), width};
}

Cell CimTextCell(std::string_view text) {
    return ShownCell(ShownCimText(text));
}
Cell PathCell(std::string_view path) {
    return ShownCell(ShownName(path));
}

// The files of a folder that cannot be opened: whether they are messages cannot be told, so the
// list would be shorter than the folder without a word.
std::vector<std::string> UnreadableFiles(const std::string& folder) {
    std::vector<std::string> problems;
    for (const std::string& path : platform::FindFiles(platform::JoinPath(folder, "*.*"))) {
        if (const std::string problem = WhyUnreadable(path); !problem.empty()) {
            problems.push_back("cannot read " + ShownName(path) + ": " + problem);
        }
    }
    return problems;
}

// Columns two blanks apart, each as wide as its widest cell; no blanks at the end of a line.
void WriteTable(std::ostream& out, const std::vector<std::vector<Cell>>& rows) {
    std::vector<size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].width);
    }
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) line.append(2, ' ');
            line.append(row[i].text);
            if (i + 1 < row.size()) line.append(widths[i] - row[i].width, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << '\n';
    }
}

Cell Heading(const char* text) {
    return {text, std::string_view(text).size()};
}

int ReportListFailure(std::ostream& err, const char* command, const std::string& message) {
    err << "dravlin " << command << ": " << message << '\n';
    return kExitFileErrors;
}

// Writes the table and makes sure it reached the system: a list cut short by a full disk or a
// closed pipe is no complete list.
int WriteList(std::ostream& out, std::ostream& err, const char* command, const std::vector<std::vector<Cell>>& rows) {
    errno = 0;
    WriteTable(out, rows);
    out.flush();
    if (out) return kExitConverted;
    const int error = errno;
    err << "dravlin " << command << ": cannot write the list"
        << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
    return kExitUsage;
}

}  // namespace

CLI::App* AddFoldersCommand(CLI::App& program, ListSettings& settings) {
    CLI::App* command = program.add_subcommand(
        "folders", "List the folders of a filing cabinet: the In and Out Baskets, then the folders of CABINET.DAT");
    command
        ->add_option("CABINET_DIR", settings.directory,
                     "The cabinet directory, the one that holds CABINET.DAT, or the CIM directory above it")
        ->required();
    command->footer(
        "Exit status: 0 the list is complete, 1 it cannot be made, 2 it cannot be written (the reason on the error "
        "stream).");
    return command;
}

CLI::App* AddMessagesCommand(CLI::App& program, ListSettings& settings) {
    CLI::App* command = program.add_subcommand(
        "messages", "List the messages of a cabinet folder: file, type, subject, owner and date of each");
    command->add_option("FOLDER_DIR", settings.directory, "The folder's directory, as 'dravlin folders' shows it")
        ->required();
    command->footer(
        "Files that are no messages of the five CIM types are left out.\n"
        "Exit status: 0 the list is complete, 1 it cannot be made, 2 it cannot be written (the reason on the error "
        "stream).");
    return command;
}

int RunFoldersCommand(const ListSettings& settings, std::ostream& out, std::ostream& err) {
    const std::string cabinet = FindCabinetDirectory(settings.directory);
    const FolderListing listing = ListCabinetFolders(cabinet);
    if (listing.result != LIST_OK) {
        return ReportListFailure(err, "folders", FolderListFailure(cabinet, listing.result));
    }
    std::vector<std::vector<Cell>> rows{{Heading("Name"), Heading("Directory")}};
    for (const CabinetFolder& folder : listing.folders) {
        rows.push_back({CimTextCell(folder.name), PathCell(folder.path)});
    }
    if (const int written = WriteList(out, err, "folders", rows); written != kExitConverted) return written;
    if (listing.damaged) {
        return ReportListFailure(err, "folders",
                                 ShownName(listing.keyFile) +
                                     " is damaged: it ends inside a record; the folders before "
                                     "it are listed");
    }
    return kExitConverted;
}

int RunMessagesCommand(const ListSettings& settings, std::ostream& out, std::ostream& err) {
    // The list itself finds nothing in a directory that does not exist; say why instead.
    if (!platform::IsDirectory(settings.directory)) {
        return ReportListFailure(err, "messages", ShownName(settings.directory) + " is no directory");
    }
    if (const int error = platform::DirectoryReadError(settings.directory); error != 0) {
        return ReportListFailure(err, "messages",
                                 "cannot read " + ShownName(settings.directory) + ": " + std::strerror(error));
    }
    const MessageListing listing = ListFolderMessages(settings.directory);
    if (listing.result != LIST_OK) {
        return ReportListFailure(err, "messages", MessageListFailure(settings.directory, listing));
    }
    std::vector<std::vector<Cell>> rows{
        {Heading("File"), Heading("Type"), Heading("Subject"), Heading("Owner"), Heading("Date")}};
    for (const CabinetMessage& message : listing.messages) {
        // The short label of the type; the list's own text for a type that the table does not know.
        const engine::FileTypeInfo* type = engine::FindFileType(message.fileType);
        rows.push_back({PathCell(platform::NamePart(message.path)),
                        CimTextCell(type != nullptr ? type->shortLabel : message.typeText),
                        CimTextCell(message.subject), CimTextCell(message.owner), CimTextCell(message.date)});
    }
    if (const int written = WriteList(out, err, "messages", rows); written != kExitConverted) return written;
    const std::vector<std::string> unreadable = UnreadableFiles(settings.directory);
    for (const std::string& problem : unreadable) ReportListFailure(err, "messages", problem);
    return unreadable.empty() ? kExitConverted : kExitFileErrors;
}

}  // namespace dravlin::cli
