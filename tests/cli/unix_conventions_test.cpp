// What people expect of a Unix tool: numbers as typed, errors in words and with the system's
// reason, the standard output as destination, names that cannot drive the terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "cli/convert_plan.h"
#include "cli/interruption.h"
#include "cli/number_options.h"
#include "platform/temporary_files.h"
#include "tests/cli/cabinet_cli_fixtures.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/cli/program_run.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cabinet_fixture.h"

namespace dravlin::test {
namespace {

namespace fs = std::filesystem;

// The engine flags that the option --ansi must amount to: the program's output is compared, byte
// for byte, with what ConvertOne gives under these flags.
constexpr uint16_t kAnsiFlags = OPT_HEADER | OPT_MESSAGE | OPT_ANSI | OPT_WRAP;

// Two messages that anyone may read, in a directory that anyone may enter.
struct SourceSet {
    TempDir dir;
    SourceSet() {
        // The destination test reads A.ART from an unprivileged process. If that process could not
        // enter this directory, the source would fail instead of the destination under test.
        fs::permissions(dir.Path(), fs::perms::all);
        WriteArticle(dir.File("A.ART"));
        WriteStory(dir.File("B.NWS"));
    }
    std::string File(std::string_view name) const { return dir.File(name); }
};

// Leading zeros do not make a number octal: "010" is 10, not 8, and "072" is 72, not 58. The text
// must be digits from end to end, so a sign, a hex prefix, a trailing space and the empty string
// give nullopt. "0000000255" is refused although its value is in range, so the length of the text
// counts as well as its value.
TEST(WholeNumbers, AreDecimalWithinTheirRange) {
    const struct {
        const char* text;
        std::optional<int> value;  // in 0..255
    } cases[] = {
        {"0", 0}, {"010", 10}, {"072", 72}, {"255", 255}, {"0000000255", std::nullopt}, {"256", std::nullopt},
        {"", std::nullopt}, {"-1", std::nullopt}, {"+5", std::nullopt}, {"0x10", std::nullopt}, {"7 ", std::nullopt},
        {"99999999999", std::nullopt},
    };
    // The quotes make the empty string and the trailing space visible in a failure message.
    for (const auto& c : cases) EXPECT_EQ(cli::ParseWholeNumber(c.text, 0, 255), c.value) << '"' << c.text << '"';
}

// A bad number ends the run with status 2, while an option without effect is remarked on and
// leaves the status 0. Range errors name the long option even when -j was typed; the remark in the
// last case names -j as typed.
TEST(ConvertOptions, NumbersAsTypedAndErrorsInWords) {
    SourceSet in;
    TempDir out;
    const struct {
        std::vector<std::string> options;
        int status;
        std::string err;  // a part of the error stream
    } cases[] = {
        {{"--margin", "010"}, 0, "1 file, 1 converted"},
        {{"--line-length", "072"}, 0, "1 file, 1 converted"},
        {{"--margin="}, 2, "--margin must be a whole number from 0 to 20"},
        {{"--margin", "21"}, 2, "--margin must be a whole number from 0 to 20"},
        {{"--line-length", "64"}, 2, "--line-length must be a whole number from 65 to 255"},
        {{"-j", "0"}, 2, "--jobs must be a whole number from 1 to 256"},
        {{"--jobs", "257"}, 2, "--jobs must be a whole number from 1 to 256"},
        {{"-j", "many"}, 2, "--jobs must be a whole number from 1 to 256"},
        {{"--database", "--map"}, 0, "dravlin convert: --map has no effect with --database"},
        {{"--database", "--margin", "4"}, 0, "dravlin convert: --margin has no effect with --database"},
        {{"--no-wrap", "--line-length", "70"}, 0, "dravlin convert: --line-length has no effect with --no-wrap"},
        {{"-j", "4"}, 0, "dravlin convert: -j has no effect with -o: it is always one run"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"convert", "-o", out.File("x.txt")};
        // The options stand before the source, so an option must take its value with it: a "010"
        // left over by --margin would count as another source, and the summary would no longer say
        // "1 file".
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(in.File("A.ART"));
        const CliRun run = RunDravlin(args);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.options) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << ::testing::PrintToString(c.options) << run.err;
    }
    // The messages above do not show which number was used, so this output is compared with the
    // engine's at margin 10 and line length 72. Read as octal, the numbers would be 8 and 58, and
    // 58 is below the smallest line length. Equality also means that nothing the loop left in
    // x.txt remains.
    RunDravlin({"convert", "--ansi", "--margin", "010", "--line-length", "072", "-o", out.File("x.txt"),
                in.File("A.ART")});
    EXPECT_EQ(ReadFile(out.File("x.txt")), ConvertOne(in.File("A.ART"), kAnsiFlags, 10, 72).output);
}

TEST(ConvertOptions, JobsNeverOutnumberTheFilesNorTheLimit) {
    // More files than the limit give the limit, a few files give one job each, and no files still
    // give at least one job.
    EXPECT_EQ(cli::JobCount(1000), cli::kMaxJobs);
    EXPECT_EQ(cli::JobCount(3), 3u);
    EXPECT_GE(cli::JobCount(0), 1u);
}

TEST(StandardOutput, DashIsTheStandardOutputAndNoFileNamedDash) {
    SourceSet in;
    TempDir cwd;
    // The program runs in cwd, which is where a file named "-" would turn up if the dash were
    // taken for a relative path.
    const ProgramRun run = RunProgram(cwd.Path(), {"convert", "--ansi", "-o", "-", in.File("A.ART"), in.File("B.NWS")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The two conversions follow each other in the order of the arguments. The status lines go to
    // the error stream, so they do not mix with the converted text.
    EXPECT_EQ(run.out, ConvertOne(in.File("A.ART"), kAnsiFlags).output + ConvertOne(in.File("B.NWS"), kAnsiFlags).output);
    EXPECT_EQ(run.err, in.File("A.ART") + ": Ok...\n" + in.File("B.NWS") + ": Ok...\n2 files, 2 converted, 0 errors\n");
    EXPECT_FALSE(fs::exists(cwd.File("-")));
    // Onto a file that the shell opened: after what it holds, never replacing it.
    WriteTextFile(cwd.File("log.txt"), "before\n");
    const ProgramRun appended = RunProgram(cwd.Path(), {"convert", "--database", "-o", "-", in.File("A.ART")});
    EXPECT_EQ(appended.status, 0) << appended.err;
    // With position 0, rfind can match at the very start only, so this asks whether the output
    // begins with the heading.
    EXPECT_EQ(appended.out.rfind("\"File\",\"Type\"", 0), 0u) << "an empty output gets the heading";
#ifdef DRAVLIN_MAIL_EXPORT
    const ProgramRun mbox = RunProgram(cwd.Path(), {"export", "--mbox", "-", in.File("A.ART")});
    EXPECT_EQ(mbox.status, 0) << mbox.err;
    // An mbox message opens with a "From " line, so this text must be the first thing written.
    EXPECT_EQ(mbox.out.rfind("From ", 0), 0u) << mbox.out;
    // The line feed in front proves that the subject starts a line of its own and is not found
    // inside another one.
    EXPECT_NE(mbox.out.find("\nSubject: Weather\n"), std::string::npos) << mbox.out;
    EXPECT_FALSE(fs::exists(cwd.File("-")));
#endif
}

// A help or a version that the standard output cannot take is an error with the system's
// reason, never a success.
TEST(StandardOutput, AHelpThatCannotBeWrittenFails) {
    TempDir cwd;
    const struct {
        std::vector<std::string> args;
        const char* text;
    } cases[] = {
        {{"--help"}, "help"},
        {{"convert", "--help"}, "help"},
#ifdef DRAVLIN_MAIL_EXPORT
        {{"export", "-h"}, "help"},
#endif
        {{"folders", "--help"}, "help"},
        {{"messages", "--help"}, "help"},
        {{"--version"}, "version"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(cwd.Path(), c.args, StdoutTo("/dev/full"));
        EXPECT_EQ(run.status, 2) << c.args[0];
        EXPECT_EQ(run.err, std::string("dravlin: cannot write the ") + c.text + ": No space left on device\n")
            << c.args[0];
        EXPECT_EQ(RunProgram(cwd.Path(), c.args).status, 0) << c.args[0];
    }
}

// Every destination that cannot be written says why, writes nothing and exits with 2.
TEST(Reasons, ADestinationThatCannotBeWrittenSaysWhy) {
    SourceSet in;
    TempDir out;
    // The directory is open to everyone, so that the permission refusal comes from the locked
    // directory alone. The program runs unprivileged below because root would pass the mode
    // checks.
    fs::permissions(out.Path(), fs::perms::all);
    fs::create_directory(out.File("locked"));
    // Everyone may read and search the directory but nobody may write to it (0555): the path
    // resolves, and creating x.txt in it is what fails.
    fs::permissions(out.File("locked"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    WriteStory(out.File("story.nws"));
    const struct {
        std::string destination;
        std::string reason;
    } cases[] = {
        {out.Path(), "Is a directory"},
        {out.File("missing/x.txt"), "No such file or directory"},
        {out.File("locked/x.txt"), "Permission denied"},
        {out.File("story.nws"), "it is a CIM file, which is never overwritten"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(out.Path(), {"convert", "-o", c.destination, in.File("A.ART")}, AsUnprivileged());
        EXPECT_EQ(run.status, 2) << run.err;
        // The whole error stream is compared. The summary counts 0 files because a refused
        // destination ends the run before the source is counted.
        EXPECT_EQ(run.err, "dravlin: cannot write " + c.destination + ": " + c.reason +
                               "\n0 files, 0 converted, 0 errors, 1 output file not written\n");
    }
    // The story keeps its bytes and the locked directory stays empty, so a refused destination is
    // neither truncated nor left with a stray temporary file beside it.
    EXPECT_EQ(ReadFile(out.File("story.nws")), StoryBytes());
    EXPECT_TRUE(fs::is_empty(out.File("locked")));
}

TEST(Reasons, ASourceThatCannotBeOpenedSaysWhy) {
    TempDir in;
    fs::permissions(in.Path(), fs::perms::all);
    WriteArticle(in.File("locked.art"));
    // Write permission alone means that opening for reading is refused even to the owner.
    fs::permissions(in.File("locked.art"), fs::perms::owner_write);
    fs::create_directory(in.File("folder.art"));
    ::mkfifo(in.File("pipe.art").c_str(), 0666);
    // The target is the link's own name, relative to the directory it lies in, so resolving it
    // goes round in a circle until the system gives up.
    fs::create_symlink("loop.art", in.File("loop.art"));
    // One path component of 304 bytes, above the 255 that common Unix file systems allow.
    const std::string tooLong = in.File(std::string(300, 'n') + ".art");
    // The line is what follows the path in the error stream. A file that is simply missing gets
    // the bare message; the other failures add the system's or the program's reason in
    // parentheses. The pipe has no writer, so a plain blocking open for reading would hang here
    // instead of reporting.
    const struct {
        std::string source;
        std::string line;
    } cases[] = {
        {in.File("locked.art"), ": Error: File not found... (Permission denied)"},
        {in.File("folder.art"), ": Error: File not found... (Is a directory)"},
        {in.File("pipe.art"), ": Error: File not found... (Not a regular file)"},
        {in.File("loop.art"), ": Error: File not found... (Too many levels of symbolic links)"},
        {tooLong, ": Error: File not found... (File name too long)"},
        {in.File("missing.art"), ": Error: File not found..."},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(in.Path(), {"convert", "-o", "-", c.source}, AsUnprivileged());
        // A source that fails gives status 1, whereas a destination that fails gives 2.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.source + c.line + "\n1 file, 0 converted, 1 error\n");
    }
}

// The directory search found the file: an open that fails is an error with its reason in every
// cabinet run, as for a file given by a pattern. Only a file that opened and is no message is
// passed over.
TEST(Reasons, ACabinetMessageThatCannotBeOpenedIsAnError) {
    TempDir root;
    WriteCabinetWithALockedMessage(root.Path());
    const std::string folder = root.File("CABINET/FORUMS.001/");
    const std::string lines = folder + "A.MSG: Ok...\n" + folder +
                              "B.MSG: Error: File not found... (Permission denied)\n2 files, 1 converted, 1 error\n";
    const std::vector<std::string> destinations[] = {
        {"-o", "all.txt"},
        {"-o", "all.csv", "--database"},
        {"-d", "text", "--ext", "txt"},
        {"-d", "text", "-j", "2"},
    };
    for (const std::vector<std::string>& destination : destinations) {
        std::vector<std::string> args{"convert", "--cabinet", root.File("CABINET")};
        args.insert(args.end(), destination.begin(), destination.end());
        const ProgramRun run = RunProgram(root.Path(), args, AsUnprivileged());
        EXPECT_EQ(run.status, 1) << ::testing::PrintToString(destination);
        EXPECT_EQ(run.err, lines) << ::testing::PrintToString(destination);
        if (destination[0] == "-d") {
            EXPECT_EQ(TreeListing(root.File("text")).size(), 1u) << ::testing::PrintToString(destination);
            fs::remove_all(root.File("text"));
        }
    }
}

// The limit of descriptors that leaves `free` of them to the program that RunProgram starts,
// which inherits the test's own (a test runner's included) and two more of RunProgram's.
rlim_t LimitLeavingFree(int free) {
    int taken = 2;
    for (int fd = 0;; ++fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags != -1 && (flags & FD_CLOEXEC) == 0) ++taken;
        if (fd + 1 - taken >= free) return static_cast<rlim_t>(fd + 1);
    }
}

// Under a limit of a few descriptors, fewer than the files that a run opens ahead, every
// message of a cabinet is converted into the one output file.
TEST(Reasons, AFewDescriptorsLeaveNoCabinetMessageOut) {
    constexpr int kMessages = 60;
    TempDir root;
    CabinetFixture cabinet;
    cabinet.keyFile = {{"FORUMS", "001", "Forums"}};
    for (int i = 0; i < kMessages; ++i) {
        cabinet.files.push_back({"CABINET/FORUMS.001/M" + std::to_string(i) + ".MSG",
                                 ForumMessageBytes("Message " + std::to_string(i), "Body\r\n")});
    }
    cabinet.WriteTo(root.Path());
    Streams few;
    few.openFileLimit = LimitLeavingFree(5);
    for (const char* output : {"all.txt", "all.csv"}) {
        std::vector<std::string> args{"convert", "-q", "-o", output, "--cabinet", "CABINET"};
        if (std::string_view(output) == "all.csv") args.push_back("--database");
        const ProgramRun run = RunProgram(root.Path(), args, few);
        EXPECT_EQ(run.status, 0) << output;
        EXPECT_EQ(run.err, "60 files, 60 converted, 0 errors\n") << output;
    }
}

TEST(Reasons, AListThatCannotBeReadWhollyFails) {
    TempDir root;
    fs::permissions(root.Path(), fs::perms::all);
    SmallCabinet().WriteTo(root.Path());
    const std::string folder = root.File("CABINET/FORUMS.001");
    // The listing of the intact folder is the yardstick for the next run, so the test stops here
    // if it cannot be made.
    const ProgramRun whole = RunProgram(root.Path(), {"messages", folder}, AsUnprivileged());
    ASSERT_EQ(whole.status, 0) << whole.err;

    // The content does not matter, because the file cannot be opened for reading.
    WriteTextFile(folder + "/LOCKED.MSG", "whatever it is");
    fs::permissions(folder + "/LOCKED.MSG", fs::perms::owner_write);
    ProgramRun run = RunProgram(root.Path(), {"messages", folder}, AsUnprivileged());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, whole.out) << "the messages that can be read are listed";
    EXPECT_EQ(run.err, "dravlin messages: cannot read " + folder + "/LOCKED.MSG: Permission denied\n");

    // Mode 0700 still lets the owner in, so the refusal expected here depends on the program
    // running as a user other than the folder's owner.
    fs::permissions(folder, fs::perms::owner_all);
    run = RunProgram(root.Path(), {"messages", folder}, AsUnprivileged());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "dravlin messages: cannot read " + folder + ": Permission denied\n");
}

TEST(Reasons, AKeyFileThatEndsInsideARecordIsNamedDamaged) {
    TempDir root;
    CabinetFixture cabinet;
    cabinet.keyFile = {{"FIRST", "001", "First"}, {"SECOND", "002", "Second"}};
    cabinet.WriteTo(root.Path());
    const std::string keyFile = root.File("CABINET/CABINET.DAT");
    // Taking seven bytes off the end cuts into the last record, "Second". The record before it
    // stays whole and must still be listed.
    fs::resize_file(keyFile, fs::file_size(keyFile) - 7);
    const CliRun run = RunDravlin({"folders", root.File("CABINET")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("First"), std::string::npos);
    EXPECT_EQ(run.out.find("Second"), std::string::npos);
    EXPECT_EQ(run.err, "dravlin folders: " + keyFile +
                           " is damaged: it ends inside a record; the folders before it are listed\n");
}

// A crafted cabinet cannot send escape sequences to the terminal through a listing or a status line.
// C0, DEL and C1 controls (U+009B from a name, U+009D from the Windows-1252 byte 0x9D that is no
// character), bidirectional controls and bytes that are no UTF-8: in listings and status lines
// each byte shows as \ooo, the output files keep their bytes.
TEST(Terminal, ControlCharactersOfNamesAreShownEscaped) {
    TempDir folder;
    // Raw bytes and how they must be shown, three octal digits to a byte: U+009B is C2 9B in UTF-8
    // and shows as \302\233. A lone E9 in a name is no UTF-8 and shows as \351, while in a subject
    // the same byte is Windows-1252 and shows as an accented e. The "csi" name is split into two
    // literals because the hex escape would otherwise swallow the digits 31.
    const struct {
        std::string name;
        std::string subject;
        std::string shownName;
        std::string shownSubject;
    } cases[] = {
        {"red\x1b[31m.art", "Bell\x07 and \x1b]0;title\x07", "red\\033[31m.art", "Bell\\007 and \\033]0;title\\007"},
        {"csi\xC2\x9B"
         "31m.art",
         "No character \x9D, DEL \x7F", "csi\\302\\23331m.art", "No character \\235, DEL \\177"},
        {"bidi\xE2\x80\xAEtxt.art", "Caf\xE9 \x81", "bidi\\342\\200\\256txt.art", "Caf\xC3\xA9 \\201"},
        {"latin1-\xE9t\xE9.art", "plain", "latin1-\\351t\\351.art", "plain"},
    };
    for (const auto& c : cases) WriteArticle(folder.File(c.name), c.subject);
    const CliRun list = RunDravlin({"messages", folder.Path()});
    EXPECT_EQ(list.status, 0);
    const CliRun convert = RunDravlin({"convert", "-o", folder.File("out.txt"), folder.File("*.art")});
    EXPECT_EQ(convert.status, 0);
    for (const std::string& shown : {list.out, convert.err}) {
        // These are the control bytes themselves, the UTF-8 forms that 0x9D and 0x81 could take,
        // and a bare E9. The accented e that a subject may show is C3 A9, which does not match.
        for (const char* raw : {"\x1b", "\x07", "\x7F", "\xC2\x9B", "\xC2\x9D", "\xC2\x81", "\xE2\x80\xAE", "\xE9"}) {
            EXPECT_EQ(shown.find(raw), std::string::npos) << ::testing::PrintToString(raw) << "\n" << shown;
        }
    }
    for (const auto& c : cases) {
        // The two spaces tie the match to the end of the column, so anything left over after the
        // name would be noticed.
        EXPECT_NE(list.out.find(c.shownName + "  "), std::string::npos) << c.shownName << "\n" << list.out;
        EXPECT_NE(list.out.find("  " + c.shownSubject + "  "), std::string::npos) << c.shownSubject << "\n" << list.out;
        EXPECT_NE(convert.err.find(folder.File(c.shownName) + ": Ok...\n"), std::string::npos) << convert.err;
    }
    // So do the reasons of a failure.
    TempDir broken;
    // The sequence in this name clears the screen on common terminals, so an error message that
    // quoted it raw would wipe the text before it.
    WriteBrokenArticle(broken.File("cut\x1b[2J.art"));
    EXPECT_EQ(RunDravlin({"messages", broken.Path()}).err,
              "dravlin messages: the message file " + broken.File("cut\\033[2J.art") +
                  " cannot be opened or its header cannot be read\n");
    // The output keeps the bytes.
    const std::string output = ReadFile(folder.File("out.txt"));
    EXPECT_NE(output.find("Bell\x07"), std::string::npos);
    // In the UTF-8 output file the byte 0x9D becomes U+009D, written C2 9D, and not the visible
    // \235 of the listing.
    EXPECT_NE(output.find("No character \xC2\x9D"), std::string::npos);
}

// A file that is not yet in place under a name of its own (a hidden temporary file where the
// host has no unnamed files, a Maildir's tmp/ file): the signal that ends the program removes it
// first; an interruption that only stops the run keeps it for the run to finish.
TEST(Signals, ThePendingFilesGoWithTheSignalThatEndsTheProgram) {
    // A first SIGINT, SIGTERM or SIGHUP asks the run to stop, and a second one, of the same kind
    // or another, ends the program. SIGUSR1 ends it at once.
    const struct {
        const char* name;
        std::vector<int> signals;
        bool ignoreInterrupt;  // SIGINT ignored when the program started, as for a background job
        bool cleared;          // the file was put in place before the signals
        int endedBy;           // 0: the program went on
    } cases[] = {
        {"one interruption", {SIGINT}, false, false, 0},
        {"a second interruption", {SIGINT, SIGINT}, false, false, SIGINT},
        {"SIGTERM, then SIGHUP", {SIGTERM, SIGHUP}, false, false, SIGHUP},
        {"SIGHUP, then SIGINT", {SIGHUP, SIGINT}, false, false, SIGINT},
        {"a signal that ends any program", {SIGUSR1}, false, false, SIGUSR1},
        {"a file already in place", {SIGINT, SIGINT}, false, true, SIGINT},
        {"interruptions ignored since the start", {SIGINT, SIGINT}, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File(".out.txt.Ab12Cd");
        // The file is written before the fork, so whether it exists afterwards depends on the
        // child alone.
        WriteTextFile(path, "half a run");
        // The signals are raised in a child, so that they end the child and not the test program.
        const pid_t pid = ::fork();
        if (pid == 0) {
            // This comes before the guard is made, because the guard has to find SIGINT ignored
            // and leave it so.
            if (c.ignoreInterrupt) ::signal(SIGINT, SIG_IGN);
            const cli::InterruptionGuard guard;
            platform::PendingName pending;
            pending.Set(path);
            if (c.cleared) pending.Clear();
            // In this single-threaded child raise returns after the signal has been handled, so
            // the signals take effect one by one in the order listed.
            for (const int signal : c.signals) ::raise(signal);
            // Reached when no signal ended the child. Status 0 means that InterruptingSignal()
            // reports the first signal, or 0 where interruptions are ignored; 3 means that it does
            // not. _exit runs neither destructors nor exit handlers, so what becomes of the file
            // is the work of the signals alone.
            _exit(cli::InterruptingSignal() == (c.ignoreInterrupt ? 0 : c.signals.front()) ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (c.endedBy != 0) {
            // The child must die of the signal itself, so that its parent can see the cause; an
            // ordinary exit with an error code would not do.
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), c.endedBy);
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        // The file remains if the program went on, or if its name was cleared first: a file in
        // place is a finished output that a later signal must not take away.
        EXPECT_EQ(fs::exists(path), c.endedBy == 0 || c.cleared);
    }
}

}  // namespace
}  // namespace dravlin::test
