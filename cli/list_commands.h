// `dravlin folders CABINET_DIR` and `dravlin messages FOLDER_DIR`: the folder list of a filing
// cabinet and the message list of one folder as tables on the output stream.
#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace dravlin::cli {

struct ListSettings {
    std::string directory;
};

CLI::App* AddFoldersCommand(CLI::App& program, ListSettings& settings);
CLI::App* AddMessagesCommand(CLI::App& program, ListSettings& settings);

// The exit status: 0 for a complete list, 1 when the list fails (the reason on err, no table).
int RunFoldersCommand(const ListSettings& settings, std::ostream& out, std::ostream& err);
int RunMessagesCommand(const ListSettings& settings, std::ostream& out, std::ostream& err);

}  // namespace dravlin::cli
