// Source files and expected views for the viewer's suites: the samples, a few small files of
// our own, and what the command line writes for a source with the viewer's choices.
#pragma once

#include <string>
#include <vector>

#include "frontend/shell/app_settings.h"

namespace dravlin::frontend {

// Every sample file of the bundled set (not the cabinet), by path.
std::vector<std::string> SampleFiles();

// The sample forum thread, whose messages hold "Hélène" and "18°C".
std::string SampleThread();

// What `dravlin convert --ansi` writes for the source with the viewer's options, line length
// and margin 0, without the separator lines: the text that the viewer must show, each line end
// CR LF. Empty when the command line wrote nothing.
std::string CommandLineView(const std::string& source, const AppSettings& settings);

// A display article whose header and body hold accented letters, a degree sign and
// typographic quotes: "Météo" by "Hélène", "“18°C at noon”".
void WriteWeatherArticle(const std::string& path);

// A display article whose body is about bodyBytes long, in words of a few letters.
void WriteLongArticle(const std::string& path, size_t bodyBytes);

}  // namespace dravlin::frontend
