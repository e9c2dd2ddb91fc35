#include "platform/read_ahead.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::test {
namespace {

using platform::InputFile;
using platform::ReadAhead;

void WriteFile(const std::string& path, const std::string& bytes) {
    CimWriter().Bytes(bytes).WriteTo(path);
}

// What a file taken from the read-ahead holds from its position on.
std::string Rest(InputFile& in) {
    std::string text;
    char block[4096];
    for (size_t got; (got = in.Read(block, sizeof block)) > 0;) text.append(block, got);
    return text;
}

struct Source {
    std::string name;
    std::string bytes;  // empty with exists false: no such file
    bool exists = true;
};

// Many more files than are opened ahead at a time, taken in the order added: each as a file
// opened on its own would be, the files that cannot be opened among them, and a file longer
// than the first block read ahead.
TEST(ReadAhead, FilesComeInTheirOrderAsAnOpenGivesThem) {
    TempDir dir;
    std::vector<Source> sources;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "f" + std::to_string(i);
        if (i % 7 == 3) {
            sources.push_back({name, "", false});
        } else {
            sources.push_back({name, std::string(static_cast<size_t>(i) * 37, static_cast<char>('a' + i % 26))});
        }
    }
    sources.push_back({"long", std::string(200000, 'L')});
    sources.push_back({"empty", ""});
    for (const Source& s : sources) {
        if (s.exists) WriteFile(dir.File(s.name), s.bytes);
    }
#ifndef _WIN32
    // A FIFO counts as a file that cannot be opened, and opening it ahead never blocks.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    sources.push_back({"fifo", "", false});
#endif

    ReadAhead ahead;
    for (const Source& s : sources) ahead.Add(dir.File(s.name));
    for (const Source& s : sources) {
        InputFile in;
        EXPECT_EQ(ahead.Take(dir.File(s.name), in), s.exists) << s.name;
        EXPECT_EQ(in.IsOpen(), s.exists) << s.name;
        EXPECT_EQ(in.Identity().has_value(), s.exists) << s.name;
        EXPECT_TRUE(Rest(in) == s.bytes) << s.name;
        EXPECT_FALSE(in.HadError()) << s.name;
    }
}

#ifndef _WIN32
// The exit status of body run in a child process that may open only `free` descriptors more than
// it has open: 2 when that limit cannot be set.
int ExitStatusWithFreeDescriptors(int free, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int lowest = ::dup(0);
        ::close(lowest);
        const rlimit few{static_cast<rlim_t>(lowest + free), static_cast<rlim_t>(lowest + free)};
        if (lowest < 0 || ::setrlimit(RLIMIT_NOFILE, &few) != 0) _exit(2);
        _exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// With descriptors for only a few of the files that it would open ahead, every file still
// opens when its turn comes: a descriptor short ahead makes no file fail. (In a child process,
// whose limit the test lowers.)
TEST(ReadAhead, FewDescriptorsMakeNoFileFail) {
    TempDir dir;
    constexpr int kFiles = 30;
    for (int i = 0; i < kFiles; ++i) WriteFile(dir.File("f" + std::to_string(i)), std::to_string(i));
    // Three descriptors: fewer than the files opened ahead.
    const int status = ExitStatusWithFreeDescriptors(3, [&] {
        // Added as a run adds them: a few ahead of the one taken.
        ReadAhead ahead;
        int next = 0;
        bool allOpened = true;
        for (int i = 0; i < kFiles; ++i) {
            while (next < kFiles && ahead.HasRoom()) ahead.Add(dir.File("f" + std::to_string(next++)));
            InputFile in;
            allOpened = allOpened && ahead.Take(dir.File("f" + std::to_string(i)), in) && Rest(in) == std::to_string(i);
        }
        return allOpened ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "1: a file could not be opened; 2: the limit could not be set";
}

// Every descriptor held by files opened ahead: a file asked for out of turn then finds none, and
// the read-ahead gives up those it holds rather than make that file fail; they are opened when
// taken.
TEST(ReadAhead, AFileTakenShortOfDescriptorsGetsThoseOfTheFilesAhead) {
    TempDir dir;
    for (const char* name : {"a", "b", "c", "other"}) WriteFile(dir.File(name), name);
    const int status = ExitStatusWithFreeDescriptors(2, [&] {
        ReadAhead ahead;
        for (const char* name : {"a", "b", "c"}) ahead.Add(dir.File(name));
        // Until the files ahead hold every descriptor left.
        for (int waited = 0;; ++waited) {
            const int fd = ::dup(0);
            if (fd < 0) break;
            ::close(fd);
            if (waited == 5000) return 3;
            ::usleep(1000);
        }
        InputFile in;
        if (!ahead.Take(dir.File("other"), in) || Rest(in) != "other") return 1;
        for (const char* name : {"a", "b", "c"}) {
            if (!ahead.Take(dir.File(name), in) || Rest(in) != name) return 1;
        }
        return 0;
    });
    EXPECT_EQ(status, 0) << "1: a file could not be opened; 2: the limit could not be set; 3: nothing was opened ahead";
}
#endif

// A file asked for out of turn is opened then and there; the files added stay in turn, and
// those never taken are closed with the read-ahead.
TEST(ReadAhead, AFileOutOfTurnIsOpenedWhenTaken) {
    TempDir dir;
    for (const char* name : {"a", "b", "c", "other"}) WriteFile(dir.File(name), name);
    ReadAhead ahead;
    ahead.Add(dir.File("a"));
    ahead.Add(dir.File("b"));
    ahead.Add(dir.File("c"));
    InputFile in;
    ASSERT_TRUE(ahead.Take(dir.File("other"), in));
    EXPECT_EQ(Rest(in), "other");
    ASSERT_TRUE(ahead.Take(dir.File("a"), in));
    EXPECT_EQ(Rest(in), "a");
    ASSERT_TRUE(ahead.Take(dir.File("b"), in));
    EXPECT_EQ(Rest(in), "b");
}

// However many files a run has, only a few wait at a time: there is room for more until the
// bound, and again once one is taken.
TEST(ReadAhead, OnlyAFewFilesWaitToBeTaken) {
    TempDir dir;
    ReadAhead ahead;
    size_t added = 0;
    for (; ahead.HasRoom() && added < 100; ++added) {
        const std::string path = dir.File("f" + std::to_string(added));
        WriteFile(path, "x");
        ahead.Add(path);
    }
    EXPECT_GE(added, 2u);
    EXPECT_LT(added, 100u);
    InputFile in;
    ASSERT_TRUE(ahead.Take(dir.File("f0"), in));
    EXPECT_TRUE(ahead.HasRoom());
}

// Taken without any file added, a file is simply opened (a run of one file starts no thread).
TEST(ReadAhead, WithNothingAddedAFileIsOpenedWhenTaken) {
    TempDir dir;
    WriteFile(dir.File("only"), "only");
    ReadAhead ahead;
    InputFile in;
    ASSERT_TRUE(ahead.Take(dir.File("only"), in));
    EXPECT_EQ(Rest(in), "only");
    EXPECT_FALSE(ahead.Take(dir.File("missing"), in));
    EXPECT_FALSE(in.IsOpen());
}

}  // namespace
}  // namespace dravlin::test
