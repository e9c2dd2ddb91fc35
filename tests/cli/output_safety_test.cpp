// The program itself, started as a shell starts it: what a mistyped destination, a destination
// that is a source, a link or a full device does to the user's files. Nothing is lost, and every
// failed write is reported.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/cabinet_cli_fixtures.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/cli/program_run.h"
#include "tests/support/engine_run.h"

namespace dravlin::test {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kDefaultFlags = OPT_HEADER | OPT_MESSAGE | OPT_ANSI | OPT_WRAP;

// A folder as users have them: a message beside files of their own.
struct UserFolder {
    TempDir dir;
    UserFolder() {
        WriteArticle(dir.File("RECIPE.PLX"));
        WriteTextFile(dir.File("NOTES.TXT"), "my notes\n");
        WriteTextFile(dir.File("PHOTO.JPG"), "\xFF\xD8\xFF\xE0 a picture");
    }
    std::string File(const char* name) const { return dir.File(name); }
};

// Each run that once destroyed a file of the user's: the file is now as it was.
TEST(OutputSafety, NoRunDestroysAFileOfTheUsers) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* kept;  // the user's file that must stay as it was
        const char* message;  // a part of the error stream
    } cases[] = {
        {"every name into its own directory", {"convert", "-d", ".", "*.*"}, 2, "NOTES.TXT",
         "would be written over the source"},
        {"a file into itself", {"convert", "-o", "NOTES.TXT", "NOTES.TXT"}, 0, "NOTES.TXT", "0 files"},
        {"a mistyped pattern", {"convert", "-o", "NOTES.TXT", "typo*.plx"}, 1, "NOTES.TXT", "File not found"},
        {"a mistyped pattern, appending", {"convert", "--append", "-o", "NOTES.TXT", "typo*.plx"}, 1, "NOTES.TXT",
         "File not found"},
        {"a file that is no message", {"convert", "-o", "PHOTO.JPG", "NOTES.TXT"}, 1, "PHOTO.JPG",
         "Invalid file format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserFolder folder;
        const std::string before = ReadFile(folder.File(c.kept));
        const ProgramRun run = RunProgram(folder.dir.Path(), c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(folder.File(c.kept)), before);
        EXPECT_EQ(ReadFile(folder.File("NOTES.TXT")), "my notes\n");
        EXPECT_EQ(fs::file_size(folder.File("PHOTO.JPG")), 14u);
    }
}

TEST(OutputSafety, TheOutputOfAFolderIsNeverReadAsOneOfItsSources) {
    UserFolder folder;
    fs::remove(folder.File("PHOTO.JPG"));
    fs::remove(folder.File("NOTES.TXT"));
    const std::string expected = ConvertOne(folder.File("RECIPE.PLX"), kDefaultFlags).output;
    // The first run creates all.txt, the second finds it among the matches.
    for (int run = 0; run < 2; ++run) {
        const ProgramRun converted = RunProgram(folder.dir.Path(), {"convert", "--ansi", "-o", "all.txt", folder.File("*.*")});
        EXPECT_EQ(converted.status, 0) << converted.err;
        EXPECT_EQ(converted.err, folder.File("RECIPE.PLX") + ": Ok...\n1 file, 1 converted, 0 errors\n");
        EXPECT_EQ(ReadFile(folder.File("all.txt")), expected);
    }
}

