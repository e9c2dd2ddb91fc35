#include "frontend/viewer/viewer_source.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "frontend/shell/line_ends.h"
#include "frontend/shell/settings_file.h"
#include "frontend/shell/shell_lifecycle.h"
#include "frontend/viewer/viewer_parameters.h"
#include "platform/file_system.h"
#include "platform/input_file.h"
#include "platform/windows1252.h"

namespace dravlin::frontend {

std::string ViewerTemporaryPath(std::string_view startDirectory) {
    return StartDirectoryFile(startDirectory, kViewerTemporaryFile);
}

std::unique_ptr<WDVBuffer> ReadViewerText(const std::string& path) {
    // A text-mode read gives one character for each CR LF: the characters that the limit allows
    // take at most twice as many bytes, and one more tells whether the last CR ends a line.
    std::vector<char> raw(2 * kViewerReadLimit + 1);
    const std::optional<size_t> length = platform::ReadFileStart(path, raw.data(), raw.size());
    if (!length) return nullptr;

    WDVBuffer text(kViewerReadLimit + 1);
    size_t read = 0;
    for (size_t i = 0; i < *length && read < kViewerReadLimit; ++i) {
        if (raw[i] == '\r' && i + 1 < *length && raw[i + 1] == '\n') ++i;
        text.text()[read++] = raw[i];
    }
    auto expanded = std::make_unique<WDVBuffer>(kExpandedTextBufferSize);
    ExpandLineEnds(text, *expanded);
    return expanded;
}

std::unique_ptr<WDVBuffer> ConvertForViewer(const AppSettings& settings, std::string_view startDirectory,
                                            const std::string& source, DravlinWindow* statusWindow) {
    const std::string temporary = ViewerTemporaryPath(startDirectory);
    // A conversion that writes nothing leaves an existing destination as it was: without this the
    // view of a file that is no CIM file would show the text of the file viewed before it.
    platform::RemoveFile(temporary);
    const char* const sources[] = {source.c_str(), nullptr};
    DRAVLINMAIN(ViewerOptionFlags(settings), 0, static_cast<int16_t>(settings.viewerLineLength), temporary.c_str(),
                sources, statusWindow);
    return ReadViewerText(temporary);
}

std::string ViewerDisplayText(std::string_view text) {
    std::string shown = platform::Windows1252ToUtf8(text);
    size_t kept = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') continue;
        shown[kept++] = shown[i];
    }
    shown.resize(kept);
    return shown;
}

}  // namespace dravlin::frontend
