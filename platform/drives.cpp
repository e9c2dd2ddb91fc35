/*
 * Turns the host's mount table into a short list of drives, and remembers a current drive and a
 * current directory for each. HostDrives reads the kernel's table, ParseMountInfo splits it into
 * entries, and DrivesFromMounts filters them, keeps one mount per device and asks callbacks for
 * label and removability. DriveDirectories works on such a list, but its current state lies in one
 * table shared by the whole process and keyed by mount path, so it outlives any single list.
 * Changing drive or directory alters that table, not the process's working directory.
 */
#include "platform/drives.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/sysmacros.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/paths.h"

namespace dravlin::platform {
namespace {

// The array size must equal the number of names: a larger one would leave empty entries at the
// end, which would match an empty type.
constexpr std::array<std::string_view, 19> kPseudoFileSystems = {
    "proc", "sysfs",  "devtmpfs",  "devpts",   "cgroup",  "cgroup2", "securityfs",  "debugfs", "tracefs", "pstore",
    "bpf",  "mqueue", "hugetlbfs", "configfs", "fusectl", "autofs",  "binfmt_misc", "nsfs",    "efivarfs"};
constexpr std::array<std::string_view, 5> kRemoteFileSystems = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"};
constexpr std::array<std::string_view, 2> kCdFileSystems = {"iso9660", "udf"};

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// path is under (or is) the directory.
bool Under(std::string_view path, std::string_view directory) {
    // The root needs its own case because "/" already ends in the separator: the test below would
    // look at the second character of "/home" and find 'h'.
    if (directory == "/") return !path.empty() && path[0] == '/';
    // The character after the prefix must be a separator, so "/homework" is not under "/home"
    // although its first five characters agree.
    return path.substr(0, directory.size()) == directory &&
           (path.size() == directory.size() || IsPathSeparator(path[directory.size()]));
}

bool IsUserMount(const MountEntry& mount) {
    if (OneOf(kPseudoFileSystems, mount.fsType) || mount.fsType == "squashfs") return false;
    for (std::string_view system : {"/proc", "/sys", "/dev"}) {
        if (Under(mount.mountPoint, system)) return false;
    }
    // Removable media are often mounted below /run/media, so "/run/media/u/stick" stays while
    // "/run/user/1000" is left out.
    return !Under(mount.mountPoint, "/run") || Under(mount.mountPoint, "/run/media");
}

// The file system type decides before the removable flag, so a disc in a removable drive is kCd,
// not kRemovable.
DriveKind KindOf(const MountEntry& mount, bool removable) {
    if (OneOf(kRemoteFileSystems, mount.fsType)) return DriveKind::kRemote;
    if (OneOf(kCdFileSystems, mount.fsType)) return DriveKind::kCd;
    return removable ? DriveKind::kRemovable : DriveKind::kFixed;
}

// "\040" and the like, as the kernel escapes blanks, tabs, newlines and backslashes.
std::string Unescape(std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // Four characters must remain, the backslash and three octal digits, which also keeps the
        // indexes below in range. "\040" gives 0*64 + 4*8 + 0 = 32, a blank. A backslash without
        // three such digits is copied as it is.
        if (text[i] == '\\' && text.size() - i >= 4 &&
            std::all_of(text.begin() + i + 1, text.begin() + i + 4, [](char c) { return c >= '0' && c <= '7'; })) {
            plain.push_back(char((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0')));
            i += 3;
        } else {
            plain.push_back(text[i]);
        }
    }
    return plain;
}

#ifndef _WIN32
// (The drives of a Windows host are its drive letters: windows/drives_windows.cpp.)
// The names that udev gives the links of /dev/disk/by-label escape bytes as "\xHH".
std::string UnescapeHex(std::string_view text) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // The length is checked before the digits are read. "\x20" gives 2*16 + 0 = 32, a blank;
        // an incomplete escape is copied unchanged.
        if (text.substr(i, 2) == "\\x" && text.size() - i >= 4 && digit(text[i + 2]) >= 0 && digit(text[i + 3]) >= 0) {
            plain.push_back(char(digit(text[i + 2]) * 16 + digit(text[i + 3])));
            i += 3;
        } else {
            plain.push_back(text[i]);
        }
    }
    return plain;
}

// The same "major:minor" form as the third field of mountinfo, such as "8:1", so that labels can
// be looked up by a mount's device.
std::string DeviceNumber(dev_t device) {
    return std::to_string(major(device)) + ":" + std::to_string(minor(device));
}

// Labels by device number, from the links of /dev/disk/by-label.
std::map<std::string, std::string> LabelsByDevice() {
    std::map<std::string, std::string> labels;
    const std::string directory = "/dev/disk/by-label";
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return labels;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name(entry->d_name);
        if (name.empty() || name[0] == '.') continue;
        struct stat info {};
        // stat follows the link to the device node, and st_rdev is the device this node stands
        // for; st_dev would be the file system that holds the node. With two labels for one
        // device, emplace keeps the first one read.
        if (::stat((directory + "/" + name).c_str(), &info) == 0 && S_ISBLK(info.st_mode)) {
            labels.emplace(DeviceNumber(info.st_rdev), UnescapeHex(name));
        }
    }
    ::closedir(dir);
    return labels;
}

// A file that is missing or empty counts as no.
bool ReadsOne(const std::string& path) {
    std::ifstream in(path);
    char flag = 0;
    return in.get(flag) && flag == '1';
}

// The sysfs flag of the block device, or of the disk that holds the partition.
bool IsRemovableDevice(const std::string& device) {
    const std::string base = "/sys/dev/block/" + device;
    // /sys/dev/block/8:1 is itself a link, so ".." leads to the parent of the directory it points
    // to: for a partition, the disk, which has the flag that the partition lacks.
    return ReadsOne(base + "/removable") || ReadsOne(base + "/../removable");
}

#endif

// The current drive and directories, by mount path: one table for the process, as the working
// directory is one (the front end's one thread keeps it).
struct CurrentDirectories {
    std::string startedAt;     // the working directory that the table started from
    std::string currentDrive;  // the mount path of the current drive; empty: the one of startedAt
    std::map<std::string, std::string> byDrive;
};

// Each access compares the process's working directory with the one the table started from. When
// it has changed, the remembered drive and directories are dropped and the table starts again from
// the new directory.
CurrentDirectories& Table() {
    static CurrentDirectories table;
    std::string working = DriveDirectories::ProcessDirectory();
    if (working != table.startedAt) table = {std::move(working), {}, {}};
    return table;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> mounts;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        // Splitting at blanks is sound because blanks inside a path are still escaped here;
        // Unescape runs on the separate words afterwards.
        for (std::string word; fields >> word;) words.push_back(word);
        // id, parent, major:minor, root, mount point, options, optional fields..., "-", type, source
        const auto separator = std::find(words.begin() + std::min<size_t>(words.size(), 6), words.end(), "-");
        // The number of optional fields varies, so type and source are found from the "-",
        // searched for from the seventh word on. In "36 35 8:1 / /mnt rw shared:1 - ext4 /dev/sda1
        // rw" it is word 7, the type word 8. Lines without it, or with nothing for type or source,
        // are skipped.
        if (words.size() < 6 || separator == words.end() || words.end() - separator < 3) continue;
        mounts.push_back({words[2], Unescape(words[4]), *(separator + 1), Unescape(*(separator + 2))});
    }
    return mounts;
}