TEST(OutputSafety, AnEarlierOutputStaysWhenItsSourceNowFails) {
    UserFolder folder;
    TempDir out;
    WriteTextFile(out.File("RECIPE.txt"), "the earlier output");
    WriteBrokenArticle(folder.File("RECIPE.PLX"));
    const ProgramRun run = RunProgram(folder.dir.Path(), {"convert", "-d", out.Path(), "--ext", "txt", "RECIPE.PLX"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(ReadFile(out.File("RECIPE.txt")), "the earlier output");
}

// Symbolic links and the device that is always full are POSIX.
#ifndef _WIN32
TEST(OutputSafety, ALinkAsDestinationIsFollowedAndStays) {
    UserFolder folder;
    WriteTextFile(folder.File("real.txt"), "kept");
    fs::create_symlink("real.txt", folder.File("link.txt"));
    RunProgram(folder.dir.Path(), {"convert", "-o", "link.txt", "NOTES.TXT"});
    EXPECT_TRUE(fs::is_symlink(folder.File("link.txt")));
    EXPECT_EQ(ReadFile(folder.File("real.txt")), "kept");

    const ProgramRun run = RunProgram(folder.dir.Path(), {"convert", "--ansi", "-o", "link.txt", folder.File("RECIPE.PLX")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(folder.File("link.txt")));
    EXPECT_EQ(ReadFile(folder.File("real.txt")), ConvertOne(folder.File("RECIPE.PLX"), kDefaultFlags).output);
}
#endif

TEST(OutputSafety, StandardOutputAsDestination) {
    UserFolder folder;
    TempDir out;
    const std::string shown = out.File("shown.txt");
    ProgramRun run = RunProgram(folder.dir.Path(), {"convert", "--ansi", "-o", "/dev/stdout", folder.File("RECIPE.PLX")},
                                StdoutTo(shown));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(shown), ConvertOne(folder.File("RECIPE.PLX"), kDefaultFlags).output);
    run = RunProgram(folder.dir.Path(), {"convert", "-o", "/dev/stdout", "typo*"}, StdoutTo(shown));
    EXPECT_EQ(run.status, 1) << run.err;
#ifndef _WIN32
    EXPECT_TRUE(fs::exists("/dev/stdout"));
#endif
    EXPECT_TRUE(fs::exists(shown));
}

TEST(OutputSafety, AClosedErrorStreamNeverTakesTheOutputsPlace) {
    UserFolder folder;
    const ProgramRun run =
        RunProgram(folder.dir.Path(), {"convert", "--ansi", "-o", "out.txt", folder.File("RECIPE.PLX"), "typo*"}, WithoutStderr());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFile(folder.File("out.txt")), ConvertOne(folder.File("RECIPE.PLX"), kDefaultFlags).output);
}

#ifndef _WIN32
// A destination that fails its writes: the device that is always full, reached directly or through
// a link among the output files of -d. A device is written directly: what went before the
// failure has gone out, and the note says so.
TEST(OutputSafety, AFailedWriteIsReportedAndStopsTheRun) {
    UserFolder folder;
    WriteArticle(folder.File("SECOND.PLX"));
    TempDir out;
    fs::create_symlink("/dev/full", out.File("RECIPE.txt"));
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"one file", {"convert", "-o", "/dev/full", "RECIPE.PLX", "SECOND.PLX"},
         "RECIPE.PLX: Error writing the output file...\n"
         "dravlin: error writing /dev/full: No space left on device; what was written before it has gone out: the "
         "files converted whole, the file being written at most in part\n"
         "1 file, 0 converted, 1 error, 1 output file not written\n"},
        {"a file per source", {"convert", "-d", out.Path(), "--ext", "txt", "RECIPE.PLX", "SECOND.PLX"},
         "RECIPE.PLX: Error writing the output file...\n"
         "dravlin: error writing " + out.File("RECIPE.txt") +
             ": No space left on device; what was written before it has gone out: the files converted whole, the "
             "file being written at most in part\n"
             "SECOND.PLX: Ok...\n"
             "2 files, 1 converted, 1 error, 1 output file not written\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunProgram(folder.dir.Path(), c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_TRUE(fs::is_symlink(out.File("RECIPE.txt")));
}

// A regular file that a run cannot write to the end (a file size limit here, a full disk
// elsewhere) keeps nothing of the run, replaced or appended to, and the note says so.
TEST(OutputSafety, AFailedWriteIntoAFileKeepsNothingOfTheRun) {
    UserFolder folder;
    const std::vector<std::string> sources(10, "RECIPE.PLX");  // far beyond the limit below
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "appended" : "replaced");
        WriteTextFile(folder.File("earlier.txt"), "an earlier run\r\n");
        std::vector<std::string> args{"convert", "-o", "earlier.txt"};
        if (append) args.push_back("--append");
        args.insert(args.end(), sources.begin(), sources.end());
        Streams limited;
        limited.fileSizeLimit = 2048;
        const ProgramRun run = RunProgram(folder.dir.Path(), args, limited);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("dravlin: error writing earlier.txt: File too large; nothing of this run was kept in "
                               "it\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(ReadFile(folder.File("earlier.txt")), "an earlier run\r\n");
    }
    // No temporary file is left either.
    EXPECT_EQ(TreeListing(folder.dir.Path()),
              (std::vector<std::string>{"NOTES.TXT", "PHOTO.JPG", "RECIPE.PLX", "earlier.txt"}));
}

TEST(OutputSafety, AListThatCannotBeWrittenIsAnError) {
    TempDir root;
    SmallCabinet().WriteTo(root.Path());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"folders", root.File("CABINET")},
          std::vector<std::string>{"messages", root.File("CABINET/FORUMS.001")}}) {
        const ProgramRun run = RunProgram(root.Path(), args, StdoutTo("/dev/full"));
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(run.err, "dravlin " + args[0] + ": cannot write the list: No space left on device\n");
    }
}
#endif

TEST(OutputSafety, AppendingToAnEarlierExportAddsRowsUnderOneHeading) {
    UserFolder folder;
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(RunProgram(folder.dir.Path(), {"convert", "--database", "--append", "-o", "all.csv", "RECIPE.PLX"})
                      .status,
                  0);
    }
    const std::string csv = ReadFile(folder.File("all.csv"));
    const std::string heading = csv.substr(0, csv.find('\n') + 1);
    EXPECT_EQ(csv.find(heading, 1), std::string::npos) << csv;
    size_t rows = 0;
    for (size_t at = 0; (at = csv.find("\r\n\"RECIPE.PLX\",", at)) != std::string::npos; ++at) ++rows;
    EXPECT_EQ(rows, 2u) << csv;
}

}  // namespace
}  // namespace dravlin::test
