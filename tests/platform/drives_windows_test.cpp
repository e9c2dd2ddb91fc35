// The drive letters of a Windows host, as Wine gives them (C: and Z:, both fixed), and the
// current directory that each drive keeps apart from the process's working directory.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "tests/support/engine_run.h"

namespace dravlin::platform {
namespace {

int DriveLetter(const std::vector<HostDrive>& drives, char letter) {
    for (size_t i = 0; i < drives.size(); ++i) {
        if (drives[i].mountPath[0] == letter) return int(i);
    }
    return -1;
}

// The working directory as the system itself tells it, to see that nothing here moved it.
std::wstring SystemWorkingDirectory() {
    std::wstring directory(32768, L'\0');
    directory.resize(GetCurrentDirectoryW(DWORD(directory.size()), directory.data()));
    return directory;
}

TEST(WindowsDrives, TheDriveLettersInOrderEachAtItsRoot) {
    const std::vector<HostDrive> drives = HostDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_LE(drives.size(), kMaxDrives);
    for (size_t i = 0; i < drives.size(); ++i) {
        const std::string& root = drives[i].mountPath;
        ASSERT_EQ(root.size(), 3u) << root;
        EXPECT_TRUE(root[0] >= 'A' && root[0] <= 'Z' && root.substr(1) == ":\\") << root;
        if (i > 0) {
            EXPECT_LT(drives[i - 1].mountPath, root);
        }
        EXPECT_TRUE(std::filesystem::is_directory(root) || drives[i].kind != DriveKind::kFixed) << root;
    }
    for (const char letter : {'C', 'Z'}) {
        const int drive = DriveLetter(drives, letter);
        ASSERT_GE(drive, 0) << letter << ":";
        EXPECT_EQ(drives[size_t(drive)].kind, DriveKind::kFixed) << letter << ":";
    }
}

TEST(WindowsDrives, DriveOfPathMatchesTheLetterWithoutRegardToCase) {
    const std::vector<HostDrive> drives = HostDrives();
    const int c = DriveLetter(drives, 'C'), z = DriveLetter(drives, 'Z');
    ASSERT_GE(c, 0);
    ASSERT_GE(z, 0);
    ASSERT_LT(DriveLetter(drives, 'Q'), 0) << "this host has a drive Q:";
    // "C:" is the root as the selector writes a root's path; "C:cim" lies below drive C:'s current
    // directory, which the path does not name.
    const struct {
        const char* path;
        int drive;
    } cases[] = {
        {"C:\\x", c}, {"c:/x", c}, {"c:\\CIM\\MAIL", c},         {"C:", c},   {"C:\\", c},   {"Z:\\", z}, {"z:", z},
        {"Q:\\", -1}, {"Q:", -1},  {"\\\\server\\share\\x", -1}, {"cim", -1}, {"C:cim", -1},
    };
    for (const auto& each : cases) EXPECT_EQ(DriveOfPath(drives, each.path), each.drive) << each.path;
}

// Each drive keeps its own current directory, with the case of its names as given; a root is
// kept as the drive's root, however it was written. The process's working directory never
// moves: the system's own per-drive directories are left alone too.
TEST(WindowsDrives, EachDriveKeepsItsDirectoryAndTheWorkingDirectoryStays) {
    test::TempDir dir;
    const std::wstring before = SystemWorkingDirectory();
    const std::string working = DriveDirectories::ProcessDirectory();
    const std::vector<HostDrive> hostDrives = HostDrives();
    const int start = DriveOfPath(hostDrives, working), temp = DriveOfPath(hostDrives, dir.Path());
    ASSERT_GE(start, 0) << working;
    ASSERT_GE(temp, 0) << dir.Path();
    if (start == temp) GTEST_SKIP() << "the working directory and the temporary directory share a drive";
    const std::string deep = dir.File("First/Deep");
    std::filesystem::create_directories(deep);
    const std::string parent = std::filesystem::path(working).parent_path().string();
    const std::string tempRoot = hostDrives[size_t(temp)].mountPath;
    DriveDirectories drives(hostDrives);

    // At first: the working directory's drive at the working directory, the others at their roots.
    EXPECT_EQ(drives.CurrentDrive(), start);
    EXPECT_EQ(drives.CurrentDirectory(start), working);
    EXPECT_EQ(drives.CurrentDirectory(temp), tempRoot);

    // The drive letter written in lower case still names the drive; the names keep their case.
    std::string lowerLetter = deep;
    lowerLetter[0] = char(lowerLetter[0] - 'A' + 'a');
    ASSERT_TRUE(drives.ChangeDirectory(lowerLetter));
    EXPECT_EQ(drives.CurrentDrive(), temp);
    EXPECT_EQ(drives.CurrentDirectory(temp), lowerLetter);
    EXPECT_EQ(drives.CurrentDirectory(start), working);

    ASSERT_TRUE(drives.ChangeDrive(start));
    EXPECT_EQ(drives.CurrentDrive(), start);
    EXPECT_EQ(drives.CurrentDirectory(start), working);
    ASSERT_TRUE(drives.ChangeDirectory(parent));
    ASSERT_TRUE(drives.ChangeDrive(temp));
    EXPECT_EQ(drives.CurrentDirectory(temp), lowerLetter);
    EXPECT_EQ(drives.CurrentDirectory(start), parent);
    // Another selector's table: the same current drive and directories.
    EXPECT_EQ(DriveDirectories(hostDrives).CurrentDrive(), temp);

    // The bare drive and the root written with '/' are the root.
    ASSERT_TRUE(drives.ChangeDirectory(tempRoot.substr(0, 2)));
    EXPECT_EQ(drives.CurrentDirectory(temp), tempRoot);
    ASSERT_TRUE(drives.ChangeDirectory(deep));
    ASSERT_TRUE(drives.ChangeDirectory(tempRoot.substr(0, 2) + "/"));
    EXPECT_EQ(drives.CurrentDirectory(temp), tempRoot);

    // A directory that is gone sends the drive back to its root.
    ASSERT_TRUE(drives.ChangeDirectory(deep));
    ASSERT_TRUE(drives.ChangeDrive(start));
    std::filesystem::remove_all(dir.File("First"));
    ASSERT_TRUE(drives.ChangeDrive(temp));
    EXPECT_EQ(drives.CurrentDirectory(temp), tempRoot);

    EXPECT_FALSE(drives.ChangeDirectory(deep));
    EXPECT_FALSE(drives.ChangeDirectory("Q:\\"));
    EXPECT_FALSE(drives.ChangeDrive(int(hostDrives.size())));
    EXPECT_EQ(drives.CurrentDrive(), temp);
    EXPECT_EQ(SystemWorkingDirectory(), before);
    EXPECT_EQ(DriveDirectories::ProcessDirectory(), working);

    // When something else moves the working directory, the drives start again from it.
    ASSERT_TRUE(SetCurrentDirectoryW(std::filesystem::path(dir.Path()).c_str()));
    EXPECT_EQ(drives.CurrentDrive(), temp);
    EXPECT_EQ(drives.CurrentDirectory(temp), dir.Path());
    EXPECT_EQ(drives.CurrentDirectory(start), hostDrives[size_t(start)].mountPath);
    ASSERT_TRUE(SetCurrentDirectoryW(before.c_str()));
}

}  // namespace
}  // namespace dravlin::platform
