/*
 * Drives the convert command through RunDravlin and compares its exit status, error stream and
 * written files with what they must be. SourceSet lays out four files in a temporary directory:
 * two good sources, a plain text file and an article with a broken header. Conversions are judged
 * against the engine itself: the expected bytes come from Convert or ConvertOne with the flags,
 * margin and line length that the arguments should amount to. Most tests walk a table of argument
 * lists, joined to destination and sources by Concat. The later tables pin the wording of usage
 * errors and of the help, which change with the build options and the platform.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "dravlinw.h"
#include "engine/line_writers.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/support/engine_run.h"

namespace dravlin::test {
namespace {

namespace fs = std::filesystem;

// The commands that a missing command names: export only where the mail export is built in.
#ifdef DRAVLIN_MAIL_EXPORT
const std::string kGiveACommand = "give a command: convert, export, folders or messages";
#else
const std::string kGiveACommand = "give a command: convert, folders or messages";
#endif

// Engine flags that a run without text options is expected to amount to; the table rows add or
// clear bits from here.
constexpr uint16_t kDefaultFlags = OPT_HEADER | OPT_MESSAGE | OPT_ANSI | OPT_WRAP;

// Takes the first list by value, so that the caller's list stays as it was and calls can be nested
// to put options between the command and its sources.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The search starts behind the previous CRLF, so "a\r\n\r\nb" gives "a" and an empty line.
    // Text after the last CRLF is not returned: the "b" is lost here.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Names of the files in a directory, sorted.
std::vector<std::string> Listing(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, and the tests compare with fixed lists. The sort is
    // by byte value.
    std::sort(names.begin(), names.end());
    return names;
}

// A source directory with an article, a news story, a file that is no CIM file, and an article
// whose header is cut short.
struct SourceSet {
    // Declared as a member, so the directory exists before the constructor body writes into it and
    // lives as long as the set.
    TempDir dir;
    SourceSet() {
        WriteArticle(dir.File("A.ART"));
        WriteStory(dir.File("B.NWS"));
        WriteTextFile(dir.File("notes.txt"), "plain text\r\n");
        WriteBrokenArticle(dir.File("C.ART"));
    }
    // Also used to build patterns such as "*.art" and names that match nothing; the tests then
    // look for the same string in the error stream.
    std::string File(std::string_view name) const { return dir.File(name); }
};

// With -o, the file must hold byte for byte what one Convert call returns for the same list of
// sources, including sources that fail.
TEST(ConvertCommand, SingleFileEqualsOneDirectConversion) {
    SourceSet in;
    TempDir out;
    const std::vector<std::string> sources{in.File("*.art"), in.File("B.NWS"), in.File("notes.txt"), in.File("*.plx")};
    const struct {
        std::vector<std::string> args;
        // What the arguments should become in the engine's request. --oem is expected as a cleared
        // OPT_ANSI, with no bit of its own.
        uint16_t flags;
        int16_t margin, lineLength;
    } cases[] = {
        {{}, kDefaultFlags, 0, 80},
        {{"--max-header", "--oem", "--margin", "4", "--line-length", "70"},
         (kDefaultFlags & ~OPT_ANSI) | OPT_MAXHEADER,
         4,
         70},
        {{"--database"}, kDefaultFlags | OPT_DATABASE, 0, 80},
    };
    for (const auto& c : cases) {
        // The rounds share all.txt. Without --append each run must replace it, or the comparison
        // below would find the previous round's text in front.
        const CliRun run = RunDravlin(Concat(Concat({"convert", "-o", out.File("all.txt")}, c.args), sources));
        EXPECT_EQ(run.status, 1) << run.err;  // notes.txt, C.ART and *.plx fail

        ConversionRequest direct;
        direct.flags = c.flags;
        direct.margin = c.margin;
        direct.lineLength = c.lineLength;
        direct.sources = sources;
        const ConversionResult expected = Convert(direct);
        // Five reports from four sources: "*.art" matches A.ART and C.ART, whatever the case of
        // the letters, then come B.NWS, notes.txt and the pattern that matches nothing.
        ASSERT_EQ(expected.reports.size(), 5u);
        EXPECT_EQ(ReadFile(out.File("all.txt")), expected.output) << ::testing::PrintToString(c.args);
    }
}

// With -d, each source gets a file of its own name, or of that name with the extension replaced.
// The extension may be given with or without its dot, as a separate argument or behind an equals
// sign.
TEST(ConvertCommand, DirectoryGetsOneFilePerSource) {
    SourceSet in;
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> names;  // of A.ART, B.NWS
    } cases[] = {
        {{}, {"A.ART", "B.NWS"}},
        {{"--ext", "txt"}, {"A.txt", "B.txt"}},
        {{"--ext=.text"}, {"A.text", "B.text"}},
    };
    for (const auto& c : cases) {
        // A new directory for each case, so that the listing holds the files of this run and none
        // from the previous extension.
        TempDir out;
        const CliRun run =
            RunDravlin(Concat(Concat({"convert", "-d", out.Path()}, c.args), {in.File("A.ART"), in.File("*.nws")}));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Listing(out.Path()), c.names);
        EXPECT_EQ(ReadFile(out.File(c.names[0])), ConvertOne(in.File("A.ART"), kDefaultFlags).output);
        EXPECT_EQ(ReadFile(out.File(c.names[1])), ConvertOne(in.File("B.NWS"), kDefaultFlags).output);
    }
}

// Both levels of text/deeper are missing and must be created. A plain file in the place of the
// directory ends the run with status 2 and keeps its contents.
TEST(ConvertCommand, DirectoryIsMadeWhenMissing) {
    SourceSet in;
    TempDir out;
    const CliRun made = RunDravlin({"convert", "-d", out.File("text/deeper"), in.File("A.ART")});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(Listing(out.File("text/deeper")), std::vector<std::string>{"A.ART"});

    WriteTextFile(out.File("plain"), "a file, not a directory");
    const CliRun refused = RunDravlin({"convert", "-d", out.File("plain"), in.File("A.ART")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("dravlin: cannot create the directory " + out.File("plain")), std::string::npos)
        << refused.err;
    EXPECT_EQ(ReadFile(out.File("plain")), "a file, not a directory");
}

// Each option's effect shows in the output.
TEST(ConvertCommand, OptionsShowInTheOutput) {
    SourceSet in;
    TempDir out;
    const std::string subjectLine = "Subject    : Weather\r\n";
    const std::string bodyWord = "Tomorrow";
    const auto contains = [](const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    };
    // Counts characters without the CRLF, since Lines strips it. An unfinished last line is not
    // counted.
    const auto longestLine = [](const std::string& text) {
        size_t longest = 0;
        for (const std::string& line : Lines(text)) longest = std::max(longest, line.size());
        return longest;
    };
    const struct {
        std::vector<std::string> args;
        // Gets the whole output file and tells whether the option left its mark. Checks for
        // absence matter as much as those for presence: --no-header must drop the subject but keep
        // the body, and --no-message the reverse.
        std::function<bool(const std::string&)> shows;
    } cases[] = {
        {{},
         [&](const std::string& t) {
             // The default line length of 80 leaves 79 usable columns, hence a rule of 79
             // characters and no longer line. In the same way --line-length 65 allows 64
             // characters behind a margin of 5, so 69 in all. With --no-wrap neither limit nor
             // margin applies: the subject starts in the first column and some line is longer than
             // 69.
             return contains(t, std::string(79, '=')) && contains(t, subjectLine) && contains(t, bodyWord) &&
                    longestLine(t) <= 79;
         }},
        {{"--oem"}, [&](const std::string& t) { return contains(t, std::string(79, '\xCD')) && !contains(t, "==="); }},
        {{"--database"}, [&](const std::string& t) { return t.rfind(Dos(engine::kCsvHeading), 0) == 0; }},
        {{"--no-header"}, [&](const std::string& t) { return !contains(t, "Subject") && contains(t, bodyWord); }},
        {{"--no-message"}, [&](const std::string& t) { return contains(t, subjectLine) && !contains(t, bodyWord); }},
        {{"--max-header"}, [&](const std::string& t) { return contains(t, "CommonHeader info:"); }},
        {{"--margin", "5", "--line-length", "65"},
         [&](const std::string& t) { return contains(t, "\n     " + subjectLine) && longestLine(t) <= 5 + 64; }},
        {{"--no-wrap", "--margin", "5", "--line-length", "65"},
         [&](const std::string& t) { return contains(t, "\n" + subjectLine) && longestLine(t) > 5 + 64; }},
    };
    for (const auto& c : cases) {
        const CliRun run = RunDravlin(Concat(Concat({"convert", "-o", out.File("a.txt")}, c.args), {in.File("A.ART")}));
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string output = ReadFile(out.File("a.txt"));
        EXPECT_TRUE(c.shows(output)) << ::testing::PrintToString(c.args) << "\n" << output;
    }
}

// The error stream is compared as a whole, so the order of the status lines, their wording and the
// summary are all fixed.
TEST(ConvertCommand, StatusLineForEveryFileThenSummary) {
    SourceSet in;
    TempDir out;
    // An empty file is refused for its format, unlike C.ART, whose format is recognised before its
    // header fails.
    WriteTextFile(in.File("D.ART"), "");
    const std::vector<std::string> sources{in.File("*.ART"), in.File("notes.txt"), in.File("*.plx"), in.File("B.NWS")};
    // A pattern's matches come in name order, A, C, D, in the place where the pattern stood. A
    // pattern without a match is reported under its own text and counts as a file: three matches
    // of *.ART, notes.txt, *.plx and B.NWS make 6, of which A.ART and B.NWS are converted.
    const std::string expected =
        in.File("A.ART") + ": Ok...\n" + in.File("C.ART") + ": Error reading message header...\n" + in.File("D.ART") +
        ": Error: Invalid file format...\n" + in.File("notes.txt") + ": Error: Invalid file format...\n" +
        in.File("*.plx") + ": Error: File not found...\n" + in.File("B.NWS") +
        ": Ok...\n"
        "6 files, 2 converted, 4 errors\n";
    // One output file or one per source: the user must see the same lines.
    for (const std::vector<std::string>& destination :
         {std::vector<std::string>{"-o", out.File("all.txt")}, std::vector<std::string>{"-d", out.Path()}}) {
        const CliRun run = RunDravlin(Concat(Concat({"convert"}, destination), sources));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, expected) << destination[0];
        // Reports belong on the error stream; standard output stays empty even when files were
        // converted.
        EXPECT_EQ(run.out, "");
    }
}

TEST(ConvertCommand, BodyThatCannotBeReadIsReported) {
    TempDir in, out;
    CommonHeaderFields header;
    header.fileType = 5;
    header.presentation = 100;  // announces a body the file does not have
    // Only the common header is written, so reading it succeeds and the failure comes at the body.
    // The error must say so and not blame the header.
    CimWriter().CommonHeader(header).WriteTo(in.File("E.ART"));
    const CliRun run = RunDravlin({"convert", "-o", out.File("e.txt"), in.File("E.ART")});
    EXPECT_EQ(run.status, 1);
    // Counts of one take the singular: "1 file" and "1 error", but "0 converted".
    EXPECT_EQ(run.err, in.File("E.ART") + ": Error reading message body...\n1 file, 0 converted, 1 error\n");
}

// Status 0 means that all sources were converted, 1 that at least one source failed, and 2 that
// the command line or a destination was refused. The numeric limits are tried just outside the
// range: margin 21 and line length 64, while 65 is accepted in another test.
TEST(ConvertCommand, ExitStatuses) {
    SourceSet in;
    TempDir out;
    // Taken before the runs, because several cases aim their output at the source directory;
    // compared again after the last one.
    const std::string cimBytes = ReadFile(in.File("A.ART"));
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;  // a part of the error stream
    } cases[] = {
        {{"convert", "-o", out.File("x.txt"), in.File("A.ART"), in.File("B.NWS")}, 0, "2 files, 2 converted, 0 errors"},
        {{"convert", "-o", out.File("x.txt"), in.File("A.ART"), in.File("notes.txt")}, 1, "1 error"},
        {{"convert", "-d", out.Path(), in.File("*.plx")}, 1, "Error: File not found..."},
        {{}, 2, "dravlin: " + kGiveACommand},
        {{"frobnicate", "-o", "x"}, 2, "dravlin: unknown command 'frobnicate'"},
        {{"--bogus"}, 2, "dravlin: unknown option '--bogus'"},
        {{"convert", "--bogus", "-o", out.File("x.txt"), in.File("A.ART")}, 2, "--bogus"},
        {{"convert", in.File("A.ART")}, 2, "dravlin convert: give -o FILE or -d DIR"},
        {{"convert", "-o", out.File("x.txt"), "-d", out.Path(), in.File("A.ART")}, 2, "not both"},
        {{"convert", "-o", out.File("x.txt")}, 2, "give at least one SOURCE"},
        {{"convert", "-d", out.Path(), "--append", in.File("A.ART")}, 2, "--append works with -o only"},
        {{"convert", "-o", out.File("x.txt"), "--margin", "21", in.File("A.ART")}, 2, "--margin"},
        {{"convert", "-o", out.File("x.txt"), "--line-length", "64", in.File("A.ART")}, 2, "--line-length"},
        // A character set is chosen by its flag alone; a value would read as a choice of another.
        {{"convert", "-o", out.File("x.txt"), "--utf8=false", in.File("A.ART")}, 2, "utf8"},
        {{"convert", "-o", out.File("no/such/dir/x.txt"), in.File("A.ART")},
         2,
         "dravlin: cannot write " + out.File("no/such/dir/x.txt") + ": No such file or directory"},
        {{"convert", "-o", in.File("B.NWS"), in.File("A.ART")},
         2,
         "dravlin: cannot write " + in.File("B.NWS") + ": it is a CIM file, which is never overwritten"},
        // The same names into the source directory: every destination is the source itself.
        {{"convert", "-d", in.dir.Path(), in.File("A.ART")},
         2,
         "dravlin convert: the output of " + in.File("A.ART") + " would be written over the source " +
             in.File("A.ART")},
    };
    for (const auto& c : cases) {
        const CliRun run = RunDravlin(c.args);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.args) << "\n" << run.err;
        // Looks for a part of the error stream, as some cases also print status lines or a help
        // hint around it.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << ::testing::PrintToString(c.args) << "\n" << run.err;
    }
    EXPECT_EQ(ReadFile(in.File("A.ART")), cimBytes);
    // No refused run may leave a new file among the sources or remove one.
    EXPECT_EQ(Listing(in.dir.Path()), (std::vector<std::string>{"A.ART", "B.NWS", "C.ART", "notes.txt"}));
}

// A destination that must not be overwritten costs its own source and not the rest of the run:
// B.NWS is still converted after A.ART was turned away. The status is 2 all the same, since an
// output is missing.
TEST(ConvertCommand, PerFileRunGoesOnPastADestinationThatIsACimFile) {
    SourceSet in;
    TempDir out;
    // The extension txt sends A.ART to A.txt, where a CIM file already lies. Its name does not
    // protect it; its contents do.
    WriteStory(out.File("A.txt"));
    const std::string cimBytes = ReadFile(out.File("A.txt"));
    const CliRun run = RunDravlin({"convert", "-d", out.Path(), "--ext", "txt", in.File("A.ART"), in.File("B.NWS")});
    EXPECT_EQ(run.status, 2);
    // A.ART gets no status line and is left out of the file, converted and error counts. It
    // appears in the summary as the output file not written, a part that other summaries do not
    // have.
    EXPECT_EQ(run.err, "dravlin: cannot write " + out.File("A.txt") + ": it is a CIM file, which is never overwritten\n" +
                           in.File("B.NWS") + ": Ok...\n1 file, 1 converted, 0 errors, 1 output file not written\n");
    EXPECT_EQ(ReadFile(out.File("A.txt")), cimBytes);
    EXPECT_EQ(ReadFile(out.File("B.txt")), ConvertOne(in.File("B.NWS"), kDefaultFlags).output);
}

TEST(ConvertCommand, AppendKeepsWhatTheFileHeld) {
    SourceSet in;
    TempDir out;
    const std::string converted = ConvertOne(in.File("A.ART"), kDefaultFlags).output;
    for (const bool append : {false, true}) {
        // Written anew in each round, so that the append run starts from the same text as the
        // replacing one.
        WriteTextFile(out.File("log.txt"), "earlier run\r\n");
        std::vector<std::string> args{"convert", "-o", out.File("log.txt"), in.File("A.ART")};
        // The flag stands behind the source here, so options must be accepted after the sources
        // too.
        if (append) args.push_back("--append");
        EXPECT_EQ(RunDravlin(args).status, 0);
        EXPECT_EQ(ReadFile(out.File("log.txt")), append ? "earlier run\r\n" + converted : converted);
    }
}

// A.ART and A.NWS differ only in the extension, which --ext txt replaces, so both would become
// A.txt and the second would wipe out the first. The empty listing shows that the clash is found
// before the first conversion.
TEST(ConvertCommand, CollidingOutputNamesAreRefusedBeforeAnythingIsWritten) {
    TempDir in, out;
    WriteArticle(in.File("A.ART"));
    WriteStory(in.File("A.NWS"));
    const CliRun run = RunDravlin({"convert", "-d", out.Path(), "--ext", "txt", in.File("A.*")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("would both be written to " + out.File("A.txt")), std::string::npos) << run.err;
    EXPECT_TRUE(Listing(out.Path()).empty());
}

// Every usage error is a sentence of the program's, names the command and where its help is.
TEST(ConvertCommand, UsageErrorsAreSentencesOfTheProgram) {
    TempDir dir;
    WriteArticle(dir.File("A.ART"));
    // Passed as the destination in most of the convert cases and never created by the test itself,
    // so its absence at the end shows that none of the refused runs wrote to it.
    const std::string out = dir.File("out.txt");
    const std::string source = dir.File("A.ART");
    const struct {
        std::vector<std::string> args;
        std::string command;   // whose help the error names; empty: the program's
        std::string sentence;  // after "dravlin <command>: "
    } cases[] = {
        {{}, "", kGiveACommand},
        {{"convert", "-o", out, "-o", dir.File("b.txt"), source}, "convert", "give --output only once"},
        {{"convert", "-d", dir.Path(), "--ext", "txt", "--ext", "text", source}, "convert", "give --ext only once"},
        {{"convert", source, "-o"}, "convert", "--output needs a file name"},
        {{"convert", source, "--output="}, "convert", "--output needs a file name"},
        {{"convert", "-o", out, source, "-d"}, "convert", "--directory needs a directory"},
        {{"convert", "-o", out, source, "--margin"}, "convert", "--margin needs a whole number"},
        {{"convert", "-o", out, source, "--ext"}, "convert", "--ext needs an extension"},
        {{"convert", "-o", out, "--utf8=false", source}, "convert", "--utf8 is a flag: give it without a value"},
        {{"convert", "-o", out, "--header=maybe", source}, "convert", "--header is a flag: give it without a value"},
        {{"convert", "-o", out, "--bogus", source}, "convert", "unknown option '--bogus'"},
        {{"convert", "-o", out, "-x", source}, "convert", "unknown option '-x'"},
        {{"convert", "-o", out, "--timezone", "UTC", source}, "convert", "unknown option '--timezone'"},
        {{"convert", "-v", "-q", "-o", out, source}, "convert", "give either -v or -q, not both"},
        {{"convert", "--quiet", "--verbose", "-o", out, source}, "convert", "give either -v or -q, not both"},
        {{"convert", "-o", out, "--margin", "21", source}, "convert", "--margin must be a whole number from 0 to 20"},
        {{"convert", source}, "convert", "give -o FILE or -d DIR"},
        {{"folders"}, "folders", "give CABINET_DIR"},
        {{"folders", dir.Path(), "second"}, "folders", "unexpected argument 'second'"},
        {{"messages", "--all", dir.Path()}, "messages", "unknown option '--all'"},
        {{"frobnicate"}, "", "unknown command 'frobnicate'"},
        {{"--bogus"}, "", "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunDravlin(c.args);
        // An error in a command's arguments names that command and its help. An unknown command,
        // or an unknown option in front of one, has no command to name and falls back to the
        // program.
        const std::string program = c.command.empty() ? "dravlin" : "dravlin " + c.command;
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(c.args);
        // Equality with the whole stream, not a search: any extra text from the option parser
        // would fail the test.
        EXPECT_EQ(run.err, program + ": " + c.sentence + "\nRun '" + program + " --help' for more information.\n")
            << ::testing::PrintToString(c.args);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(out));
}

// The help of the program and of every command: all names of an option and its value, the exit
// status of each signal that stops a run, and none of the parser's own marks (type names, flag
// values, REQUIRED).
TEST(ConvertCommand, HelpAndVersion) {
#ifdef _WIN32
    // The numbers follow the shell convention of 128 plus the signal number: 128 + 2 for an
    // interrupt and 128 + 15 for SIGTERM.
    const std::string interrupted = "130 interrupted by Ctrl+C or Ctrl+Break, 143 by SIGTERM.\n";
#else
    // Here a hangup ends a run as well, with 128 + 1 = 129.
    const std::string interrupted = "130 interrupted by Ctrl+C (SIGINT), 143 by SIGTERM, 129 by SIGHUP.\n";
#endif
    const struct {
        std::vector<std::string> args;
        // Most parts start with a line break and the exact indent and end with spaces, so they
        // match an entry of the option list and not a mention of the same name in running text.
        std::vector<std::string> lines;  // parts of the help
    } cases[] = {
#ifdef DRAVLIN_MAIL_EXPORT
        {{"--help"},
         {"Dravlin converts the message files of a CIM filing cabinet into text or into a comma-separated file for a "
          "database, exports them as mail (an mbox file, a Maildir or .eml files) or as an HTML archive to read and "
          "search in a browser, and lists the cabinet's folders and messages.\n",
          "Usage: dravlin [options] COMMAND\n", "\nCommands:\n  convert ", "\n  export ", "\n  folders ",
          "\n  messages ", "\n  -h, --help "}},
        {{"export", "--help"},
         {"Usage: dravlin export [options] [SOURCE...]\n", "\n  SOURCE...  ", "\n  --mbox FILE  ", "\n  -j, --jobs N  ",
          "\n  -v, --verbose  ", "\n  -q, --quiet  ", interrupted}},
#else
        {{"--help"},
         {"Dravlin converts the message files of a CIM filing cabinet into text or into a comma-separated file for a "
          "database, and lists the cabinet's folders and messages.\n"}},
#endif
        {{"convert", "--help"},
         {"Usage: dravlin convert [options] [SOURCE...]\n", "\nArguments:\n  SOURCE...  ", "\n  -o, --output FILE  ",
          "\n  -d, --directory DIR  ", "\n  --ext EXT  ", "\n  --append  ", "\n  --cabinet DIR  ", "\n  -j, --jobs N  ",
          "\n  --header, --no-header  ", "\n  --message, --no-message  ", "\n  --wrap, --no-wrap  ", "\n  --margin N  ",
          "\n  --line-length N  ", "\n  --max-header  ", "\n  --map  ", "\n  --database  ", "\n  --oem  ",
          interrupted}},
        {{"folders", "--help"}, {"Usage: dravlin folders [options] CABINET_DIR\n", "\n  CABINET_DIR  "}},
        {{"messages", "--help"}, {"Usage: dravlin messages [options] FOLDER_DIR\n", "\n  FOLDER_DIR  "}},
    };
    // Help was asked for, so it is no error: status 0, the text on standard output and nothing on
    // the error stream.
    for (const auto& c : cases) {
        const CliRun help = RunDravlin(c.args);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        for (const std::string& line : c.lines) {
            EXPECT_NE(help.out.find(line), std::string::npos) << line << "\n" << help.out;
        }
        // The mark ",--" would show that the parser joined the names of an option itself; the help
        // separates them with a comma and a space.
        for (const char* mark : {"{", "TEXT", "REQUIRED", "SUBCOMMAND", "Positionals", ",--"}) {
            EXPECT_EQ(help.out.find(mark), std::string::npos) << mark << "\n" << help.out;
        }
    }
    const CliRun version = RunDravlin({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "dravlin 1.0 (conversion engine 1.0)\n");
    EXPECT_EQ(version.err, "");
}

}  // namespace
}  // namespace dravlin::test
