// The drives of a Windows host: its drive letters, their types and volume labels.
#include <windows.h>

#include "platform/drives.h"
#include "platform/windows/host_files.h"

namespace dravlin::platform {

std::vector<HostDrive> HostDrives() {
    std::vector<HostDrive> drives;
    const DWORD letters = GetLogicalDrives();
    for (int letter = 0; letter < 26 && drives.size() < kMaxDrives; ++letter) {
        if (!(letters & (1u << letter))) continue;
        const std::string mount{char('A' + letter), ':'};
        const std::wstring root = WidePath(mount + "\\");
        DriveKind kind = DriveKind::kFixed;
        switch (GetDriveTypeW(root.c_str())) {
            case DRIVE_REMOVABLE: kind = DriveKind::kRemovable; break;
            case DRIVE_REMOTE: kind = DriveKind::kRemote; break;
            case DRIVE_CDROM: kind = DriveKind::kCd; break;
            case DRIVE_NO_ROOT_DIR: continue;
            default: break;
        }
        // A removable drive without a medium is asked nothing more: it would only wait.
        std::string label;
        wchar_t name[MAX_PATH + 1] = {};
        if (kind == DriveKind::kFixed || kind == DriveKind::kRemote) {
            if (GetVolumeInformationW(root.c_str(), name, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) {
                label = NarrowName(name).value_or(std::string());
            }
        }
        drives.emplace_back(mount, kind, std::move(label));
    }
    return drives;
}

}  // namespace dravlin::platform