std::vector<HostDrive> DrivesFromMounts(const std::vector<MountEntry>& mounts, const DriveFacts& facts) {
    // The shortest mount path of each device among the mounts a user keeps files on.
    std::map<std::string, const MountEntry*> byDevice;
    for (const MountEntry& mount : mounts) {
        if (!IsUserMount(mount)) continue;
        // A new device starts with a null pointer, and on equal lengths the earlier mount stays. A
        // device mounted at "/home" and "/srv/data/home" is shown as "/home". The pointers lead
        // into the caller's vector, which must not change meanwhile.
        const MountEntry*& kept = byDevice[mount.device];
        if (kept == nullptr || mount.mountPoint.size() < kept->mountPoint.size()) kept = &mount;
    }
    std::vector<const MountEntry*> chosen;
    for (const auto& [device, mount] : byDevice) chosen.push_back(mount);
    // The root comes first, so the limit below cannot cut it off, and HostDrives can look for it
    // at the front. Sorting also brings equal paths together, which std::unique needs.
    std::sort(chosen.begin(), chosen.end(), [](const MountEntry* a, const MountEntry* b) {
        const bool aRoot = a->mountPoint == "/", bRoot = b->mountPoint == "/";
        if (aRoot != bRoot) return aRoot;
        return a->mountPoint < b->mountPoint;
    });
    // Two devices at one mount path (one mounted over the other): the path is one drive.
    chosen.erase(std::unique(chosen.begin(), chosen.end(),
                             [](const MountEntry* a, const MountEntry* b) { return a->mountPoint == b->mountPoint; }),
                 chosen.end());
    std::vector<HostDrive> drives;
    for (const MountEntry* mount : chosen) {
        if (drives.size() == kMaxDrives) break;
        // Either callback may be unset: the drive then counts as not removable, or has no label.
        const bool removable = facts.removable && facts.removable(*mount);
        drives.emplace_back(mount->mountPoint, KindOf(*mount, removable), facts.label ? facts.label(*mount) : "");
    }
    return drives;
}

