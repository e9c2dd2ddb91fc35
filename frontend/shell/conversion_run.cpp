#include "frontend/shell/conversion_run.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "dravlinw.h"
#include "engine/parameters.h"
#include "frontend/shell/decimal_text.h"
#include "frontend/shell/source_entries.h"
#include "platform/ascii_case.h"
#include "platform/paths.h"

namespace dravlin::frontend {
namespace {

// Clamps before narrowing: 40000 becomes 32767, where the bare cast would give -25536. Only text
// that does not parse takes the fallback.
int16_t NumberOr(std::string_view text, int16_t fallBack) {
    const std::optional<unsigned> value = ParseUnsignedDecimal(text);
    if (!value) return fallBack;
    return static_cast<int16_t>(std::min<unsigned>(*value, std::numeric_limits<int16_t>::max()));
}

}  // namespace

uint16_t OptionFlagsOf(const AppSettings& settings, bool toSingleFile) {
    engine::OptionSwitches switches;
    switches.header = settings.generateHeader;
    switches.message = settings.generateMessage;
    switches.maxHeader = settings.maximumHeader;
    switches.messageMap = settings.messageMap;
    switches.database = settings.databaseExport;
    switches.charset =
        settings.characterSet == kCharacterSetAnsi ? engine::OutputCharset::kAnsi : engine::OutputCharset::kOem;
    switches.wrap = settings.lineWrap;
    // Each output file of the multiple-file mode is created anew.
    switches.append = settings.append && toSingleFile;
    return engine::OptionFlags(switches);
}

int16_t MarginFor(std::string_view text) {
    return NumberOr(text, engine::kMinMargin);
}
int16_t LineLengthFor(std::string_view text) {
    return NumberOr(text, engine::kDefaultLineLength);
}

// Uses the same search as the multiple-file run, so both modes agree on which entries count.
bool SourceEntryUsable(const std::string& entry) {
    return !SourceEntryFiles(entry).empty();
}

// "A.TXT  x" gives "A.TXT". Without a blank, substr stops at the end of a text shorter than 13.
// The result points into the caller's text.
std::string_view ReportedName(std::string_view text) {
    const size_t blank = text.find(' ');
    return text.substr(0, blank == std::string_view::npos ? 13 : blank);
}

std::string StatusLine(std::string_view name, std::string_view statusText) {
    std::string line;
    line.reserve(name.size() + 1 + statusText.size());
    for (const char c : name) line.push_back(platform::LowerAscii(c));
    line.push_back('|');
    line.append(statusText);
    // The limit covers name, bar and text together; min makes this shorten a line but never pad
    // it.
    line.resize(std::min<size_t>(line.size(), 4096));
    return line;
}

void ConversionRun::Start(const RunInput& input, RunHost& host) {
    const uint16_t flags = OptionFlagsOf(input.settings, input.request.toSingleFile);
    const int16_t margin = MarginFor(input.settings.leftMargin);
    const int16_t lineLength = LineLengthFor(input.settings.lineLength);
    if (input.request.toSingleFile) {
        RunIntoSingleFile(input, flags, margin, lineLength, host);
    } else {
        RunIntoMultipleFiles(input, flags, margin, lineLength, host);
    }
    FinishRun(host);
}

void ConversionRun::RunIntoSingleFile(const RunInput& input, uint16_t flags, int16_t margin, int16_t lineLength,
                                      RunHost& host) {
    // The usable entries unchanged, wildcards kept: the engine walks each pattern itself.
    std::vector<const char*> sources;
    // One place more for the closing null pointer. The pointers borrow from the input's source
    // list, which must stay unchanged during the call.
    sources.reserve(input.settings.sourceList.size() + 1);
    for (const std::string& entry : input.settings.sourceList) {
        if (SourceEntryUsable(entry)) sources.push_back(entry.c_str());
    }
    sources.push_back(nullptr);
    const std::string destination =
        JoinDirectory(input.request.destinationDirectory, input.request.destinationFileName);
    Call(flags, margin, lineLength, destination, sources.data(), host);
}

void ConversionRun::RunIntoMultipleFiles(const RunInput& input, uint16_t flags, int16_t margin, int16_t lineLength,
                                         RunHost& host) {
    const RunRequest& request = input.request;
    for (const std::string& entry : input.settings.sourceList) {
        // The inner break leaves only the current entry's files; this check keeps the next entry
        // from being searched.
        if (stopRequested_) break;
        // Not usable entries (missing directory, nothing matches) yield no file and no line.
        for (const std::string& source : SourceEntryFiles(entry)) {
            if (stopRequested_) break;
            const std::string_view name = platform::NamePart(source);
            const std::string destination = JoinDirectory(
                request.destinationDirectory,
                request.otherExtension ? platform::NameWithExtension(name, request.newExtension) : std::string(name));
            const char* const sources[] = {source.c_str(), nullptr};
            Call(flags, margin, lineLength, destination, sources, host);
            // Dispatching here as well lets a stop take effect before the next file even if the
            // call brought no status message.
            host.DispatchEvents();
        }
    }
}

void ConversionRun::Call(uint16_t flags, int16_t margin, int16_t lineLength, const std::string& destination,
                         const char* const* sources, RunHost& host) {
    // A destination that the engine refuses (one that cannot be created, or an existing CIM
    // file) gets a line of its own, so that no run ends silently without its output.
    if (host.CallEngine(flags, margin, lineLength, destination.c_str(), sources) == ENGINE_DEST_ERROR) {
        // A refusal counts as a processed file and as an error: counters of 3 and 1 become 4 and
        // 2.
        AddLine(platform::NamePart(destination), destinationRefused_, true, host);
    }
}

intptr_t ConversionRun::ShowStatus(uint16_t code, const char* text, RunHost& host) {
    // A message without text adds no line, leaves the counters alone and answers continue.
    if (text == nullptr) return 1;
    const std::string_view reported(text, ::strnlen(text, 4096));
    AddLine(ReportedName(reported), FindStatusText(texts_, code), code != STATUS_OK, host);
    host.DispatchEvents();
    // Read after the events have run, so a stop confirmed during them is answered at once.
    return stopRequested_ ? 0 : 1;
}

void ConversionRun::AddLine(std::string_view name, std::string_view text, bool error, RunHost& host) {
    host.AddStatusLine(StatusLine(name, text));
    ++counters_.processedFiles;
    if (error) ++counters_.errorFiles;
    host.ShowCounters(counters_);
}

// Also reached after a stop. The flag is set last, so Finished() is still false while the host
// runs ShowFinished.
void ConversionRun::FinishRun(RunHost& host) {
    host.ShowFinished();
    finished_ = true;
}

}  // namespace dravlin::frontend
