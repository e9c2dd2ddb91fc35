/*
 * Builds the inputs for the viewer's tests and the text they are compared with. The two article
 * writers fill header fields and a body and pass both to one helper, which writes a display
 * article to the given path. The expected view comes from running the command line tool on a
 * source into a temporary directory, reading the result back and dropping the separator lines.
 * Nothing is kept between calls.
 */
#include "tests/frontend/viewer/viewer_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "dravlinw.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::frontend {
namespace {

using test::CimWriter;
using test::CommonHeaderFields;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The header is a copy, so the type and the body size set here do not reach the caller's fields.
void WriteArticle(const std::string& path, CommonHeaderFields header, const std::string& body) {
    header.fileType = FILE_TYPE_DISPLAY_ARTICLE;
    header.presentation = static_cast<uint32_t>(body.size());
    CimWriter().CommonHeader(header).Bytes(body).WriteTo(path);
}

}  // namespace

std::vector<std::string> SampleFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(DRAVLIN_SAMPLES_DIR)) {
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
    // Directory iteration has no fixed order; sorting makes every run visit the samples in the
    // same sequence.
    std::sort(files.begin(), files.end());
    return files;
}

std::string SampleThread() { return std::string(DRAVLIN_SAMPLES_DIR) + "/sourdough.thd"; }

std::string CommandLineView(const std::string& source, const AppSettings& settings) {
    test::TempDir dir;
    const std::string output = dir.File("out.txt");
    std::string command = Quoted(DRAVLIN_CLI) + " convert --ansi";
    command += settings.viewerHeader ? " --header" : " --no-header";
    command += settings.viewerMessage ? " --message" : " --no-message";
    if (settings.viewerMaxHeader) command += " --max-header";
    if (settings.viewerMessageMap) command += " --map";
    command += settings.viewerWrap ? " --wrap" : " --no-wrap";
    command += " --line-length " + std::to_string(settings.viewerLineLength);
    command += " -o " + Quoted(output) + " " + Quoted(source) + " 2>/dev/null";
    // Apart from -1, the exit status is not looked at: the presence of the output file decides.
    if (std::system(command.c_str()) == -1 || !std::filesystem::exists(output)) return {};

    // The separator rule is one character shorter than the line (80 without wrapping).
    const size_t lineLength = settings.viewerWrap ? settings.viewerLineLength : 80;
    const std::string separator = std::string(lineLength - 1, '=') + "\r\n";
    const std::string written = test::ReadFile(output);
    std::string view;
    for (size_t start = 0; start < written.size();) {
        size_t end = written.find("\r\n", start);
        end = end == std::string::npos ? written.size() : end + 2;
        // Whole lines are compared, CR LF included, so a longer or shorter run of equals signs
        // stays, as does a last line without CR LF. With wrapping at 65 the dropped line has 64
        // signs.
        if (written.compare(start, end - start, separator) != 0) view.append(written, start, end - start);
        start = end;
    }
    return view;
}

void WriteWeatherArticle(const std::string& path) {
    CommonHeaderFields header;
    header.created = test::Date(1996, 7, 14, 12, 0, 0);
    header.subject = "M\xE9t\xE9o du jour";
    header.creatorName = "H\xE9l\xE8ne Martin";
    header.serviceName = "WEATHER";
    // The literals are split because a hex escape takes every hex digit that follows: unsplit,
    // \x93 would swallow the 18 and \xB0 the C.
    WriteArticle(path, header, "Forecast for Lyon: \x93" "18\xB0" "C at noon\x94, then rain\x85\r\n");
}

void WriteLongArticle(const std::string& path, size_t bodyBytes) {
    CommonHeaderFields header;
    header.created = test::Date(1996, 7, 14);
    header.subject = "A long article";
    header.creatorName = "Ann";
    std::string body;
    for (size_t word = 0; body.size() < bodyBytes; ++word) {
        // Every 40th word ends a paragraph with a blank line. The body can pass bodyBytes by at
        // most 10 bytes: "word999" and two CR LF pairs make 11.
        body += "word" + std::to_string(word % 1000) + (word % 40 == 39 ? "\r\n\r\n" : " ");
    }
    WriteArticle(path, header, body);
}

}  // namespace dravlin::frontend
