// Fixtures of the command-line tests: small CIM files and an in-process run of `dravlin`.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::test {

// A body with a paragraph longer than any line, so that wrapping shows.
inline const std::string kArticleBody =
    "Sunny spells over the coast in the morning, with showers moving in from the west during "
    "the afternoon and a fresh breeze along the shore.\r\n\r\nTomorrow: more of the same.\r\n\x1A";

// The body follows the common header directly, and its size stands in the header's presentation
// field. The body is written as given, so the closing \x1A of the default text is counted as one
// of its bytes.
inline std::string ArticleBytes(const std::string& subject = "Weather", const std::string& body = kArticleBody) {
    CommonHeaderFields header;
    header.fileType = 5;
    header.created = Date(1995, 3, 15, 10, 20, 30);
    header.presentation = static_cast<uint32_t>(body.size());
    header.subject = subject;
    header.creatorName = "Ann";
    header.serviceName = "WEATHER";
    return CimWriter().CommonHeader(header).Bytes(body).Bytes();
}

inline void WriteArticle(const std::string& path, const std::string& subject = "Weather",
                         const std::string& body = kArticleBody) {
    CimWriter().Bytes(ArticleBytes(subject, body)).WriteTo(path);
}

// After the common header a story has fields of its own. The length of its body stands in 32 bits
// just before the body, so presentation is not set here as it is for an article.
inline std::string StoryBytes(
    const std::string& body = "HALIFAX (UPI) -- The harbour festival drew a record crowd.\r\n") {
    CommonHeaderFields header;
    header.fileType = 6;
    header.created = Date(1997, 6, 30, 23, 59, 1);
    header.subject = "Executive News Service";
    header.creatorName = "Newsroom";
    header.serviceName = "ENS";
    return CimWriter()
        .CommonHeader(header)
        .U16(0)
        .U32(4711)
        .DateTime(Date(1997, 6, 30, 22, 45, 0))
        .String("UPI")
        .String("Harbour festival")
        .U32(static_cast<uint32_t>(body.size()))
        .Block(body)
        .Bytes();
}

inline void WriteStory(const std::string& path) {
    CimWriter().Bytes(StoryBytes()).WriteTo(path);
}

// An article whose common header is cut short: status 104.
inline std::string BrokenArticleBytes() {
    CommonHeaderFields header;
    header.fileType = 5;
    header.subject = "Cut short";
    // The cut leaves enough of the start for the file to be taken for a CIM file: a conversion
    // reports an error in the message header, not an invalid file format as for plain text.
    return CimWriter().CommonHeader(header).Truncate(20).Bytes();
}

inline void WriteBrokenArticle(const std::string& path) {
    CimWriter().Bytes(BrokenArticleBytes()).WriteTo(path);
}

inline void WriteTextFile(const std::string& path, const std::string& text) {
    CimWriter().Bytes(text).WriteTo(path);
}

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// `dravlin ARGS...` in-process.
inline CliRun RunDravlin(const std::vector<std::string>& args) {
    // The pointers lead into the strings of args, which must stay unchanged until RunCli returns.
    // The closing null follows the convention of main's argv and is left out of the count: two
    // arguments give a count of 3 and four entries.
    std::vector<const char*> argv{"dravlin"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    CliRun run;
    run.status = cli::RunCli(static_cast<int>(args.size() + 1), argv.data(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace dravlin::test
