#include "platform/output_file.h"
#ifndef _WIN32
#include "platform/temporary_files.h"
#endif

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::test {
namespace {

namespace fs = std::filesystem;
using platform::OutputFile;

std::vector<std::string> Entries(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool Put(OutputFile& out, std::string_view text) {
    return out.Write(text.data(), text.size());
}

#ifndef _WIN32
// Whether the host makes unnamed files in this directory, which the output then grows in.
bool HasUnnamedFiles(const std::string& directory) {
    const int fd = platform::CreateUnnamedFile(directory, 0600);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}
#else
bool HasUnnamedFiles(const std::string&) {
    return false;
}
#endif

TEST(OutputFile, ReplacesTheDestinationOnlyWhenTheRunCommits) {
    TempDir dir;
    CimWriter().Bytes("old").WriteTo(dir.File("out.txt"));
    OutputFile out;
    ASSERT_TRUE(out.Open(dir.File("out.txt"), false));
    ASSERT_TRUE(Put(out, "new"));
    // Meanwhile the output grows in an unnamed file, so that not even a killed run leaves a file
    // behind; without those, under a hidden name that no pattern matches.
    const std::vector<std::string> during = Entries(dir.Path());
    if (HasUnnamedFiles(dir.Path())) {
        EXPECT_EQ(during, std::vector<std::string>{"out.txt"});
    } else {
        ASSERT_EQ(during.size(), 2u);
        EXPECT_EQ(during[0].rfind(".out.txt.", 0), 0u) << during[0];
        EXPECT_EQ(during[0].size(), std::string(".out.txt.").size() + 6);
        EXPECT_TRUE(out.IsDestination(dir.File(during[0])));
    }
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "old");
    EXPECT_TRUE(out.IsDestination(dir.File("out.txt")));
    EXPECT_FALSE(out.IsDestination(dir.Path()));
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "new");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"out.txt"});
}

