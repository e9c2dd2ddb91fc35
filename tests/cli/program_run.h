// Runs the dravlin program itself, as a shell starts it: in a directory, with its standard
// streams redirected, a stream closed, or as another user.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/engine_run.h"

namespace dravlin::test {

struct ProgramRun {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;  // when the standard output was not given a file of the test's own
    std::string err;
};

struct Streams {
    std::optional<std::string> stdoutFile;  // else a file of the run's own, returned as out
    bool closeStderr = false;               // as `2>&-` does
    bool closeStdout = false;               // as `>&-` does
#ifndef _WIN32
    std::optional<uid_t> user;              // run as this user (the test must be root)
    // Writes beyond this many bytes of a file fail (EFBIG), as on a full disk.
    std::optional<rlim_t> fileSizeLimit;
    // At most this many descriptors open at once (RLIMIT_NOFILE).
    std::optional<rlim_t> openFileLimit;
#endif
};

// Streams with the standard output into that file, or with the error stream closed.
inline Streams StdoutTo(std::string file) {
    Streams streams;
    streams.stdoutFile = std::move(file);
    return streams;
}
inline Streams WithoutStderr() {
    Streams streams;
    streams.closeStderr = true;
    return streams;
}
inline Streams WithoutStdout() {
    Streams streams;
    streams.closeStdout = true;
    return streams;
}

}  // namespace dravlin::test

#ifdef _WIN32
#include "tests/cli/program_run_windows.h"
#else
namespace dravlin::test {

// The program as another user can start it wherever the checkout lies: a copy in a directory
// that every user may enter (a checkout under a directory of mode 0700, as mktemp -d makes or
// /root is, cannot be entered by them). The program links the engine in, so it needs nothing
// else of the build tree.
inline const std::string& ProgramForEveryUser() {
    static const TempDir directory;
    static const std::string program = [] {
        namespace fs = std::filesystem;
        const fs::perms everyUser = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec;
        fs::permissions(directory.Path(), everyUser);
        const std::string copy = directory.File("dravlin");
        fs::copy_file(DRAVLIN_PROGRAM, copy);
        fs::permissions(copy, everyUser);
        return copy;
    }();
    return program;
}

inline ProgramRun RunProgram(const std::string& directory, const std::vector<std::string>& args,
                             const Streams& streams = {}) {
    TempDir scratch;
    const std::string errFile = scratch.File("err");
    const std::string outFile = streams.stdoutFile.value_or(scratch.File("out"));
    const std::string program = streams.user ? ProgramForEveryUser() : std::string(DRAVLIN_PROGRAM);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(out, 1);
        if (streams.fileSizeLimit) {
            // The signal ignored, a write beyond the limit fails as a write onto a full disk does.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*streams.fileSizeLimit, *streams.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        if (streams.openFileLimit) {
            const rlimit limit{*streams.openFileLimit, *streams.openFileLimit};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
        }
        if (streams.closeStderr) {
            ::close(2);
        } else {
            ::dup2(::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), 2);
        }
        if (streams.closeStdout) ::close(1);  // after the error stream, which would take its number
        if (streams.user && (::setgid(*streams.user) != 0 || ::setuid(*streams.user) != 0)) _exit(126);
        if (::chdir(directory.c_str()) != 0) _exit(126);
        ::execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::filesystem::exists(errFile)) run.err = ReadFile(errFile);
    if (!streams.stdoutFile && std::filesystem::exists(outFile)) run.out = ReadFile(outFile);
    return run;
}

// A user without rights of its own, so that permission tests mean the same as root: nobody.
inline constexpr uid_t kNobody = 65534;

// Runs as nobody when the test runs as root (which reads every file), else as the test's user.
inline Streams AsUnprivileged(Streams streams = {}) {
    if (::geteuid() == 0) streams.user = kNobody;
    return streams;
}

}  // namespace dravlin::test
#endif
