// The checks of the main dialog before a conversion run, and the source list and destination
// rules they rest on. Plain logic over the values of the dialog's controls: the dialog feeds the
// values in, shows the message that comes back and moves the focus where it says.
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

// A text read as an unsigned decimal number: digits only; nothing when it is none.
std::optional<unsigned> ParseUnsignedDecimal(std::string_view text);

// True when the path names an existing directory.
bool DirectoryExists(const std::string& path);

// The directory part of a source entry: the text before its last separator, the whole entry
// when it has none; the root itself for an entry directly under it ("/x.plx").
std::string SourceEntryDirectory(std::string_view entry);

// The files that a source entry matches (normal and read-only files, never hidden ones or
// directories), in search order; none when its directory does not exist.
std::vector<std::string> SourceEntryFiles(const std::string& entry);

// The destination as the run takes it: the text with one trailing separator removed ("/" stays
// "/"), when it names an existing directory; nothing otherwise.
std::optional<std::string> DestinationForRun(std::string_view text);

// directory joined with name; a directory that ends in a separator (the root "/") gets no
// second one, so the root joins as "/name".
std::string JoinDirectory(std::string_view directory, std::string_view name);

// The destination field's new text after the directory chooser returned path.
std::string DestinationFromChooser(std::string_view path);

// The entries that a selector's result adds to the end of the source list. Cabinet mode: each
// picked name itself. Classic mode: each name joined to the directory in path; when no file
// was picked, path itself (a directory with its pattern).
std::vector<std::string> EntriesFromSelector(bool cabinetMode, std::string_view path,
                                             const std::vector<std::string>& names);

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