// How each kind of run that keeps nothing leaves the destination: as it was, or not there.
TEST(OutputFile, ARunThatKeepsNothingLeavesTheDestinationAsItWas) {
    enum class End { kCommitEmpty, kDiscard };
    const struct {
        const char* name;
        const char* before;  // null: no such file
        bool append;
        End end;
        const char* after;  // null: no such file
    } cases[] = {
        {"new, nothing written", nullptr, false, End::kCommitEmpty, nullptr},
        {"old, nothing written", "old", false, End::kCommitEmpty, "old"},
        {"old, discarded", "old", false, End::kDiscard, "old"},
        {"appended, nothing written", "old", true, End::kCommitEmpty, "old"},
        {"appended, discarded", "old", true, End::kDiscard, "old"},
        {"created by appending, nothing written", nullptr, true, End::kCommitEmpty, nullptr},
        {"created by appending, discarded", nullptr, true, End::kDiscard, nullptr},
        {"empty before appending", "", true, End::kCommitEmpty, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("out.txt");
        if (c.before != nullptr) CimWriter().Bytes(c.before).WriteTo(path);
        OutputFile out;
        ASSERT_TRUE(out.Open(path, c.append));
        EXPECT_EQ(out.LengthAtOpen(), c.append && c.before != nullptr ? std::string_view(c.before).size() : 0u);
        if (c.end == End::kDiscard) {
            ASSERT_TRUE(Put(out, "half a run"));
            out.Discard();
        } else {
            EXPECT_TRUE(out.Commit());
        }
        EXPECT_EQ(fs::exists(path), c.after != nullptr);
        if (c.after != nullptr) {
            EXPECT_EQ(ReadFile(path), c.after);
        }
        EXPECT_EQ(Entries(dir.Path()).size(), c.after != nullptr ? 1u : 0u) << "no temporary file stays";
    }
}

// POSIX permissions, symbolic links and the devices /dev/null and /dev/full; the Windows forms
// are among the Windows rules.
#ifndef _WIN32
// Pending names of every length, many at once, one that grows longer and one cleared: a signal
// removes exactly the files still pending.
TEST(PendingNames, ASignalRemovesEveryPendingFileWhateverTheLengthOfItsName) {
    TempDir dir;
    std::vector<std::string> paths;
    for (const size_t length : {1, 50, 63, 64, 200, 250}) {
        std::string directory = dir.Path();
        // Longer paths lie deeper, each component within the host's limit.
        for (size_t depth = 0; depth < length / 50; ++depth) {
            directory += "/" + std::string(200, static_cast<char>('a' + depth));
            fs::create_directory(directory);
        }
        paths.push_back(directory + "/" + std::string(length, 'n'));
    }
    std::vector<platform::PendingName> pending(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        CimWriter().Bytes("pending").WriteTo(paths[i]);
        pending[i].Set(paths[i]);
    }
    // A name set again, longer, and one cleared.
    pending[0].Set(paths.back());
    pending[1].Clear();
    platform::RemovePendingFiles();
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(fs::exists(paths[i]), i <= 1) << paths[i].size();
}

// A pending directory goes with everything in it, however deep and however many entries (more
// than a read of the directory returns at once); a link in it goes, what it names stays.
TEST(PendingNames, ASignalRemovesAPendingDirectoryWithEverythingInItButNotWhatItsLinksName) {
    TempDir dir;
    const std::string tree = dir.File(".site.Ab12Cd");
    std::string deep = tree;
    for (int depth = 0; depth < 5; ++depth) {
        deep += "/d" + std::to_string(depth);
        fs::create_directories(deep);
        CimWriter().Bytes("page").WriteTo(deep + "/page.html");
    }
    for (int i = 0; i < 300; ++i)
        CimWriter().Bytes("page").WriteTo(tree + "/" + std::string(40, 'm') + std::to_string(i));
    fs::create_directory(dir.File("kept"));
    CimWriter().Bytes("mine").WriteTo(dir.File("kept/mine"));
    fs::create_directory_symlink(dir.File("kept"), tree + "/d0/link");
    platform::PendingName pending;
    pending.SetDirectory(tree);
    platform::RemovePendingFiles();
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_EQ(ReadFile(dir.File("kept/mine")), "mine");
}

size_t OpenDescriptors() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// A parked output holds no descriptor: it waits under a hidden name (which a signal that ends the
// program removes) until the run puts it in place or keeps nothing of it.
TEST(OutputFile, AParkedOutputHoldsNoDescriptorUntilItIsPutInPlaceOrRemoved) {
    enum class End { kCommit, kDiscard, kSignal };
    const struct {
        const char* name;
        const char* before;  // null: no such file
        const char* written;
        End end;
        const char* after;  // null: no such file
    } cases[] = {
        {"new, committed", nullptr, "new", End::kCommit, "new"},
        {"replacing, committed", "old", "new", End::kCommit, "new"},
        {"replacing, discarded", "old", "new", End::kDiscard, "old"},
        {"new, discarded", nullptr, "new", End::kDiscard, nullptr},
        {"nothing written, committed", "old", "", End::kCommit, "old"},
        {"replacing, ended by a signal", "old", "new", End::kSignal, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("out.txt");
        if (c.before != nullptr) CimWriter().Bytes(c.before).WriteTo(path);
        const size_t descriptors = OpenDescriptors();
        OutputFile out;
        ASSERT_TRUE(out.Open(path, false));
        ASSERT_TRUE(Put(out, c.written));
        ASSERT_TRUE(out.Park());
        EXPECT_EQ(OpenDescriptors(), descriptors);
        const std::vector<std::string> parked = Entries(dir.Path());
        EXPECT_EQ(parked.size(), (c.before != nullptr) + (*c.written != '\0'));
        for (const std::string& name : parked)
            EXPECT_TRUE(name == "out.txt" || name.rfind(".out.txt.", 0) == 0) << name;
        if (c.before != nullptr) {
            EXPECT_EQ(ReadFile(path), c.before);
        }
        switch (c.end) {
            case End::kCommit: EXPECT_TRUE(out.Commit()); break;
            case End::kDiscard: out.Discard(); break;
            case End::kSignal: platform::RemovePendingFiles(); break;
        }
        EXPECT_EQ(fs::exists(path), c.after != nullptr);
        if (c.after != nullptr) {
            EXPECT_EQ(ReadFile(path), c.after);
        }
        EXPECT_EQ(Entries(dir.Path()).size(), c.after != nullptr ? 1u : 0u) << "no temporary file stays";
    }
}

// The file that an open OutputFile writes into, before it is in place: the hidden one in the
// directory, or the unnamed one among the process's descriptors.
std::optional<struct stat> FileBeingWritten(const std::string& directory) {
    struct stat info {};
    for (const std::string& name : Entries(directory)) {
        if (name.front() == '.' && ::stat((directory + "/" + name).c_str(), &info) == 0) return info;
    }
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (!error && target.rfind(directory + "/#", 0) == 0 && ::stat(entry.path().c_str(), &info) == 0) return info;
    }
    return std::nullopt;
}

// Private files stay private: the file that replaces one has its permission bits (and, where the
// process may, its owner and group) from before the first byte is written; a new file has the
// permissions of every new file.
TEST(OutputFile, TheReplacementTakesThePermissionsOfTheFileItReplaces) {
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        int mode;  // of the file replaced, -1: a new file
        mode_t umask;
        bool otherOwner;  // the file replaced belongs to nobody (only root can give it away)
        mode_t expected;
    } cases[] = {
        {"new", -1, 022, false, 0644},         {"new under a strict umask", -1, 077, false, 0600},
        {"private", 0600, 022, false, 0600},   {"for the group", 0640, 022, false, 0640},
        {"a program", 0755, 077, false, 0755}, {"private, of another user", 0600, 022, true, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherOwner && !root) continue;
        TempDir dir;
        const std::string path = dir.File("out.txt");
        if (c.mode >= 0) {
            CimWriter().Bytes("old").WriteTo(path);
            ::chmod(path.c_str(), static_cast<mode_t>(c.mode));
            if (c.otherOwner) {
                ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            }
        }
        const mode_t mask = ::umask(c.umask);
        OutputFile out;
        const bool opened = out.Open(path, false);
        ::umask(mask);
        ASSERT_TRUE(opened);
        const std::optional<struct stat> during = FileBeingWritten(dir.Path());
        ASSERT_TRUE(during);
        EXPECT_EQ(during->st_mode & 0777, c.expected) << "before any byte is written";
        ASSERT_TRUE(Put(out, "new"));
        ASSERT_TRUE(out.Commit());
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.expected);
        EXPECT_EQ(info.st_uid, c.otherOwner ? 65534u : ::geteuid());
        if (c.otherOwner) {
            EXPECT_EQ(during->st_uid, 65534u);
            EXPECT_EQ(info.st_gid, 65534u);
        }
        EXPECT_EQ(ReadFile(path), "new");
    }
}