#ifndef _WIN32
std::vector<HostDrive> HostDrives() {
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<HostDrive> drives;
    if (in) {
        const std::map<std::string, std::string> labels = LabelsByDevice();
        DriveFacts facts;
        facts.label = [&labels](const MountEntry& mount) {
            const auto found = labels.find(mount.device);
            return found != labels.end() ? found->second : std::string();
        };
        facts.removable = [](const MountEntry& mount) { return IsRemovableDevice(mount.device); };
        // A file mounted over a file (a container's /etc/hosts) is no drive.
        std::vector<MountEntry> mounts = ParseMountInfo(text.str());
        // This must come before the choice of the shortest path per device: a file mounted at
        // "/etc/hosts" would otherwise win over a longer directory path of the same device.
        std::erase_if(mounts, [](const MountEntry& mount) { return !IsDirectory(mount.mountPoint); });
        drives = DrivesFromMounts(mounts, facts);
    }
    // The root can be missing when the table cannot be read or its file system is filtered out, as
    // squashfs is. The insertion may exceed the limit by one, so the cut follows it.
    if (drives.empty() || drives.front().mountPath != "/") drives.insert(drives.begin(), HostDrive("/"));
    if (drives.size() > kMaxDrives) drives.erase(drives.begin() + kMaxDrives, drives.end());
    return drives;
}
#endif

// The longest mount path that holds the path wins: with drives "/" and "/home", "/home/u" belongs
// to the second. The result is -1 when none holds it, as for a relative path.
int DriveOfPath(const std::vector<HostDrive>& drives, std::string_view path) {
    int found = -1;
    for (size_t i = 0; i < drives.size(); ++i) {
        if (Under(path, drives[i].mountPath) &&
            (found < 0 || drives[i].mountPath.size() > drives[size_t(found)].mountPath.size())) {
            found = int(i);
        }
    }
    return found;
}

std::string DriveDirectories::ProcessDirectory() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the buffer is too small, so it doubles and tries again; any other failure,
        // such as a removed working directory, falls back to the root.
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

DriveDirectories::DriveDirectories(std::vector<HostDrive> drives) : drives_(std::move(drives)) {}

int DriveDirectories::CurrentDrive() const {
    const CurrentDirectories& table = Table();
    if (!table.currentDrive.empty()) {
        for (size_t i = 0; i < drives_.size(); ++i) {
            if (drives_[i].mountPath == table.currentDrive) return int(i);
        }
    }
    // Reached when no drive was chosen yet or the chosen one is not in this list. The result is
    // never negative, so an empty list gives 0, for which CurrentDirectory answers "/".
    return std::max(0, DriveOfPath(drives_, table.startedAt));
}

std::string DriveDirectories::CurrentDirectory(int drive) const {
    if (drive < 0 || size_t(drive) >= drives_.size()) return "/";
    const std::string& mount = drives_[size_t(drive)].mountPath;
    const CurrentDirectories& table = Table();
    // A directory remembered for the drive goes first, then the starting directory if it lies on
    // this drive, and last the drive's mount path.
    if (const auto kept = table.byDrive.find(mount); kept != table.byDrive.end()) return kept->second;
    if (DriveOfPath(drives_, table.startedAt) == drive) return table.startedAt;
    return mount;
}

bool DriveDirectories::ChangeDrive(int drive) {
    if (drive < 0 || size_t(drive) >= drives_.size()) return false;
    const std::string& mount = drives_[size_t(drive)].mountPath;
    std::string directory = CurrentDirectory(drive);
    // The remembered directory may have been deleted since, so the mount path replaces it; if that
    // is gone too, the table stays untouched.
    if (!IsDirectory(directory)) directory = mount;
    if (!IsDirectory(directory)) return false;
    CurrentDirectories& table = Table();
    table.byDrive[mount] = directory;
    table.currentDrive = mount;
    return true;
}

// Expects an absolute path, since a relative one matches no drive. Success also makes the
// directory's drive the current one, and the path is kept just as given.
bool DriveDirectories::ChangeDirectory(const std::string& directory) {
    const int drive = DriveOfPath(drives_, directory);
    if (drive < 0 || !IsDirectory(directory)) return false;
    CurrentDirectories& table = Table();
    table.byDrive[drives_[size_t(drive)].mountPath] = directory;
    table.currentDrive = drives_[size_t(drive)].mountPath;
    return true;
}

}  // namespace dravlin::platform
