/*
 * Runs the start-up checks and the exit work in a fixed order, without opening a window itself:
 * what the user must see goes out through SetupHost, and help is closed through a callback.
 * ShellState links the two ends of a run. A failed start-up sets settingsSaved, and the saves at
 * exit hand that same flag to SaveSettings, which then writes nothing.
 */
#include "frontend/shell/shell_lifecycle.h"

#include <cstdio>

#include "frontend/shell/settings_file.h"
#include "platform/file_system.h"
#include "resources/string_table.h"

namespace dravlin::frontend {

std::string WrongVersionMessage(int16_t major, int16_t minor) {
    const char* format = resources::LoadResourceString(kMsgWrongEngineVersion);
    // Longer text is cut to 511 characters plus the terminator.
    char text[512];
    std::snprintf(text, sizeof text, format, int(major), int(minor));
    return text;
}

SetupOutcome RunSetup(SetupHost& host, const EngineEntryPoints& engine, const std::string& startDirectory,
                      ShellState& state) {
    int16_t major = 0, minor = 0;
    engine.version(&major, &minor);
    if (major != kExpectedEngineMajor || minor != kExpectedEngineMinor) {
        host.ShowStop(WrongVersionMessage(major, minor));
        state.settingsSaved = true;
        return SetupOutcome::kWrongVersion;
    }
    const AppSettings settings = LoadSettings(SettingsFilePath(startDirectory)).value_or(AppSettings{});
    host.ShowSettings(settings);
    if (engine.init() != 0) {
        host.ShowStop(resources::LoadResourceString(kMsgNotEnoughMemory));
        state.settingsSaved = true;
        return SetupOutcome::kNoMemory;
    }
    const WindowPosition& main = settings.windowPositions[kMainWindowPosition];
    if (main.HasPosition()) host.MoveFrame(main.x, main.y);
    return SetupOutcome::kReady;
}

void ExitProgram(AppSettings& settings, int frameX, int frameY, const std::string& startDirectory, ShellState& state,
                 const std::function<void()>& quitHelp) {
    // The position must be recorded before the save: SaveSettings sets settingsSaved, so a
    // position recorded afterwards would not reach the file in this run.
    settings.windowPositions[kMainWindowPosition].Record(frameX, frameY);
    platform::RemoveFile(StartDirectoryFile(startDirectory, kViewerTemporaryFile));
    SaveSettingsOnce(settings, startDirectory, state);
    if (state.helpOpened) quitHelp();
}

void SaveSettingsOnce(const AppSettings& settings, const std::string& startDirectory, ShellState& state) {
    SaveSettings(SettingsFilePath(startDirectory), settings, state.settingsSaved);
}

}  // namespace dravlin::frontend
