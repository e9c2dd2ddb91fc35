// The checks of the main dialog before a conversion run. Plain logic over the values of the
// dialog's controls: the dialog feeds the values in, shows the message that comes back and moves
// the focus where it says.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/shell/app_settings.h"
#include "frontend/shell/main_dialog_rules.h"

namespace dravlin::frontend {

// The counters of one run; they belong to the main dialog. Wider than 16 bits, so a run over
// more than 32767 files never shows negative numbers.
struct RunCounters {
    int totalFiles = 0;
    int processedFiles = 0;
    int errorFiles = 0;
};

enum class Answer { kYes, kNo, kCancel };
// Asks one of the questions (1010, 1012) in a message box and returns the button pressed.
using AskQuestion = std::function<Answer(int message)>;

// What the status dialog is handed when every check has passed.
struct RunRequest {
    std::string destinationDirectory;  // without a trailing separator, except "/"
    bool toSingleFile = false;
    std::string destinationFileName;
    bool otherExtension = false;
    std::string newExtension;
};

struct SourceListCheck {
    bool cancelled = false;
    // Indices (into the list as it was) of the entries removed, highest first, so that deleting
    // them one after the other from a list control removes exactly these.
    std::vector<size_t> removed;
};

// Counts the files of every entry into counters (reset first); entries whose directory does
// not exist make the question 1010 come once: Yes removes them from sources, No keeps them,
// Cancel ends the check at once with nothing removed.
SourceListCheck CheckSourceList(std::vector<std::string>& sources, RunCounters& counters, const AskQuestion& ask);

struct RunCheckResult {
    enum class Outcome { kRun, kRefused, kCancelled } outcome = Outcome::kRefused;
    int message = 0;              // the stop message to show when refused (0: a question has said it all)
    int focus = 0;                // the control that gets the focus (0: it stays where it is)
    std::vector<size_t> removed;  // entries that CheckSourceList removed, highest index first
    RunRequest request;           // for kRun
};

// Every check before a run, in order, stopping at the first that fails, over the main dialog's
// values as read once when the run button was pressed; CheckSourceList may remove entries from
// its source list.
RunCheckResult CheckRun(AppSettings& values, RunCounters& counters, const AskQuestion& ask);

}  // namespace dravlin::frontend
