// The conversion run of the status dialog as plain logic: the option flags and numbers taken
// from the main dialog, which engine calls go to which destinations, the status texts and
// lines, the counters, the user's stop and the run's end. The dialog implements RunHost: it makes
// the engine calls through the engine's C interface, shows the lines and counters, and lets
// waiting events run between files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/shell/app_settings.h"
#include "frontend/shell/run_checks.h"
#include "resources/resource_ids.h"
#include "resources/status_texts.h"
#include "resources/string_table.h"

namespace dravlin::frontend {

// The engine's option flags of the main dialog's option controls; OPT_APPEND only into a single file.
uint16_t OptionFlagsOf(const AppSettings& settings, bool toSingleFile);
// The numbers of the margin and line length edits: 0 and 80 where the text is no number.
int16_t MarginFor(std::string_view text);
int16_t LineLengthFor(std::string_view text);

// True when the entry's directory exists and the entry matches at least one file.
bool SourceEntryUsable(const std::string& entry);

using resources::FindStatusEntry;
using resources::FindStatusText;
using resources::LoadStatusTexts;
using resources::StatusTextTable;
using resources::StringLoader;

// The file name in the text of a status message: cut at its first blank (the engine pads it to
// 12 characters), or after 13 characters when it has none.
std::string_view ReportedName(std::string_view text);
// A line of the status list: the name in lower case, a bar, the status text.
std::string StatusLine(std::string_view name, std::string_view statusText);

// What the status dialog does for the run; implemented by the dialog, and by the tests.
class RunHost {
public:
    virtual ~RunHost() = default;
    // DRAVLINMAIN with the dialog's own status window.
    virtual uint16_t CallEngine(uint16_t flags, int16_t margin, int16_t lineLength, const char* destination,
                                const char* const* sources) = 0;
    // Adds a line at the end of the status list and brings it into view.
    virtual void AddStatusLine(const std::string& line) = 0;
    // The counters after a line: processed always, errors only once there is one (shown empty
    // until then).
    virtual void ShowCounters(const RunCounters& counters) = 0;
    // Lets every waiting event run, then shows the wait cursor again.
    virtual void DispatchEvents() = 0;
    // The run has ended: Cancel hidden, OK shown.
    virtual void ShowFinished() = 0;
};

// What the run is given: the main dialog's values as read once when the run button was pressed
// (its source list as the checks left it), and the checks' request.
struct RunInput {
    AppSettings settings;
    RunRequest request;
};

class ConversionRun {
public:
    // destinationRefused: the text of the line for a destination that the engine refused.
    ConversionRun(const StatusTextTable& texts, std::string destinationRefused, RunCounters& counters)
        : texts_(texts), destinationRefused_(std::move(destinationRefused)), counters_(counters) {}

    // The whole run: one engine call into the single file, or one per found file; then
    // FinishRun. Returns when the run has ended or was stopped.
    void Start(const RunInput& input, RunHost& host);

    // The engine's status message for one file: its line and counters, waiting events, and
    // the answer (1 continue, 0 stop).
    intptr_t ShowStatus(uint16_t code, const char* text, RunHost& host);

    // The user confirmed the abort question: the engine stops after the file it converts, and
    // no further file is started.
    void RequestStop() { stopRequested_ = true; }
    bool StopRequested() const { return stopRequested_; }
    // The run has ended (OK shows): there is nothing left to abort.
    bool Finished() const { return finished_; }
    // While running, the dialog may not close; once the user has stopped the run, or it has
    // ended, it may.
    bool CanClose() const { return stopRequested_ || finished_; }

private:
    void RunIntoSingleFile(const RunInput& input, uint16_t flags, int16_t margin, int16_t lineLength, RunHost& host);
    void RunIntoMultipleFiles(const RunInput& input, uint16_t flags, int16_t margin, int16_t lineLength, RunHost& host);
    void Call(uint16_t flags, int16_t margin, int16_t lineLength, const std::string& destination,
              const char* const* sources, RunHost& host);
    void AddLine(std::string_view name, std::string_view text, bool error, RunHost& host);
    void FinishRun(RunHost& host);

    const StatusTextTable& texts_;
    std::string destinationRefused_;
    RunCounters& counters_;
    bool stopRequested_ = false;
    bool finished_ = false;
};

}  // namespace dravlin::frontend
