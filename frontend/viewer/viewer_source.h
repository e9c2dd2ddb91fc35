// One view of a source file, without a window system: the engine converts it into the viewer's
// temporary file, the text is read back and prepared for the viewer's text field.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "dravlinw.h"
#include "frontend/shell/app_settings.h"
#include "frontend/shell/wdv_buffer.h"

namespace dravlin::frontend {

// The most characters of the temporary file that a view shows.
inline constexpr size_t kViewerReadLimit = 32766;

// "viewer.tmp" in the start directory; every view overwrites it, the program deletes it at exit.
std::string ViewerTemporaryPath(std::string_view startDirectory);

// The temporary file read back as a text file (each CR LF one line end) to at most
// kViewerReadLimit characters, with its line ends expanded for the text field (ExpandLineEnds);
// null when it cannot be opened.
std::unique_ptr<WDVBuffer> ReadViewerText(const std::string& path);

// Converts the source with the viewer's options, line length and margin 0 into the temporary
// file and reads it back; null when the conversion gave nothing to read. statusWindow receives
// the engine's status message; an opener that does not handle it answers 0, which only ends the
// run after its one file.
std::unique_ptr<WDVBuffer> ConvertForViewer(const AppSettings& settings, std::string_view startDirectory,
                                            const std::string& source, DravlinWindow* statusWindow);

// The viewer's text (Windows-1252, each line end CR LF) as the field shows it: UTF-8, each line
// end a '\n', every other character as it is meant, the typographic ones of old messages too.
std::string ViewerDisplayText(std::string_view text);

}  // namespace dravlin::frontend
