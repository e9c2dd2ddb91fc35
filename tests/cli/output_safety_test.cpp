// The program itself, started as a shell starts it: what a mistyped destination, a destination
// that is a source, a link or a full device does to the user's files. Nothing is lost, and every
// failed write is reported.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "platform/paths.h"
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

// Each run that names a file of the user's where a careless run would overwrite or delete it:
// the file stays as it was.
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

// A folder converted into itself: the second run passes over the outputs of the first, which
// are the files it writes again; a message at an output's name is still never written over.
TEST(OutputSafety, TheOutputsOfAnEarlierRunIntoTheFolderAreNoSources) {
    TempDir dir;
    WriteArticle(dir.File("RECIPE.PLX"));
    WriteStory(dir.File("STORY.NWS"));
    const std::vector<std::string> args{"convert", "-d", ".", "--ext", "txt", "*.*"};
    const ProgramRun first = RunProgram(dir.Path(), args);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string recipe = ReadFile(dir.File("RECIPE.txt"));
    const ProgramRun second = RunProgram(dir.Path(), args);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, first.err);
    EXPECT_EQ(ReadFile(dir.File("RECIPE.txt")), recipe);

    WriteStory(dir.File("STORY.txt"));
    const ProgramRun refused = RunProgram(dir.Path(), args);
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_NE(refused.err.find("would both be written to " + platform::JoinPath(".", "STORY.txt")), std::string::npos)
        << refused.err;
    EXPECT_EQ(ReadFile(dir.File("STORY.txt")), StoryBytes());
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
        // A write error ends the whole command: no further file is started.
        {"a file per source", {"convert", "-d", out.Path(), "-j", "1", "--ext", "txt", "RECIPE.PLX", "SECOND.PLX"},
         "RECIPE.PLX: Error writing the output file...\n"
         "dravlin: error writing " + out.File("RECIPE.txt") +
             ": No space left on device; what was written before it has gone out: the files converted whole, the "
             "file being written at most in part\n"
             "dravlin: the run stopped at the write error: 1 file was not converted; the output files finished "
             "stay\n"
             "1 file, 0 converted, 1 error, 1 output file not written\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunProgram(folder.dir.Path(), c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_TRUE(fs::is_symlink(out.File("RECIPE.txt")));
    EXPECT_FALSE(fs::exists(out.File("SECOND.txt")));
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
        // The summary counts none of the files as converted: their output was not kept.
        EXPECT_NE(run.err.find(", 0 converted, "), std::string::npos) << run.err;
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

// Every name in a directory tree that begins with a dot: a hidden temporary file left behind.
std::vector<std::string> HiddenFiles(const std::string& root) {
    std::vector<std::string> hidden;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().filename().string().front() == '.') hidden.push_back(entry.path().string());
    }
    return hidden;
}

// A database heading written at open once counted as output: each of these runs left only the
// heading, in place of an earlier export or in a new file. The heading alone is no output.
TEST(OutputSafety, TheHeadingAloneIsNoOutput) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* destination;
        bool earlier;  // the destination holds an earlier export, which stays whole
    } cases[] = {
        {"every source invalid", {"convert", "--database", "-o", "export.csv", "NOTES.TXT", "BROKEN.PLX"},
         "export.csv", true},
        {"a mistyped pattern", {"convert", "--database", "-o", "export.csv", "typo*.plx"}, "export.csv", true},
        {"-d onto an earlier output", {"convert", "--database", "-d", ".", "--ext", "csv", "BROKEN.PLX"},
         "BROKEN.csv", true},
        {"--append onto a new file", {"convert", "--database", "--append", "-o", "new.csv", "typo*.plx"},
         "new.csv", false},
        {"onto a new file", {"convert", "--database", "-o", "new.csv", "BROKEN.PLX"}, "new.csv", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserFolder folder;
        WriteBrokenArticle(folder.File("BROKEN.PLX"));
        std::string earlier;
        if (c.earlier) {
            const ProgramRun first =
                RunProgram(folder.dir.Path(), {"convert", "--database", "-o", c.destination, "RECIPE.PLX"});
            ASSERT_EQ(first.status, 0) << first.err;
            earlier = ReadFile(folder.File(c.destination));
            ASSERT_NE(earlier.find("\"RECIPE.PLX\""), std::string::npos) << earlier;
        }
        const ProgramRun run = RunProgram(folder.dir.Path(), c.args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(fs::exists(folder.File(c.destination)), c.earlier);
        if (c.earlier) {
            EXPECT_EQ(ReadFile(folder.File(c.destination)), earlier);
        }
        EXPECT_EQ(HiddenFiles(folder.dir.Path()), std::vector<std::string>{});
    }
}

// The cabinet's key file was overwritten by a run aimed at it, and the cabinet lost its folders.
TEST(OutputSafety, TheKeyFileOfACabinetIsNeverADestination) {
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"into one file", {"convert", "-o", "CABINET/CABINET.DAT", "--cabinet", "CABINET"}},
        {"appending", {"convert", "--append", "-o", "CABINET/CABINET.DAT", "W.ART"}},
        {"a file per source", {"convert", "-d", "CABINET", "--ext", "DAT", "CABINET.ART"}},
#ifdef DRAVLIN_MAIL_EXPORT
        {"an mbox", {"export", "--mbox", "CABINET/CABINET.DAT", "W.ART"}},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        SmallCabinet().WriteTo(root.Path());
        WriteArticle(root.File("W.ART"));
        WriteArticle(root.File("CABINET.ART"));
        const std::string keyFile = ReadFile(root.File("CABINET/CABINET.DAT"));
        const ProgramRun run = RunProgram(root.Path(), c.args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("CABINET.DAT: it is the key file of a CIM filing cabinet"), std::string::npos)
            << run.err;
        EXPECT_EQ(ReadFile(root.File("CABINET/CABINET.DAT")), keyFile);
        EXPECT_EQ(RunProgram(root.Path(), {"folders", "CABINET"}).status, 0);
    }
}

