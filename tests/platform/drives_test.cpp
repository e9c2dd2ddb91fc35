/*
 * Builds drive lists from mount tables and follows the current directory that each drive keeps.
 * Made-up mountinfo text goes through ParseMountInfo, and the entries it yields go through
 * DrivesFromMounts, so the selection rules are checked without the host's real mounts; HostDrives
 * is then checked against the real ones. DriveOfPath and DriveDirectories work on hand-written
 * lists, where a drive is known by its index. The DriveDirectories tests depend on state outside
 * the object, the process's working directory and a current drive that a second table sees too, so
 * their steps must stay in order.
 */
#include "platform/drives.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/engine_run.h"

namespace dravlin::platform {
namespace {

// A mountinfo line as the kernel writes it, with one optional field before the separator.
std::string Line(const char* device, const char* mountPoint, const char* type, const char* source = "none") {
    // The mount point goes in as it is, so a caller must write a space as \040; a bare space would
    // shift the fields behind it.
    return std::string("36 35 ") + device + " / " + mountPoint + " rw,relatime shared:1 - " + type + " " + source +
           " rw\n";
}

// Keeps the order of the drives, so comparing the result checks the sorting as well as the
// selection.
std::vector<std::string> MountPaths(const std::vector<HostDrive>& drives) {
    std::vector<std::string> paths;
    for (const HostDrive& drive : drives) paths.push_back(drive.mountPath);
    return paths;
}

// Two of the four lines survive: one has no fields to speak of, another ends after its type. The
// last has two optional fields where Line() writes one, so the type can be found only by the
// separator, not by counting fields.
TEST(ParseMountInfo, TakesTheFieldsAfterTheSeparatorAndDecodesEscapes) {
    const std::string text = Line("8:1", "/media/my\\040disk", "vfat", "/dev/sdb1") + "garbage line\n" +
                             "37 35 8:2 / /a rw - ext4\n" +  // the source is missing
                             "38 35 8:3 / /b rw master:2 shared:7 - xfs /dev/sdc1 rw\n";
    const std::vector<MountEntry> mounts = ParseMountInfo(text);
    ASSERT_EQ(mounts.size(), 2u);
    EXPECT_EQ(mounts[0].device, "8:1");
    EXPECT_EQ(mounts[0].mountPoint, "/media/my disk");
    EXPECT_EQ(mounts[0].fsType, "vfat");
    EXPECT_EQ(mounts[0].source, "/dev/sdb1");
    EXPECT_EQ(mounts[1].mountPoint, "/b");
    EXPECT_EQ(mounts[1].fsType, "xfs");
}

// Fourteen mounts give seven drives. The type alone does not decide: the tmpfs at /tmp stays while
// those at /dev/shm and /run/user/1000 go. /srv/bound/home goes because it repeats device 8:2 of
// /home. After the root, the paths come in byte order, whatever their order in the text.
TEST(DrivesFromMounts, LeavesOutPseudoSystemsAndDuplicatesAndPutsTheRootFirst) {
    const std::string text =
        Line("0:20", "/proc", "proc") + Line("0:21", "/sys/fs/cgroup", "cgroup2") + Line("0:22", "/dev/shm", "tmpfs") +
        Line("0:23", "/run/user/1000", "tmpfs") + Line("8:16", "/run/media/ann/USB", "vfat", "/dev/sdb1") +
        Line("7:0", "/snap/core/1", "squashfs") + Line("8:2", "/home", "ext4", "/dev/sda2") +
        Line("8:1", "/", "ext4", "/dev/sda1") +
        Line("8:2", "/srv/bound/home", "ext4", "/dev/sda2") +  // a bind mount of /home
        Line("0:40", "/net/share", "nfs4", "srv:/share") + Line("0:41", "/mnt/remote", "fuse.sshfs", "ann@srv:") +
        Line("11:0", "/media/cdrom", "iso9660", "/dev/sr0") + Line("0:50", "/sys/kernel/debug", "debugfs") +
        Line("0:51", "/tmp", "tmpfs");
    DriveFacts facts;
    facts.label = [](const MountEntry& mount) { return mount.device == "8:16" ? std::string("USB STICK") : ""; };
    facts.removable = [](const MountEntry& mount) { return mount.device == "8:16"; };
    const std::vector<HostDrive> drives = DrivesFromMounts(ParseMountInfo(text), facts);
    EXPECT_EQ(MountPaths(drives), (std::vector<std::string>{"/", "/home", "/media/cdrom", "/mnt/remote", "/net/share",
                                                            "/run/media/ann/USB", "/tmp"}));
    // A path that is not listed records a failure of its own, so the kFixed returned after it
    // cannot make a check pass unnoticed.
    const auto kindOf = [&drives](const char* path) {
        for (const HostDrive& drive : drives) {
            if (drive.mountPath == path) return drive.kind;
        }
        ADD_FAILURE() << path;
        return DriveKind::kFixed;
    };
    EXPECT_EQ(kindOf("/"), DriveKind::kFixed);
    EXPECT_EQ(kindOf("/media/cdrom"), DriveKind::kCd);
    EXPECT_EQ(kindOf("/mnt/remote"), DriveKind::kRemote);
    EXPECT_EQ(kindOf("/net/share"), DriveKind::kRemote);
    EXPECT_EQ(kindOf("/run/media/ann/USB"), DriveKind::kRemovable);
    // Index 5 is /run/media/ann/USB in the order expected above, and index 0 is the root.
    EXPECT_EQ(drives[5].label, "USB STICK");
    EXPECT_EQ(drives[0].label, "");
}

// The root is the last of 31 mounts, far beyond the limit, and must still come out first; cutting
// the list before placing the root would lose it.
TEST(DrivesFromMounts, OffersAtMostSixteenDrives) {
    std::string text;
    for (int i = 0; i < 30; ++i) {
        // A different device for each mount, so none is dropped as a duplicate and the limit alone
        // shortens the list.
        const std::string device = "9:" + std::to_string(i);
        const std::string path = "/data/" + std::string(1, char('a' + i % 26)) + std::to_string(i);
        text += Line(device.c_str(), path.c_str(), "ext4");
    }
    text += Line("8:1", "/", "ext4");
    const std::vector<HostDrive> drives = DrivesFromMounts(ParseMountInfo(text), {});
    ASSERT_EQ(drives.size(), kMaxDrives);
    EXPECT_EQ(drives.front().mountPath, "/");
}

// The mounts of the host are not known here, so this asks just for what must hold on any of them.
TEST(HostDrives, TheRootComesFirstAndEveryDriveIsADirectory) {
    const std::vector<HostDrive> drives = HostDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_LE(drives.size(), kMaxDrives);
    EXPECT_EQ(drives.front().mountPath, "/");
    for (const HostDrive& drive : drives)
        EXPECT_TRUE(std::filesystem::is_directory(drive.mountPath)) << drive.mountPath;
}

// A drive matches when its path ends at a component boundary. "/media/usb2/x" also begins with
// "/media/usb", but a '2' follows there instead of a '/', so it belongs to drive 2; "/media/usbx"
// matches neither stick and falls back to the root.
TEST(DriveOfPath, TheLongestWholeComponentPrefix) {
    const std::vector<HostDrive> drives = {HostDrive("/"), HostDrive("/media/usb"), HostDrive("/media/usb2")};
    EXPECT_EQ(DriveOfPath(drives, "/"), 0);
    EXPECT_EQ(DriveOfPath(drives, "/home/ann"), 0);
    EXPECT_EQ(DriveOfPath(drives, "/media/usb"), 1);
    EXPECT_EQ(DriveOfPath(drives, "/media/usb/cim"), 1);
    EXPECT_EQ(DriveOfPath(drives, "/media/usb2/x"), 2);
    EXPECT_EQ(DriveOfPath(drives, "/media/usbx"), 0);
    // With no root in the list, nothing catches the other paths, and the answer is -1.
    EXPECT_EQ(DriveOfPath({HostDrive("/media/usb")}, "/home"), -1);
}

// Each drive keeps its own current directory: leaving a drive and coming back returns to the
// directory it was left in; a drive never entered starts at its root. The process's working
// directory never moves, so no mount that was browsed stays busy.
TEST(DriveDirectories, EachDriveKeepsTheDirectoryItWasLeftIn) {
    test::TempDir dir;
    const std::string before = DriveDirectories::ProcessDirectory();
    const std::string second = dir.File("second");
    std::filesystem::create_directories(dir.File("first/deep"));
    std::filesystem::create_directories(second + "/cim");
    // Plain directories serve as drives. The second lies below "/", so a path inside it belongs to
    // drive 1 and its sibling "first" to drive 0.
    DriveDirectories drives({HostDrive("/"), HostDrive(second)});

    ASSERT_TRUE(drives.ChangeDirectory(dir.File("first/deep")));
    EXPECT_EQ(drives.CurrentDrive(), 0);
    EXPECT_EQ(drives.CurrentDirectory(0), dir.File("first/deep"));
    EXPECT_EQ(drives.CurrentDirectory(1), second);  // never entered: its root

    ASSERT_TRUE(drives.ChangeDrive(1));
    EXPECT_EQ(drives.CurrentDrive(), 1);
    EXPECT_EQ(drives.CurrentDirectory(1), second);
    ASSERT_TRUE(drives.ChangeDirectory(second + "/cim"));
    EXPECT_EQ(drives.CurrentDirectory(0), dir.File("first/deep"));
    // Another selector's table: the same current drive and directories.
    EXPECT_EQ(DriveDirectories({HostDrive("/"), HostDrive(second)}).CurrentDrive(), 1);

    ASSERT_TRUE(drives.ChangeDrive(0));
    EXPECT_EQ(drives.CurrentDrive(), 0);
    EXPECT_EQ(drives.CurrentDirectory(0), dir.File("first/deep"));
    EXPECT_EQ(drives.CurrentDirectory(1), second + "/cim");

    // A directory that is gone sends the drive back to its root.
    std::filesystem::remove_all(second + "/cim");
    // The change succeeds although the remembered directory is gone.
    ASSERT_TRUE(drives.ChangeDrive(1));
    EXPECT_EQ(drives.CurrentDirectory(1), second);
    // Refused changes, a missing directory and an index one past the last drive, leave the current
    // drive as it was.
    EXPECT_FALSE(drives.ChangeDirectory(dir.File("missing")));
    EXPECT_FALSE(drives.ChangeDrive(2));
    EXPECT_EQ(drives.CurrentDrive(), 1);
    EXPECT_EQ(DriveDirectories::ProcessDirectory(), before);
}

// The drive that holds the working directory starts there; when something else moves the
// working directory, the drives start again from it.
TEST(DriveDirectories, StartAtTheWorkingDirectoryAndFollowItWhenItMoves) {
    test::TempDir dir;
    const std::string before = DriveDirectories::ProcessDirectory();
    const std::string second = dir.File("second");
    std::filesystem::create_directories(second + "/cim");
    DriveDirectories drives({HostDrive("/"), HostDrive(second)});
    // Starts from drive 0, so that drive 1 below can come only from the chdir and not from an
    // earlier choice.
    ASSERT_TRUE(drives.ChangeDrive(0));
    ASSERT_EQ(::chdir((second + "/cim").c_str()), 0);
    // No call told the table of the move; the query itself has to notice it.
    EXPECT_EQ(drives.CurrentDrive(), 1);
    EXPECT_EQ(drives.CurrentDirectory(1), second + "/cim");
    EXPECT_EQ(drives.CurrentDirectory(0), "/");
    // The working directory belongs to the whole process, so it is put back for the tests that run
    // after this one.
    ASSERT_EQ(::chdir(before.c_str()), 0);
}

}  // namespace
}  // namespace dravlin::platform
