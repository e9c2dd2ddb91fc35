// The start-up checks and the exit of the application shell, in their order, as plain logic: the
// dialog supplies the engine's entry points and shows what these steps ask it to show.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/parameters.h"
#include "frontend/shell/app_settings.h"
#include "resources/resource_ids.h"

namespace dravlin::frontend {

// The engine version that the front end was built for: its own.
inline constexpr int16_t kExpectedEngineMajor = engine::kVersionMajor;
inline constexpr int16_t kExpectedEngineMinor = engine::kVersionMinor;

// The temporary file of the viewer, in the start directory.
inline constexpr const char* kViewerTemporaryFile = "viewer.tmp";

// The engine's entry points used at start and exit: DRAVLINVER, DRAVLININIT, DRAVLINEXIT.
struct EngineEntryPoints {
    void (*version)(int16_t* major, int16_t* minor) = nullptr;
    uint16_t (*init)() = nullptr;
    uint16_t (*exit)() = nullptr;
};

// What the application keeps for one run of the program.
struct ShellState {
    bool helpOpened = false;     // the help window was started (and must be told to quit)
    bool settingsSaved = false;  // the settings of this run were saved, or must never be
};

// What the set-up of the main dialog asks of the dialog.
class SetupHost {
public:
    virtual ~SetupHost() = default;
    // The standard beep and a stop box with the text.
    virtual void ShowStop(const std::string& text) = 0;
    // The settings (loaded, or the defaults) into the controls and fields, then the start-up
    // rules and the input limits.
    virtual void ShowSettings(const AppSettings& settings) = 0;
    // The frame window's top-left corner to that place on the screen.
    virtual void MoveFrame(int x, int y) = 0;
};

enum class SetupOutcome { kReady, kWrongVersion, kNoMemory };

// The main dialog's set-up: the version check (message 1020 with the version found), the settings
// file of the start directory (its defaults when it is missing or rejected), DRAVLININIT (message
// 1005 when it fails), the saved position of the main window. A set-up that ends at the version
// check or the initialisation marks the settings saved, so the run writes no settings file: its
// controls hold nothing that was loaded and shown.
SetupOutcome RunSetup(SetupHost& host, const EngineEntryPoints& engine, const std::string& startDirectory,
                      ShellState& state);

// The text of message 1020 for the version found.
std::string WrongVersionMessage(int16_t major, int16_t minor);

// ExitProgram's steps before the dialog closes: the frame's position becomes the main window's
// saved x and y, the viewer's temporary file in the start directory is deleted (a missing file
// is no error), the settings are saved once, and help is told to quit when it was opened.
// `settings` holds the controls' and fields' values of the moment.
void ExitProgram(AppSettings& settings, int frameX, int frameY, const std::string& startDirectory, ShellState& state,
                 const std::function<void()>& quitHelp);

// The save of the frame's closing: the settings, unless this run saved them already.
void SaveSettingsOnce(const AppSettings& settings, const std::string& startDirectory, ShellState& state);

}  // namespace dravlin::frontend
