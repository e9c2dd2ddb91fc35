// Exit statuses of the command line, and the form of its usage errors.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace dravlin::cli {

inline constexpr int kExitConverted = 0;   // every file converted
inline constexpr int kExitFileErrors = 1;  // at least one file failed
inline constexpr int kExitUsage = 2;       // a usage error, or a destination that cannot be written
// The host had no memory for the run (the engines' work buffers, or what a run needed on the way):
// nothing is wrong with the command or its files, and the same command may succeed later.
inline constexpr int kExitNoMemory = 3;
// A run stopped by a signal exits with 128 + the signal's number, as a shell reports a program
// that the signal ended; the helps name each one.
#ifdef _WIN32
inline constexpr const char* kInterruptedStatusesText = "130 interrupted by Ctrl+C or Ctrl+Break, 143 by SIGTERM";
#else
inline constexpr const char* kInterruptedStatusesText =
    "130 interrupted by Ctrl+C (SIGINT), 143 by SIGTERM, 129 by SIGHUP";
#endif

// "dravlin <command>: <message>" and where to find help ("dravlin: ..." and the program's help
// without a command).
inline std::string UsageErrorText(std::string_view command, std::string_view message) {
    const std::string program = command.empty() ? std::string("dravlin") : "dravlin " + std::string(command);
    return program + ": " + std::string(message) + "\nRun '" + program + " --help' for more information.\n";
}

// Writes the usage error; the usage exit status.
inline int ReportUsageError(std::ostream& err, std::string_view command, std::string_view message) {
    err << UsageErrorText(command, message);
    return kExitUsage;
}

}  // namespace dravlin::cli
