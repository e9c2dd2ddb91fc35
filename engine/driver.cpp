#include "engine/driver.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/cabinet_lists.h"
#include "engine/cim_records.h"
#include "engine/file_types.h"
#include "engine/line_writers.h"
#include "engine/parameters.h"
#include "engine/status_window.h"
#include "platform/file_search.h"
#include "platform/input_file.h"
#include "platform/paths.h"
#include "platform/read_ahead.h"

namespace dravlin::engine {
namespace {

// Sends the status of one file; true when the window answers continue.
bool Report(Engine& engine, uint16_t status, const char* path) {
    MakeStatusText(path, engine.statusText);
    return SendMessage(engine.statusWindow, WM_USER, status, engine.statusText) != 0;
}

bool Abandoned(const Engine& engine) {
    return engine.abandon != nullptr && engine.abandon->load();
}

}  // namespace

const char* CimFileKind(const std::string& path) {
    char start[std::max(kCimSignature.size(), kKeyFileSignature.size())];
    const std::string_view read(start, platform::ReadFileStart(path, start, sizeof start).value_or(0));
    if (HasCimSignature(read)) return "a CIM file";
    if (read.starts_with(kKeyFileSignature)) return "the key file of a CIM filing cabinet";
    return nullptr;
}

void MakeStatusText(const char* path, char (&text)[13]) {
    const std::string_view name = platform::NamePart(path);
    const size_t length = std::min<size_t>(name.size(), 12);
    std::memcpy(text, name.data(), length);
    std::memset(text + length, ' ', 12 - length);
    text[12] = 0;
}

uint16_t ConvertFile(Engine& engine, const std::string& path, uint16_t flags) {
    InputFile in;
    in.Open(path);
    return ConvertFile(engine, in, path, flags);
}

uint16_t ConvertFile(Engine& engine, InputFile& in, const std::string& path, uint16_t flags) {
    if (!in.IsOpen()) return STATUS_NOT_FOUND;
    const FileTypeInfo* type = FindFileType(ProbeType(in));
    if (type == nullptr) return STATUS_BAD_FORMAT;
    MessageFile file{{engine, in, !(flags & OPT_ANSI)}, {}};
    if (const uint16_t status = type->read(file); status != STATUS_OK) return status;
    return (flags & OPT_DATABASE) ? type->writeRows(engine, file, path, flags)
                                  : type->writeText(engine, file, path, flags);
}

uint16_t ConvertSources(Engine& engine, uint16_t flags, int16_t margin, int16_t lineLength, const char* destination,
                        const char* const* sources, DravlinWindow* statusWindow) {
    if (!engine.IsReady()) return ENGINE_NOT_READY;
    engine.statusWindow = statusWindow;

    if (!(flags & OPT_WRAP)) {
        margin = 0;
        lineLength = kDefaultLineLength;
    }
    if (flags & OPT_DATABASE) margin = 0;
    margin = std::clamp(margin, kMinMargin, kMaxMargin);
    engine.margin.assign(static_cast<size_t>(margin), ' ');
    lineLength = std::clamp(lineLength, kMinLineLength, kMaxLineLength);
    engine.lineLength = static_cast<uint16_t>(lineLength);

    if (sources == nullptr || sources[0] == nullptr) return ENGINE_NO_SOURCES;
    if (destination == nullptr || IsCimFile(destination)) return ENGINE_DEST_ERROR;
    if (!engine.output.Open(destination, (flags & OPT_APPEND) != 0)) return ENGINE_DEST_ERROR;

    if (flags & OPT_MAXHEADER) flags |= OPT_HEADER;
    // UTF-8 output is the ANSI output with each character transcoded by the output stream.
    if (flags & OPT_UTF8) flags |= OPT_ANSI;
    engine.output.SetUtf8((flags & OPT_UTF8) != 0);
    // Appending onto an earlier export adds rows, not a second heading.
    if ((flags & OPT_DATABASE) && engine.output.Length() == 0) engine.output.WriteHeading(kCsvHeading);

    // Every file but the first of a search, or of sources that are files, is opened ahead while
    // the files before it convert; a run of one file starts no thread for it. The next ones are
    // added as the run goes, a few at a time, not the whole list at once.
    platform::ReadAhead ahead;
    const char* const* nextSource = sources + 1;  // of sources that are files, the next to add
    bool goOn = true;
    bool writeFailed = false;
    for (const char* const* entry = sources; *entry != nullptr && goOn; ++entry) {
        const std::vector<std::string> matches =
            engine.sourcesFound ? std::vector<std::string>{*entry} : platform::FindFiles(*entry);
        if (matches.empty()) {
            goOn = Report(engine, STATUS_NOT_FOUND, *entry);
            continue;
        }
        size_t nextMatch = 1;  // of a search, the next match to add
        for (const std::string& path : matches) {
            if (engine.sourcesFound) {
                while (*nextSource != nullptr && ahead.HasRoom()) ahead.Add(*nextSource++);
            } else {
                while (nextMatch < matches.size() && ahead.HasRoom()) ahead.Add(matches[nextMatch++]);
            }
            // A pattern that matches the destination would read the run's own output. The file
            // opened for reading tells what it is, so its path is looked up once.
            InputFile in;
            const bool opened = ahead.Take(path, in);
            if (opened ? in.Identity() && engine.output.IsDestination(*in.Identity())
                       : engine.output.IsDestination(path)) {
                continue;
            }
            uint16_t status = ConvertFile(engine, in, path, flags);
            // A file is reported converted only once its output is with the system; where the run
            // is kept whole or not at all, once it is in the output stream, which then goes out in
            // large blocks. The last file's output goes out before its report all the same, so that
            // a write that fails always has a file to report it; with commits ahead the caller,
            // which holds the report until the output is in place, gives it that status.
            const bool last = entry[1] == nullptr && &path == &matches.back();
            const bool inStream = engine.output.KeepsRunWhole() && (!last || engine.output.CommitsAhead());
            if (inStream ? engine.output.Failed() : !engine.output.Flush()) {
                status = STATUS_WRITE_ERROR;
                writeFailed = true;
            }
            goOn = Report(engine, status, path.c_str()) && !writeFailed && !Abandoned(engine);
            if (!goOn) break;
        }
    }

    engine.statusWindow = nullptr;  // the caller's window is not kept beyond the call
    if (writeFailed) {
        engine.output.Discard();
        return ENGINE_WRITE_ERROR;
    }
    if (Abandoned(engine)) {
        engine.output.Discard();
        return kRunAbandoned;
    }
    return engine.output.Close() ? ENGINE_OK : ENGINE_WRITE_ERROR;
}

}  // namespace dravlin::engine
