/*
 * Checks the calls that query, open, remove, list and exchange files on the host, each test in a
 * temporary directory of its own. Failure is told in different ways: QueryFile,
 * OpenRegularFileForReading and RemoveFile give an empty value or -1 and set errno,
 * DirectoryReadError and ExchangePaths return the error number itself, and MakeDirectories returns
 * an empty string on success. Cases that need FIFOs, permission bits or directory descriptors are
 * left out on Windows.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <fstream>

#include "platform/directories.h"
#include "tools/fixtures/temp_dir.h"

namespace dravlin::platform {
namespace {

using test::TempDir;

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the caller goes on. Binary mode keeps the sizes exact on Windows too.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FileSystem, QueryFileTellsWhatAPathNames) {
    TempDir dir;
    WriteFile(dir.File("a.txt"), "hello");
    ASSERT_EQ(MakeDirectories(dir.File("sub")), "");

    const std::optional<HostFileInfo> file = QueryFile(dir.File("a.txt"));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->regular);
    EXPECT_FALSE(file->directory);
    EXPECT_FALSE(file->readOnly);
    EXPECT_EQ(file->size, 5u);
    ASSERT_TRUE(file->identity);
    EXPECT_EQ(file->identity, IdentifyFile(dir.File("a.txt")));

    const std::optional<HostFileInfo> directory = QueryFile(dir.File("sub"));
    ASSERT_TRUE(directory);
    EXPECT_TRUE(directory->directory);
    EXPECT_FALSE(directory->regular);

    // A call that succeeds need not reset errno, so it is cleared to make sure that ENOENT comes
    // from this query.
    errno = 0;
    EXPECT_FALSE(QueryFile(dir.File("missing")));
    EXPECT_EQ(errno, ENOENT);
#ifndef _WIN32
    ASSERT_EQ(::chmod(dir.File("a.txt").c_str(), 0444), 0);
    EXPECT_TRUE(QueryFile(dir.File("a.txt"))->readOnly);
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    const std::optional<HostFileInfo> fifo = QueryFile(dir.File("fifo"));
    ASSERT_TRUE(fifo);
    // A FIFO exists and yields a result, yet is neither kind: "not regular" does not mean
    // "directory".
    EXPECT_FALSE(fifo->regular || fifo->directory);
#endif
}

TEST(FileSystem, OpensOnlyRegularFilesForReadingAndNeverWaits) {
    TempDir dir;
    WriteFile(dir.File("a.txt"), "hello");
    ASSERT_EQ(MakeDirectories(dir.File("sub")), "");
    std::optional<FileIdentity> identity;
    const int fd = OpenRegularFileForReading(dir.File("a.txt"), &identity);
    ASSERT_GE(fd, 0);
    char bytes[8] = {};
    // The buffer holds eight bytes, so reading five also shows that the file ends there.
    EXPECT_EQ(::read(fd, bytes, sizeof bytes), 5);
    ::close(fd);
    EXPECT_EQ(identity, IdentifyFile(dir.File("a.txt")));

    std::vector<std::string> refused = {dir.File("sub"), dir.File("missing")};
#ifndef _WIN32
    // A FIFO without a writer: an open that waited would hang the test.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    refused.push_back(dir.File("fifo"));
#endif
    for (const std::string& path : refused) {
        // Cleared for each path, or the error of the previous one would satisfy the check.
        errno = 0;
        EXPECT_EQ(OpenRegularFileForReading(path), -1) << path;
        EXPECT_NE(errno, 0) << path;
    }
}

TEST(FileSystem, RemovesFilesAndTellsWhyNot) {
    TempDir dir;
    WriteFile(dir.File("a.txt"), "x");
    EXPECT_EQ(RemoveFile(dir.File("a.txt")), 0);
    EXPECT_FALSE(QueryFile(dir.File("a.txt")));
    errno = 0;
    EXPECT_EQ(RemoveFile(dir.File("a.txt")), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileSystem, DirectoryReadErrorIsZeroOnlyForADirectoryThatCanBeRead) {
    TempDir dir;
    WriteFile(dir.File("a.txt"), "x");
    ASSERT_EQ(MakeDirectories(dir.File("empty")), "");
    EXPECT_EQ(DirectoryReadError(dir.Path()), 0);
    EXPECT_EQ(DirectoryReadError(dir.File("empty")), 0);
    EXPECT_EQ(DirectoryReadError(dir.File("missing")), ENOENT);
    // A file is no directory to read; any error will do here, while a missing path must give
    // ENOENT.
    EXPECT_NE(DirectoryReadError(dir.File("a.txt")), 0);
}

#ifndef _WIN32
TEST(FileSystem, NamesInADirectoryComeInByteOrderWithoutDotAndDotDot) {
    TempDir dir;
    for (const char* name : {"b", "B", "a.txt", ".hidden"}) WriteFile(dir.File(name), "");
    ASSERT_EQ(MakeDirectories(dir.File("c")), "");
    const int fd = OpenFile(dir.Path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Byte order puts '.' (0x2E) before 'B' (0x42) and 'B' before 'a' (0x61); the subdirectory "c"
    // is listed among the files.
    const std::vector<std::string> expected = {".hidden", "B", "a.txt", "b", "c"};
    EXPECT_EQ(NamesInDirectory(fd), expected);
    // Listed again from the start: the descriptor's own position is never used up.
    EXPECT_EQ(NamesInDirectory(fd), expected);
    ::close(fd);
    EXPECT_TRUE(NamesInDirectory(-1).empty());
}

// Swaps a file with a directory, which a plain rename onto the other path would refuse.
TEST(FileSystem, ExchangesTwoPathsInOneStepWhereTheHostCan) {
    TempDir dir;
    WriteFile(dir.File("a"), "first");
    ASSERT_EQ(MakeDirectories(dir.File("b")), "");
    const int result = ExchangePaths(dir.File("a"), dir.File("b"));
    // The host or its file system may lack the exchange, which is no failure of the code under
    // test.
    if (result == ENOSYS || result == EINVAL) GTEST_SKIP() << "no exchange on this file system";
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(QueryFile(dir.File("a"))->directory);
    EXPECT_EQ(QueryFile(dir.File("b"))->size, 5u);
    // Both paths must exist; an exchange does not turn into a move.
    EXPECT_EQ(ExchangePaths(dir.File("a"), dir.File("missing")), ENOENT);
}
#endif

}  // namespace
}  // namespace dravlin::platform
