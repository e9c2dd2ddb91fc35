// The main dialog, the hub of the front end: the source list, the destination and output naming,
// the parameters, the selector mode, the hint line. Every other dialog reaches the shared values
// through it: Settings() (the settings that no control shows: viewer parameters, window
// positions, selector mode, cabinet path), Counters(), ListBrushes(), FixedFont(), BoldFont(),
// fileSelector and cabinetInspector while one is open, StartDirectory() and State() (helpOpened).
#pragma once

#include <QFont>
#include <span>

#include "frontend/shell/app_settings.h"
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
    const ui::ListBrushes& ListBrushes() const { return brushes_; }
    const QFont& FixedFont() const { return fixedFont_; }
    const QFont& BoldFont() const { return boldFont_; }
    const std::string& StartDirectory() const;
    ShellState& State();

    // The selector that is open, else null (set by whoever opens one).
    ui::Dialog* fileSelector = nullptr;
    ui::Dialog* cabinetInspector = nullptr;
    // The selectors that the add and destination buttons open; those buttons do nothing while
    // it is null (the application hands it on).
    SourceSelectors* selectors = nullptr;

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
    AppSettings fields_;
    RunCounters counters_;
    ui::ListBrushes brushes_;
    QFont fixedFont_;
    QFont boldFont_;
};

}  // namespace dravlin::frontend