#ifndef _WIN32
// A private file came back readable by everyone, and owned by whoever ran the program.
TEST(OutputSafety, APrivateDestinationStaysPrivate) {
    const bool root = ::geteuid() == 0;
    const std::vector<std::string> runs[] = {
        {"convert", "-o", "private.txt", "RECIPE.PLX"},
        {"convert", "--append", "-o", "private.txt", "RECIPE.PLX"},
#ifdef DRAVLIN_MAIL_EXPORT
        {"export", "--mbox", "private.txt", "RECIPE.PLX"},
#endif
    };
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[1]);
        UserFolder folder;
        const std::string path = folder.File("private.txt");
        WriteTextFile(path, "mine\n");
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        // Owned by another user, which only root can arrange; root may give the file back.
        if (root) {
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        }
        const ProgramRun run = RunProgram(folder.dir.Path(), args);
        EXPECT_EQ(run.status, 0) << run.err;
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_uid, root ? kNobody : ::geteuid());
        EXPECT_NE(ReadFile(path), "mine\n");
    }
}

// A loop of links was replaced by a regular file of the run.
TEST(OutputSafety, ALoopOfLinksIsRefusedWithItsReason) {
    const std::vector<std::string> runs[] = {
        {"convert", "-o", "loop.txt", "RECIPE.PLX"},
        {"convert", "--append", "-o", "loop.txt", "RECIPE.PLX"},
        {"convert", "-d", ".", "--ext", "txt", "RECIPE.PLX"},
#ifdef DRAVLIN_MAIL_EXPORT
        {"export", "--mbox", "loop.txt", "RECIPE.PLX"},
#endif
    };
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[1] + " " + args[2]);
        UserFolder folder;
        fs::create_symlink("loop.txt", folder.File("loop.txt"));
        fs::create_symlink("RECIPE.txt", folder.File("RECIPE.txt"));
        const ProgramRun run = RunProgram(folder.dir.Path(), args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("Too many levels of symbolic links"), std::string::npos) << run.err;
        EXPECT_TRUE(fs::is_symlink(folder.File("loop.txt")));
        EXPECT_TRUE(fs::is_symlink(folder.File("RECIPE.txt")));
    }
}

// A closed standard output took the output quietly, and the run said it succeeded.
TEST(OutputSafety, AClosedStandardOutputIsAnError) {
    TempDir root;
    SmallCabinet().WriteTo(root.Path());
    WriteArticle(root.File("W.ART"));
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"convert", "-o", "-", "W.ART"}, "Bad file descriptor"},
        {{"convert", "--database", "-o", "/dev/stdout", "W.ART"}, "Bad file descriptor"},
        {{"messages", "CABINET/FORUMS.001"}, "cannot write the list: Bad file descriptor"},
        {{"folders", "CABINET"}, "cannot write the list: Bad file descriptor"},
#ifdef DRAVLIN_MAIL_EXPORT
        {{"export", "--mbox", "-", "W.ART"}, "Bad file descriptor"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const std::vector<std::string> before = TreeListing(root.Path());
        const ProgramRun run = RunProgram(root.Path(), c.args, WithoutStdout());
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(TreeListing(root.Path()), before);
    }
}

