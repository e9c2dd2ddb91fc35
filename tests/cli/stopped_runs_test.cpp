// Runs with several workers stopped in the middle, as the program itself is stopped: the workers
// end their files on engines that are still there, and nothing of the run is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/cli/cabinet_cli_fixtures.h"
#include "tests/support/engine_run.h"

namespace dravlin::test {
namespace {

namespace fs = std::filesystem;

// The entries of a directory whose names begin with a dot.
std::vector<std::string> HiddenEntries(const std::string& directory) {
    std::vector<std::string> hidden;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.') hidden.push_back(name);
    }
    return hidden;
}

struct Stopped {
    int status = -1;  // the exit status, or 128 + the signal that ended the program
    std::string err;
};

// Runs the program with its error stream on a pipe; with a file size limit, writes beyond it
// fail as on a full disk; with a signal, it is sent once the run's hidden directory is beside
// the destination and a moment has passed, while the workers read.
Stopped RunStopped(const std::string& parent, const std::vector<std::string>& args, std::optional<rlim_t> fileSizeLimit,
                   std::optional<int> signal) {
    std::vector<char*> argv{const_cast<char*>(DRAVLIN_PROGRAM)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    Stopped stopped;
    int errPipe[2];
    if (::pipe(errPipe) != 0) return stopped;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(errPipe[1], 2);
        ::close(errPipe[0]);
        ::close(errPipe[1]);
        if (fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*fileSizeLimit, *fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        ::execv(DRAVLIN_PROGRAM, argv.data());
        _exit(127);
    }
    ::close(errPipe[1]);
    if (pid > 0 && signal) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (HiddenEntries(parent).empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::kill(pid, *signal);
    }
    char buffer[4096];
    for (ssize_t got; (got = ::read(errPipe[0], buffer, sizeof buffer)) > 0;) stopped.err.append(buffer, got);
    ::close(errPipe[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid) {
        stopped.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return stopped;
}

#ifdef DRAVLIN_MAIL_EXPORT
// An HTML export with four workers, stopped by SIGTERM or by a write error while three of them
// still read long threads: the reporter ends the run at once, the workers end their files, and
// the program ends as it says, the archive never made and nothing hidden beside it.
TEST(StoppedRuns, AnHtmlExportStoppedWhileItsWorkersReadEndsCleanly) {
    TempDir sources;
    // A short file first, which the reporter takes at once; then threads that take the workers
    // long, the later ones longer, so that they are still read when the run ends.
    WriteTextFile(sources.File("A0.MSG"), ForumMessageBytes("First", std::string(400, 'x') + "\r\n"));
    const std::string body = "A body of a few words that the archive makes into a page.\r\n";
    WriteTextFile(sources.File("A1.THD"), ThreadBytes("Long", 6000, body));
    WriteTextFile(sources.File("A2.THD"), ThreadBytes("Longer", 40000, body));
    WriteTextFile(sources.File("A3.THD"), ThreadBytes("Longest", 40000, body));
    const struct {
        const char* name;
        std::optional<rlim_t> fileSizeLimit;
        std::optional<int> signal;
        int status;
        const char* says;
    } cases[] = {
        {"SIGTERM", std::nullopt, SIGTERM, 128 + SIGTERM, "dravlin: interrupted: nothing of this run was kept"},
        {"a write error", 64, std::nullopt, 2, "; the archive was left as it was\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work;
        const std::string archive = work.File("archive");
        const Stopped run = RunStopped(work.Path(),
                                       {"export", "--html", archive, sources.File("A0.MSG"), sources.File("A1.THD"),
                                        sources.File("A2.THD"), sources.File("A3.THD"), "-j", "4"},
                                       c.fileSizeLimit, c.signal);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(archive));
        EXPECT_EQ(HiddenEntries(work.Path()), std::vector<std::string>{});
    }
}
#endif

}  // namespace
}  // namespace dravlin::test
