// Exit statuses of the command line, and the form of its usage errors.
#pragma once

#include <ostream>
#include <string_view>

namespace dravlin::cli {

inline constexpr int kExitConverted = 0;   // every file converted
inline constexpr int kExitFileErrors = 1;  // at least one file failed
inline constexpr int kExitUsage = 2;       // a usage error, or a destination that cannot be written

// "dravlin <command>: <message>" and where to find help; the usage exit status.
inline int ReportUsageError(std::ostream& err, std::string_view command, std::string_view message) {
    err << "dravlin " << command << ": " << message << "\nRun 'dravlin " << command
        << " --help' for more information.\n";
    return kExitUsage;
}

}  // namespace dravlin::cli
