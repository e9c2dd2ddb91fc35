// The shell's set-up and exit in their order, on a fake engine and a temporary start directory.
#include "frontend/shell/shell_lifecycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/shell/settings_file.h"
#include "tests/frontend/shell/fake_engine.h"

namespace dravlin::frontend {
namespace {

namespace fs = std::filesystem;

// Writes the calls it gets into one list of texts, so a test can compare their kind and their
// order in a single check. shown holds the last settings passed in and stays at the defaults if
// none were.
class RecordingHost : public SetupHost {
public:
    std::vector<std::string> steps;
    AppSettings shown;
    void ShowStop(const std::string& text) override { steps.push_back("stop: " + text); }
    void ShowSettings(const AppSettings& settings) override {
        steps.push_back("settings");
        shown = settings;
    }
    void MoveFrame(int x, int y) override { steps.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
};

// Binary mode keeps CR LF as it is. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShellLifecycleTest : public testing::Test {
protected:
    void SetUp() override {
        // The fake engine's state is static and outlives a test; without this a version or result
        // set by one test would reach the next.
        FakeEngine::Reset();
        // Process id and test name keep parallel runs apart; the removal below clears what an
        // aborted run with the same id may have left.
        directory_ = fs::temp_directory_path() / ("wdv-lifecycle-" + std::to_string(::getpid()) + "-" +
                                                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory_);
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    // A settings file that the loader accepts, with the main window at 120,80.
    void WriteSettings() {
        AppSettings settings;
        settings.destinationPath = "/out";
        settings.windowPositions[kMainWindowPosition] = {120, 80, 0, 0};
        settings.windowPositions[kViewerPosition] = {40, 30, 600, 420};
        // A flag of its own, so the state under test does not count this save.
        bool saved = false;
        ASSERT_TRUE(SaveSettings(SettingsFilePath(start()), settings, saved));
    }
    std::string start() const { return directory_.string(); }
    fs::path ini() const { return directory_ / "wdravlin.ini"; }

    fs::path directory_;
};

TEST_F(ShellLifecycleTest, AWrongVersionEndsBeforeAnythingIsReadAndNothingIsSaved) {
    WriteSettings();
    const std::string before = ReadFile(ini());
    FakeEngine::major = 2;
    FakeEngine::minor = 3;
    RecordingHost host;
    ShellState state;
    EXPECT_EQ(RunSetup(host, FakeEngine::Entry(), start(), state), SetupOutcome::kWrongVersion);
    ASSERT_EQ(host.steps.size(), 1u);
    EXPECT_EQ(host.steps[0],
              "stop: Incorrect DRAVLINW.DLL.\nVersion 1.0 expected\nVersion 2.3 found!\n\nPlease re-install...");
    EXPECT_EQ(FakeEngine::inits, 0);
    // Set-up failed, so this must not write; otherwise the defaults would replace the file that
    // WriteSettings made, with its destination /out.
    SaveSettingsOnce(AppSettings{}, start(), state);  // the frame's closing
    EXPECT_EQ(ReadFile(ini()), before);
    // 1.1 is no more accepted than 2.0.
    FakeEngine::major = 1;
    FakeEngine::minor = 1;
    EXPECT_EQ(RunSetup(host, FakeEngine::Entry(), start(), state), SetupOutcome::kWrongVersion);
}

TEST_F(ShellLifecycleTest, AFailedInitialisationShowsNotEnoughMemoryAndSavesNothing) {
    WriteSettings();
    const std::string before = ReadFile(ini());
    FakeEngine::initResult = 3;
    RecordingHost host;
    ShellState state;
    EXPECT_EQ(RunSetup(host, FakeEngine::Entry(), start(), state), SetupOutcome::kNoMemory);
    // The settings are already on show when the engine refuses to start, so the steps hold both,
    // but no move of the frame follows.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"settings", "stop: Not enough memory..."}));
    SaveSettingsOnce(AppSettings{}, start(), state);
    EXPECT_EQ(ReadFile(ini()), before);
}

TEST_F(ShellLifecycleTest, TheSettingsAreShownBeforeTheEngineStartsAndTheFrameGoesToItsPlace) {
    WriteSettings();
    RecordingHost host;
    ShellState state;
    EXPECT_EQ(RunSetup(host, FakeEngine::Entry(), start(), state), SetupOutcome::kReady);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"settings", "move 120,80"}));
    EXPECT_EQ(host.shown.destinationPath, "/out");
    EXPECT_EQ(FakeEngine::inits, 1);
    EXPECT_FALSE(state.settingsSaved);

    // Without a file: the defaults, and the frame stays where the system put it.
    fs::remove(ini());
    // A new host, so its list starts empty; the state is reused. With no recorded position no move
    // may appear.
    RecordingHost fresh;
    EXPECT_EQ(RunSetup(fresh, FakeEngine::Entry(), start(), state), SetupOutcome::kReady);
    EXPECT_EQ(fresh.steps, (std::vector<std::string>{"settings"}));
    EXPECT_EQ(fresh.shown, AppSettings{});
}

TEST_F(ShellLifecycleTest, ExitRecordsThePositionDeletesTheViewerFileSavesOnceAndQuitsHelp) {
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before ExitProgram runs.
    std::ofstream(directory_ / "viewer.tmp") << "converted text";
    AppSettings settings;
    settings.destinationPath = "/first";
    ShellState state;
    state.helpOpened = true;
    int helpQuits = 0;
    // Settings and state go in by reference: the position 300,200 is put into settings before the
    // save, which is why it appears both there and in the file. The callback runs only because
    // helpOpened was set.
    ExitProgram(settings, 300, 200, start(), state, [&] { ++helpQuits; });
    EXPECT_EQ(settings.windowPositions[kMainWindowPosition], (WindowPosition{300, 200, 0, 0}));
    EXPECT_FALSE(fs::exists(directory_ / "viewer.tmp"));
    EXPECT_EQ(helpQuits, 1);
    EXPECT_TRUE(state.settingsSaved);
    const std::optional<AppSettings> saved = LoadSettings(SettingsFilePath(start()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->destinationPath, "/first");
    EXPECT_EQ(saved->windowPositions[kMainWindowPosition], (WindowPosition{300, 200, 0, 0}));

    // The frame's closing afterwards saves nothing more.
    settings.destinationPath = "/second";
    SaveSettingsOnce(settings, start(), state);
    EXPECT_EQ(LoadSettings(SettingsFilePath(start()))->destinationPath, "/first");
}

TEST_F(ShellLifecycleTest, ExitWithoutViewerFileOrHelp) {
    ShellState state;
    int helpQuits = 0;
    AppSettings settings;
    // An x of -1 would read as no position at all in the file, so it has to be changed before it
    // is written: -1,5 becomes 0,5. helpOpened was not set here, so the callback must not run.
    ExitProgram(settings, -1, 5, start(), state, [&] { ++helpQuits; });
    EXPECT_EQ(helpQuits, 0);
    EXPECT_TRUE(fs::exists(ini()));
    // A frame whose left edge stood at -1 keeps a position, the nearest the file keeps.
    EXPECT_EQ(LoadSettings(SettingsFilePath(start()))->windowPositions[kMainWindowPosition],
              (WindowPosition{0, 5, 0, 0}));
}

}  // namespace
}  // namespace dravlin::frontend
