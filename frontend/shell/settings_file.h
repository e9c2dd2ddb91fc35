// The settings file "wdravlin.ini" in the start directory: read once while the main dialog sets
// itself up, written once when the program ends.
//
// A text file with CR LF line ends: five key lines of comma-separated values, the key line of
// the source list, then one source entry per line. Text fields hold ',' as "%2C" and '%' as
// "%25", so a path with a comma reads back; a file without those characters reads unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/shell/app_settings.h"

namespace dravlin::frontend {

// Lines that are neither blank nor comments: the six key lines and kMaxSavedSources entries.
inline constexpr size_t kMaxSignificantLines = 106;

// The viewer's saved size must be at least this (compared as unsigned 16-bit numbers), unless
// the viewer has no saved position.
inline constexpr unsigned kMinViewerWidth = 300;
inline constexpr unsigned kMinViewerHeight = 150;

// name in the start directory; a start directory that ends in a separator (the root) gets no
// second one.
std::string StartDirectoryFile(std::string_view startDirectory, std::string_view name);
// "wdravlin.ini" in the start directory.
std::string SettingsFilePath(std::string_view startDirectory);

// The settings of the file when it is accepted; nothing when it cannot be opened, is no regular
// file, or is rejected (a missing key or field, a number out of range, a viewer saved too small,
// more than kMaxSignificantLines lines). The caller then keeps every default (AppSettings{}),
// whatever a rejected file held.
std::optional<AppSettings> LoadSettings(const std::string& path);

// Writes the file, replacing it, unless settingsSaved is set; sets it either way, so that only
// the first save of a run of the program writes (settingsSaved belongs to the application).
// Returns true when the file was written; a file that cannot be written is not reported further.
// Window positions are saved clamped into 0..32767, with -1 (no position) kept, so that a window
// left partly off the screen does not make the next start reject the file.
bool SaveSettings(const std::string& path, const AppSettings& settings, bool& settingsSaved);

}  // namespace dravlin::frontend
