// The drives of a Windows host: its drive letters.
#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "platform/drives.h"
#include "platform/windows/host_files.h"

namespace dravlin::platform {
namespace {

// While it lives, a drive that holds no disk (an empty floppy or CD drive) fails at once where
// the system would stop the program with a box that asks for one.
class QuietDriveErrors {
public:
    QuietDriveErrors()
        : quiet_(SetThreadErrorMode(GetThreadErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX,
                                    &previous_) != 0) {}
    ~QuietDriveErrors() {
        if (quiet_) SetThreadErrorMode(previous_, nullptr);
    }
    QuietDriveErrors(const QuietDriveErrors&) = delete;
    QuietDriveErrors& operator=(const QuietDriveErrors&) = delete;

private:
    DWORD previous_ = 0;
    bool quiet_;
};

// The kind of the drive at the root; nothing for a drive that has no root directory or whose
// type the system does not know.
std::optional<DriveKind> KindOf(const wchar_t* root) {
    switch (GetDriveTypeW(root)) {
        case DRIVE_REMOVABLE: return DriveKind::kRemovable;
        case DRIVE_FIXED:
        case DRIVE_RAMDISK: return DriveKind::kFixed;
        case DRIVE_REMOTE: return DriveKind::kRemote;
        case DRIVE_CDROM: return DriveKind::kCd;
        default: return std::nullopt;
    }
}

// The volume label in UTF-8, as every text inside the program; empty where the volume has none
// or the drive is not ready.
std::string LabelOf(const wchar_t* root) {
    std::array<wchar_t, MAX_PATH + 1> label{};
    if (!GetVolumeInformationW(root, label.data(), DWORD(label.size()), nullptr, nullptr, nullptr, nullptr, 0)) {
        return {};
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, label.data(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string text(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, label.data(), -1, text.data(), length, nullptr, nullptr);
    text.pop_back();  // the terminator
    return text;
}

}  // namespace

std::vector<HostDrive> HostDrives() {
    const QuietDriveErrors quiet;
    const DWORD letters = GetLogicalDrives();
    std::vector<HostDrive> drives;
    for (int letter = 0; letter < 26 && drives.size() < kMaxDrives; ++letter) {
        if ((letters & (DWORD(1) << letter)) == 0) continue;
        const wchar_t root[] = {wchar_t(L'A' + letter), L':', L'\\', L'\0'};
        const std::optional<DriveKind> kind = KindOf(root);
        if (!kind) continue;
        drives.emplace_back(std::string{char('A' + letter), ':', '\\'}, *kind, LabelOf(root));
    }
    return drives;
}

std::string DriveDirectories::ProcessDirectory() {
    std::wstring directory(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(DWORD(directory.size()), directory.data());
        if (length == 0) return "C:\\";  // the system's own drive, where it knows no other
        if (length < directory.size()) {
            directory.resize(length);
            break;
        }
        directory.resize(length);  // the size asked for, its terminator included
    }
    // Paths are in the code page of the engine's char* paths; one that the code page cannot
    // spell stands at its drive's root, which it can.
    if (std::optional<std::string> narrow = NarrowName(directory)) return *narrow;
    if (directory.size() >= 3 && directory[1] == L':' && directory[0] < 0x80) {
        return std::string{char(directory[0]), ':', '\\'};
    }
    return "C:\\";
}

bool DriveDirectories::Enterable(const std::string& directory) {
    const QuietDriveErrors quiet;
    return IsDirectory(directory);
}

}  // namespace dravlin::platform
