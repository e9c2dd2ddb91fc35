#include "frontend/shell/run_checks.h"

#include <algorithm>

#include "engine/parameters.h"
#include "frontend/shell/app_settings.h"
#include "frontend/shell/decimal_text.h"
#include "frontend/shell/source_entries.h"
#include "platform/file_search.h"
#include "platform/paths.h"

namespace dravlin::frontend {

SourceListCheck CheckSourceList(std::vector<std::string>& sources, RunCounters& counters, const AskQuestion& ask) {
    counters = RunCounters{};
    SourceListCheck check;
    std::optional<Answer> answer;  // asked at the first invalid entry, once per check
    // Walking from the end keeps i valid as an index into the original list, since erasing moves
    // only entries already visited. With entries 1 and 3 of four invalid, removed becomes 3, 1.
    // The test comes before the decrement, so index 0 is visited and the unsigned counter ends the
    // loop there.
    for (size_t i = sources.size(); i-- > 0;) {
        if (DirectoryExists(SourceEntryDirectory(sources[i]))) {
            // Summed per entry, so a file matched by two entries counts twice.
            counters.totalFiles += static_cast<int>(platform::FindFiles(sources[i]).size());
            continue;
        }
        if (!answer) answer = ask(kMsgRemoveInvalidSources);
        // Reached only at the first invalid entry, as a later one finds a Yes or No already
        // stored; hence nothing has been erased yet. The counters keep what the entries behind
        // this one added.
        if (*answer == Answer::kCancel) {
            check.cancelled = true;
            return check;
        }
        if (*answer == Answer::kYes) {
            sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
            check.removed.push_back(i);
        }
    }
    return check;
}

RunCheckResult CheckRun(AppSettings& values, RunCounters& counters, const AskQuestion& ask) {
    RunCheckResult result;
    // Returns a copy of result as filled so far, so a refusal after the list check still reports
    // the removed entries and the dialog can drop them too.
    const auto refuse = [&result](int message, int focus = 0) {
        result.outcome = RunCheckResult::Outcome::kRefused;
        result.message = message;
        result.focus = focus;
        return result;
    };

    // Without line wrap the two fields are not looked at and may hold any text.
    if (values.lineWrap) {
        const std::optional<unsigned> margin = ParseUnsignedDecimal(values.leftMargin);
        if (!margin || *margin > engine::kMaxMargin) return refuse(kMsgBadMargin, kIdLeftMargin);
        const std::optional<unsigned> lineLength = ParseUnsignedDecimal(values.lineLength);
        if (!lineLength || *lineLength < engine::kMinLineLength || *lineLength > engine::kMaxLineLength) {
            return refuse(kMsgBadLineLength, kIdLineLength);
        }
    }

    SourceListCheck listCheck = CheckSourceList(values.sourceList, counters, ask);
    result.removed = std::move(listCheck.removed);
    if (listCheck.cancelled) {
        result.outcome = RunCheckResult::Outcome::kCancelled;
        return result;
    }
    // Also reached when a Yes has just removed the last entry, which is why it stands after the
    // list check.
    if (values.sourceList.empty()) return refuse(kMsgSourcesMissing);
    // Refused when nothing at all matches, not when only the first entry matches nothing.
    if (counters.totalFiles == 0) return refuse(kMsgNoSourceFile);
    if (values.destinationPath.empty()) return refuse(kMsgDestinationMissing);
    std::optional<std::string> destination = DestinationForRun(values.destinationPath);
    if (!destination) return refuse(kMsgDestinationNotFound);

    const bool toSingleFile = values.singleFile == kIntoSingleFile;
    const bool otherExtension = values.naming == kOtherExtension;
    if (toSingleFile) {
        if (values.singleFileName.empty()) return refuse(kMsgExportNameMissing, kIdSingleFileName);
    } else if (otherExtension && values.extension.empty()) {
        // Yes goes on with an empty extension; No and Cancel both refuse, with message 0 because
        // the question was already shown.
        if (ask(kMsgExtensionMissing) != Answer::kYes) return refuse(0, kIdExtension);
    }

    result.outcome = RunCheckResult::Outcome::kRun;
    // Both names are passed on as entered, even the one that the chosen mode does not use; the
    // flags tell which applies.
    result.request =
        RunRequest{std::move(*destination), toSingleFile, values.singleFileName, otherExtension, values.extension};
    return result;
}

}  // namespace dravlin::frontend
