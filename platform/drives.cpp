// The drive that holds a path, and the current drive and directories: the same on every host;
// only the list of drives, the working directory and what a directory is are asked of the host
// (mount_drives.cpp, windows/drives_windows.cpp).
#include "platform/drives.h"

#include <algorithm>
#include <map>

#include "platform/paths.h"

namespace dravlin::platform {
namespace {

// The current drive and directories, by mount path: one table for the process, as the working
// directory is one (the front end's one thread keeps it).
struct CurrentDirectories {
    std::string startedAt;     // the working directory that the table started from
    std::string currentDrive;  // the mount path of the current drive; empty: the one of startedAt
    std::map<std::string, std::string> byDrive;
};

CurrentDirectories& Table() {
    static CurrentDirectories table;
    std::string working = DriveDirectories::ProcessDirectory();
    if (working != table.startedAt) table = {std::move(working), {}, {}};
    return table;
}

// The length of a mount path without the separator that may end it, so that "C:\" and "/media/usb"
// are measured alike.
size_t RootLength(std::string_view mountPath) {
    while (!mountPath.empty() && IsPathSeparator(mountPath.back())) mountPath.remove_suffix(1);
    return mountPath.size();
}

}  // namespace

int DriveOfPath(const std::vector<HostDrive>& drives, std::string_view path) {
    int found = -1;
    for (size_t i = 0; i < drives.size(); ++i) {
        if (IsWithinDirectory(path, drives[i].mountPath) &&
            (found < 0 || RootLength(drives[i].mountPath) > RootLength(drives[size_t(found)].mountPath))) {
            found = int(i);
        }
    }
    return found;
}

DriveDirectories::DriveDirectories(std::vector<HostDrive> drives) : drives_(std::move(drives)) {}

int DriveDirectories::CurrentDrive() const {
    const CurrentDirectories& table = Table();
    if (!table.currentDrive.empty()) {
        for (size_t i = 0; i < drives_.size(); ++i) {
            if (drives_[i].mountPath == table.currentDrive) return int(i);
        }
    }
    return std::max(0, DriveOfPath(drives_, table.startedAt));
}

std::string DriveDirectories::CurrentDirectory(int drive) const {
    if (drive < 0 || size_t(drive) >= drives_.size()) return std::string(1, kPathSeparator);
    const std::string& mount = drives_[size_t(drive)].mountPath;
    const CurrentDirectories& table = Table();
    if (const auto kept = table.byDrive.find(mount); kept != table.byDrive.end()) return kept->second;
    if (DriveOfPath(drives_, table.startedAt) == drive) return table.startedAt;
    return mount;
}

bool DriveDirectories::ChangeDrive(int drive) {
    if (drive < 0 || size_t(drive) >= drives_.size()) return false;
    const std::string& mount = drives_[size_t(drive)].mountPath;
    std::string directory = CurrentDirectory(drive);
    if (!Enterable(directory)) directory = mount;
    if (!Enterable(directory)) return false;
    CurrentDirectories& table = Table();
    table.byDrive[mount] = directory;
    table.currentDrive = mount;
    return true;
}

bool DriveDirectories::ChangeDirectory(const std::string& directory) {
    const int drive = DriveOfPath(drives_, directory);
    if (drive < 0) return false;
    const std::string& mount = drives_[size_t(drive)].mountPath;
    // The root, however it is written ("c:", "C:/"), is kept as the mount path: "C:" alone
    // would name the drive's current directory, not its root.
    const std::string kept = IsWithinDirectory(mount, directory) ? mount : directory;
    if (!Enterable(kept)) return false;
    CurrentDirectories& table = Table();
    table.byDrive[mount] = kept;
    table.currentDrive = mount;
    return true;
}

}  // namespace dravlin::platform