TEST(OutputFile, ALoopOfLinksIsRefusedAndStays) {
    TempDir dir;
    fs::create_symlink("self.txt", dir.File("self.txt"));
    fs::create_symlink("b.txt", dir.File("a.txt"));
    fs::create_symlink("a.txt", dir.File("b.txt"));
    for (const char* name : {"self.txt", "a.txt"}) {
        for (const bool append : {false, true}) {
            SCOPED_TRACE(std::string(name) + (append ? ", appending" : ""));
            OutputFile out;
            EXPECT_FALSE(out.Open(dir.File(name), append));
            EXPECT_EQ(out.Error(), ELOOP);
            EXPECT_TRUE(fs::is_symlink(dir.File(name)));
        }
    }
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"a.txt", "b.txt", "self.txt"}));
}

TEST(OutputFile, ALinkIsFollowedAndStays) {
    TempDir dir;
    fs::create_directory(dir.File("real"));
    CimWriter().Bytes("old").WriteTo(dir.File("real/file.txt"));
    fs::create_symlink("real/file.txt", dir.File("link.txt"));
    fs::create_symlink("link.txt", dir.File("chain.txt"));
    fs::create_symlink("real/later.txt", dir.File("dangling.txt"));
    for (const char* link : {"link.txt", "chain.txt"}) {
        OutputFile out;
        ASSERT_TRUE(out.Open(dir.File(link), false));
        ASSERT_TRUE(Put(out, link));
        ASSERT_TRUE(out.Commit());
        EXPECT_TRUE(fs::is_symlink(dir.File(link)));
        EXPECT_EQ(ReadFile(dir.File("real/file.txt")), link);
    }
    OutputFile out;
    ASSERT_TRUE(out.Open(dir.File("dangling.txt"), false));
    out.Discard();
    EXPECT_FALSE(fs::exists(dir.File("real/later.txt")));
    ASSERT_TRUE(out.Open(dir.File("dangling.txt"), true));
    ASSERT_TRUE(Put(out, "now"));
    ASSERT_TRUE(out.Commit());
    EXPECT_TRUE(fs::is_symlink(dir.File("dangling.txt")));
    EXPECT_EQ(ReadFile(dir.File("real/later.txt")), "now");
    EXPECT_EQ(Entries(dir.File("real")), (std::vector<std::string>{"file.txt", "later.txt"}));
}

TEST(OutputFile, ADeviceIsWrittenDirectlyAndNeverRemoved) {
    TempDir dir;
    fs::create_symlink("/dev/null", dir.File("null"));
    for (const std::string& path : {std::string("/dev/null"), dir.File("null")}) {
        OutputFile out;
        ASSERT_TRUE(out.Open(path, false));
        EXPECT_FALSE(out.IsRegularFile());
        EXPECT_TRUE(out.Commit());
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_TRUE(fs::is_symlink(dir.File("null")));
}

TEST(OutputFile, AFailedWriteIsReportedWithItsReason) {
    OutputFile out;
    ASSERT_TRUE(out.Open("/dev/full", false));
    EXPECT_FALSE(Put(out, "text"));
    EXPECT_EQ(out.Error(), ENOSPC);
}
#endif

TEST(OutputFile, DestinationsThatCannotBeWrittenAreRefused) {
    TempDir dir;
    fs::create_directory(dir.File("sub"));
    CimWriter().Bytes("mine").WriteTo(dir.File("readonly.txt"));
    ::chmod(dir.File("readonly.txt").c_str(), 0444);
    std::vector<std::string> refused = {dir.File("sub"), dir.File("no/such/dir/out.txt")};
#ifdef _WIN32
    refused.push_back(dir.File("readonly.txt"));
#else
    // Root may write any file, so a read-only one is refused only to others.
    if (::geteuid() != 0) refused.push_back(dir.File("readonly.txt"));
#endif
    for (const std::string& path : refused) {
        for (const bool append : {false, true}) {
            OutputFile out;
            EXPECT_FALSE(out.Open(path, append)) << path;
            EXPECT_NE(out.Error(), 0) << path;
        }
    }
    EXPECT_EQ(ReadFile(dir.File("readonly.txt")), "mine");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"readonly.txt", "sub"}));
}

}  // namespace
}  // namespace dravlin::test