// -d onto a full disk went on file after file. Each output file is a run of its own, and a write
// error ends the command: the files finished stay, the one being written is removed, no further
// one is started. Files larger than the limit fail as on a full disk.
TEST(OutputSafety, AFullDiskEndsTheWholeCommand) {
    TempDir folder;
    WriteArticle(folder.File("A.PLX"));
    WriteArticle(folder.File("B.PLX"), "Big", std::string(30 * 1024, 'x') + "\r\n");
    WriteArticle(folder.File("C.PLX"));
    WriteArticle(folder.File("D.PLX"));
    TempDir out;
    WriteTextFile(out.File("B.txt"), "the earlier output");
    Streams limited;
    limited.fileSizeLimit = 16 * 1024;
    const ProgramRun run = RunProgram(
        folder.Path(), {"convert", "--ansi", "-d", out.Path(), "-j", "1", "--ext", "txt", folder.File("*.PLX")}, limited);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, folder.File("A.PLX") + ": Ok...\n" + folder.File("B.PLX") +
                           ": Error writing the output file...\n"
                           "dravlin: error writing " + out.File("B.txt") +
                           ": File too large; nothing of this run was kept in it\n"
                           "dravlin: the run stopped at the write error: 2 files were not converted; the output "
                           "files finished stay\n"
                           "2 files, 1 converted, 1 error, 1 output file not written\n");
    EXPECT_EQ(ReadFile(out.File("A.txt")), ConvertOne(folder.File("A.PLX"), kDefaultFlags).output);
    EXPECT_EQ(ReadFile(out.File("B.txt")), "the earlier output");
    EXPECT_FALSE(fs::exists(out.File("C.txt")));
    EXPECT_FALSE(fs::exists(out.File("D.txt")));
    EXPECT_EQ(HiddenFiles(out.Path()), std::vector<std::string>{});
}

// Under -j the files in flight when one cannot be written are removed too: whatever the timing,
// every output file that stays is whole and counted, and nothing else is left.
TEST(OutputSafety, AFullDiskUnderJobsKeepsOnlyWholeCountedFiles) {
    TempDir folder;
    const std::string big = std::string(30 * 1024, 'x') + "\r\n";
    for (int i = 0; i < 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%02d.PLX", i);
        WriteArticle(folder.File(name), "Subject", i % 7 == 6 ? big : kArticleBody);
    }
    TempDir out;
    Streams limited;
    limited.fileSizeLimit = 16 * 1024;
    const ProgramRun run = RunProgram(folder.Path(), {"convert", "--ansi", "-d", out.Path(), "-j", "8", folder.File("*.PLX")}, limited);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(HiddenFiles(out.Path()), std::vector<std::string>{});
    size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(out.Path())) {
        const std::string name = entry.path().stem().string();
        EXPECT_EQ(ReadFile(entry.path().string()), ConvertOne(folder.File(name + ".PLX"), kDefaultFlags).output)
            << name;
        EXPECT_NE(run.err.find(folder.File(name + ".PLX: Ok...")), std::string::npos) << name << "\n" << run.err;
        ++kept;
    }
    EXPECT_NE(run.err.find(std::to_string(kept) + " converted"), std::string::npos) << run.err;
    // The files without a status line were left out, and the note counts them; the other workers
    // may have finished every file before the first failure, and then none was.
    size_t reported = 0;
    for (const std::string line : {".PLX: Ok...\n", ".PLX: Error writing the output file...\n"}) {
        for (size_t at = run.err.find(line); at != std::string::npos; at = run.err.find(line, at + 1)) ++reported;
    }
    const size_t leftOut = 40 - reported;
    EXPECT_EQ(run.err.find("the run stopped at the write error: " + std::to_string(leftOut) +
                           (leftOut == 1 ? " file was" : " files were") + " not converted") != std::string::npos,
              leftOut > 0)
        << run.err;
}

// Output of many files goes out in large blocks, written while the next files convert: a block
// that fails stops the run at the file being converted, and nothing of the run is kept.
TEST(OutputSafety, ABlockThatFailsBehindTheConversionKeepsNothingOfTheRun) {
    TempDir folder;
    const std::string body = std::string(30 * 1024, 'x') + "\r\n";
    for (int i = 0; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%02d.PLX", i);
        WriteArticle(folder.File(name), "Subject", body);
    }
    WriteTextFile(folder.File("earlier.txt"), "an earlier run\r\n");
    Streams limited;
    limited.fileSizeLimit = 1024 * 1024;  // a third of the output
    const ProgramRun run = RunProgram(folder.Path(), {"convert", "-o", "earlier.txt", "*.PLX"}, limited);
    EXPECT_EQ(run.status, 2);
    const size_t failed = run.err.find(": Error writing the output file...\n");
    ASSERT_NE(failed, std::string::npos) << run.err;
    // The run stopped there: no file after it was converted.
    EXPECT_EQ(run.err.find(": Ok...", failed), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("dravlin: error writing earlier.txt: File too large; nothing of this run was kept in it\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFile(folder.File("earlier.txt")), "an earlier run\r\n");
    EXPECT_EQ(HiddenFiles(folder.Path()), std::vector<std::string>{});
}
#endif

}  // namespace
}  // namespace dravlin::test
