// The main dialog: the source list, the destination and output naming, the parameters, the
// selector mode, the hint line. It hands the values that it shares with the dialogs it opens to
// each of them (Context()): the settings that no control shows, the brushes of the owner-drawn
// lists, the viewer's fonts, the start directory and the shell's state.
#pragma once

#include <span>

#include "frontend/shell/app_settings.h"
#include "frontend/shell/main_dialog_context.h"
#include "frontend/shell/main_dialog_rules.h"
#include "frontend/shell/run_checks.h"
#include "frontend/shell/shell_lifecycle.h"
#include "frontend/ui/dialog.h"
#include "frontend/ui/list_box.h"

namespace dravlin::frontend {

class SourceSelectors;
class WDVAppli;

// The entries of the main dialog's source list, in list order.
std::vector<std::string> SourceEntries(const ui::Dialog& mainDialog);
// Every value that the main dialog's controls show, read once, over fields (the values that no
// control shows). The settings save and the run both take their values from here.
AppSettings ReadMainDialog(const ui::Dialog& mainDialog, AppSettings fields = {});

class WDVDlgMain : public ui::Dialog, private SetupHost {
public:
    WDVDlgMain(WDVAppli& appli, EngineEntryPoints engine);
    // Calls DRAVLINEXIT, which releases the engine's work buffers.
    ~WDVDlgMain() override;

    AppSettings& Settings() { return fields_; }
    RunCounters& Counters() { return counters_; }
    const std::string& StartDirectory() const;
    ShellState& State();
    // What the dialogs that this one opens share with it.
    MainDialogContext Context();

    // The selectors that the add and destination buttons open; those buttons do nothing while
    // there are none (the application hands them on).
    void SetSelectors(SourceSelectors* selectors) { selectors_ = selectors; }

    // Every persisted value as it stands: the controls' states and texts and the fields.
    AppSettings CollectSettings() const;
    // The frame's closing: the settings unless this run saved them (or must never save them).
    void SaveSettingsOnce();

private:
    static std::span<const ui::Message<WDVDlgMain>> Messages();

    void SetupWindow() override;
    // SetupHost
    void ShowStop(const std::string& text) override;
    void ShowSettings(const AppSettings& settings) override;
    void MoveFrame(int x, int y) override;

    ControlStates ReadRuleStates() const;
    void WriteRuleStates(const ControlStates& states);

    void ShowHint(int id);
    void ShowHelp();
    void ShowAbout();
    void ExitProgram();
    // The source list, destination and run buttons.
    void AddSources();
    void RemoveSources();
    void ChooseDestination();
    void RunConversion();
    void RuleClicked(int id);
    void RuleFocused(int id);

    WDVAppli& appli_;
    EngineEntryPoints engine_;
    SourceSelectors* selectors_ = nullptr;
    AppSettings fields_;
    RunCounters counters_;
    ui::ListBrushes brushes_;
};

}  // namespace dravlin::frontend
