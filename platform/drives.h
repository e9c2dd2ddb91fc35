// The drives of the host for the classic file selector: the mounted file systems that a user
// keeps files on, and a current directory for each, so that turning back to a drive finds the
// directory that was left there.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravlin::platform {

// The selector's drive list holds at most this many drives (as many as the letters A: to P:).
inline constexpr size_t kMaxDrives = 16;

// The kinds of drive that the selector tells apart, numbered as the system's drive types.
enum class DriveKind : unsigned { kRemovable = 2, kFixed = 3, kRemote = 4, kCd = 5 };

struct HostDrive {
    explicit HostDrive(std::string mountPath, DriveKind kind = DriveKind::kFixed, std::string label = {})
        : mountPath(std::move(mountPath)), kind(kind), label(std::move(label)) {}
    // Where the drive's files begin: a mount point ("/", "/media/usb") on Linux; on Windows the
    // drive letter's root, upper case with its backslash ("C:\"), as the system names a root
    // directory. A separator that ends it is not part of the path: the selector's root node is
    // named "C:\" (the mount path with one separator), its directory path is "C:" and its
    // children join as "C:\cim", as "/media/usb/", "/media/usb" and "/media/usb/cim".
    std::string mountPath;
    DriveKind kind;
    std::string label;  // empty where the host knows none
};

// The mount table of Linux, from which its drives come.
#ifndef _WIN32
// One line of /proc/self/mountinfo, the fields that the drive list needs.
struct MountEntry {
    std::string device;      // "major:minor"
    std::string mountPoint;  // unescaped
    std::string fsType;
    std::string source;
};

// The lines of a mountinfo text; malformed lines are passed over. Octal escapes ("\040") in
// the mount point are decoded.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// What the drive list asks of the host about one mount.
struct DriveFacts {
    std::function<std::string(const MountEntry&)> label;  // "" when none
    std::function<bool(const MountEntry&)> removable;     // the block device's sysfs flag
};

// The drives among the mounts: pseudo file systems, squashfs images and mounts under /proc,
// /sys, /dev and /run (except /run/media) left out; a device mounted more than once counts
// once, at its shortest mount path; "/" first, then the others by mount path in byte order;
// at most kMaxDrives.
std::vector<HostDrive> DrivesFromMounts(const std::vector<MountEntry>& mounts, const DriveFacts& facts);
#endif

// The drives of this host. On Linux from /proc/self/mountinfo (labels from /dev/disk/by-label,
// removable from sysfs), "/" alone when the mount table cannot be read. On Windows the drive
// letters in letter order, drives of no known type left out, a RAM disk counted as fixed; the
// label empty where the volume has none or the drive holds no disk (asked without the system's
// box that asks for one).
std::vector<HostDrive> HostDrives();

// The drive that holds path: the one whose mount path is the longest whole-component prefix
// of it (compared as PathKey compares: drive letters without regard to case, '/' as '\' on
// Windows); -1 when none does.
int DriveOfPath(const std::vector<HostDrive>& drives, std::string_view path);

// The current drive and the current directory of each drive, kept here as DOS kept them, and
// never as the process's working directory: a mount that a selector has browsed is not held busy
// afterwards. At first the drive that holds the process's working directory is current, at that
// directory; every other drive starts at its root. The table is one for the process; when
// something else moves the working directory, it starts again from there.
class DriveDirectories {
public:
    // The process's working directory as the system reports it.
    static std::string ProcessDirectory();

    explicit DriveDirectories(std::vector<HostDrive> drives);
    const std::vector<HostDrive>& Drives() const { return drives_; }

    // The current drive (0 when it is none of these drives).
    int CurrentDrive() const;
    // The drive's current directory.
    std::string CurrentDirectory(int drive) const;
    // Makes the drive current, at its current directory (its root when that directory is
    // gone). False when the drive cannot be entered.
    bool ChangeDrive(int drive);
    // Makes the directory the current directory of its drive, and that drive current.
    // The directory is kept as written, but a drive's root is kept as its mount path.
    bool ChangeDirectory(const std::string& directory);

private:
    // Whether a drive can stand at the directory: it exists (asked on Windows without the
    // system's box for a drive that holds no disk).
    static bool Enterable(const std::string& directory);

    std::vector<HostDrive> drives_;
};

}  // namespace dravlin::platform
