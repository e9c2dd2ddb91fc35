/*
 * Takes the dialog's values through the checks that come before a run and ends with a request, a
 * refusal or a cancellation. Wrap numbers come first, then the source list, the destination and
 * the output names, so the user meets one problem at a time. Directory tests and file searches
 * look at the disk at that moment, and nothing is kept between calls except the caller's counters
 * and source list, which are changed in place.
 */
#include "frontend/shell/run_checks.h"

#include <sys/stat.h>

#include <algorithm>

#include "engine/parameters.h"
#include "frontend/shell/app_settings.h"
#include "platform/file_search.h"
#include "platform/paths.h"

namespace dravlin::frontend {

// Leading zeros are harmless ("007" gives 7), while a sign or a blank anywhere makes the whole
// text no number. From the held value the next step is at most 10000009, which still fits.
std::optional<unsigned> ParseUnsignedDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Held at a value far beyond every range checked, so that a long text cannot overflow.
        value = std::min(value * 10 + static_cast<unsigned>(c - '0'), 1000000u);
    }
    return value;
}

bool DirectoryExists(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a directory counts. Any failure, such as a missing
    // right to search a parent directory, reads as not existing.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string SourceEntryDirectory(std::string_view entry) {
    const size_t length = platform::DirectoryPartLength(entry);
    if (length == 0) return std::string(entry);
    // Keep the separator of the root, where nothing stands before it.
    return std::string(entry.substr(0, length == 1 ? 1 : length - 1));
}

std::vector<std::string> SourceEntryFiles(const std::string& entry) {
    if (!DirectoryExists(SourceEntryDirectory(entry))) return {};
    return platform::FindFiles(entry);
}

std::optional<std::string> DestinationForRun(std::string_view text) {
    std::string directory(text);
    // Only one separator goes, so "/out//" becomes "/out/". The size test keeps "/" from turning
    // into an empty text, which is refused below.
    if (directory.size() > 1 && platform::IsPathSeparator(directory.back())) directory.pop_back();
    if (directory.empty() || !DirectoryExists(directory)) return std::nullopt;
    return directory;
}

std::string JoinDirectory(std::string_view directory, std::string_view name) {
    if (!directory.empty() && platform::IsPathSeparator(directory.back())) {
        return std::string(directory).append(name);
    }
    return platform::JoinPath(directory, name);
}

std::string DestinationFromChooser(std::string_view path) {
#ifdef _WIN32
    // A bare drive ("c:") names the drive's current directory; its root is meant.
    if (path.size() == 2 && path[1] == ':') return std::string(path) + platform::kPathSeparator;
#endif
    return std::string(path);
}

std::vector<std::string> EntriesFromSelector(bool cabinetMode, std::string_view path,
                                             const std::vector<std::string>& names) {
    std::vector<std::string> entries;
    entries.reserve(names.size() + 1);
    for (const std::string& name : names) {
        entries.push_back(cabinetMode ? name : JoinDirectory(path, name));
    }
    // With nothing picked, cabinet mode adds no entry at all.
    if (names.empty() && !cabinetMode) entries.emplace_back(path);
    return entries;
}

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
