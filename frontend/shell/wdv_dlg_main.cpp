/*
 * Connects the main dialog's controls with the settings, the control rules and the commands.
 * Set-up passes through RunSetup, which calls back into ShowStop, ShowSettings and MoveFrame.
 * After that the controls hold the current values, while fields_ keeps those that have no control,
 * such as the window positions; CollectSettings merges both whenever a run or a save needs them.
 * Rule handlers take a snapshot of the controls, let the rule change it, and write the differences
 * back. The start directory and ShellState belong to the application, which must outlive the
 * dialog.
 */
#include "frontend/shell/wdv_dlg_main.h"

#include "frontend/shell/source_list_commands.h"
#include "frontend/shell/wdv_appli.h"
#include "frontend/shell/wdv_dlg_about.h"
#include "frontend/ui/help_window.h"
#include "frontend/ui/strings.h"
#include "frontend/ui/window_placement.h"

namespace dravlin::frontend {
namespace {

// The source list scrolls sideways over this many pixels.
constexpr int kSourceListExtent = 1000;

// The viewer's two fonts: the host's fixed-pitch face at 9 points, and the dialogs' own in bold.
constexpr ui::Font kFixedFont{ui::Font::Face::FixedPitch, 9, false};
constexpr ui::Font kBoldFont{ui::Font::Face::Dialog, 0, true};

}  // namespace

// The table is static because the returned span only points at it. The nine option buttons share
// RuleClicked and the two text fields share RuleFocused; the handler learns from the id which
// control it was. An option missing here, such as kIdSameNames, runs no rule when clicked.
std::span<const ui::Message<WDVDlgMain>> WDVDlgMain::Messages() {
    static const ui::Message<WDVDlgMain> table[] = {
        ui::OnMouseOver(&WDVDlgMain::ShowHint),
        ui::OnClicked(kIdHelp, &WDVDlgMain::ShowHelp),
        ui::OnClicked(kIdExit, &WDVDlgMain::ExitProgram),
        ui::OnClicked(kIdAbout, &WDVDlgMain::ShowAbout),
        ui::OnClicked(kIdAddSources, &WDVDlgMain::AddSources),
        ui::OnClicked(kIdRemoveSources, &WDVDlgMain::RemoveSources),
        ui::OnClicked(kIdChooseDestination, &WDVDlgMain::ChooseDestination),
        ui::OnClicked(kIdRun, &WDVDlgMain::RunConversion),
        ui::OnClicked(kIdIntoSingleFile, &WDVDlgMain::RuleClicked),
        ui::OnClicked(kIdIntoMultipleFiles, &WDVDlgMain::RuleClicked),
        ui::OnClicked(kIdOtherExtension, &WDVDlgMain::RuleClicked),
        ui::OnClicked(kIdGenerateMessage, &WDVDlgMain::RuleClicked),
        ui::OnClicked(kIdGenerateHeader, &WDVDlgMain::RuleClicked),
        ui::OnClicked(kIdMaximumHeader, &WDVDlgMain::RuleClicked),
        ui::OnClicked(kIdMessageMap, &WDVDlgMain::RuleClicked),
        ui::OnClicked(kIdDatabaseExport, &WDVDlgMain::RuleClicked),
        ui::OnClicked(kIdLineWrap, &WDVDlgMain::RuleClicked),
        ui::OnFocus(kIdSingleFileName, &WDVDlgMain::RuleFocused),
        ui::OnFocus(kIdExtension, &WDVDlgMain::RuleFocused),
    };
    return table;
}

WDVDlgMain::WDVDlgMain(WDVAppli& appli, EngineEntryPoints engine)
    : ui::Dialog("DLG_MAIN", nullptr), appli_(appli), engine_(engine), brushes_(ui::SystemListBrushes()) {
    // The flag lives in the application, not in the dialog, so a new dialog has to clear it.
    appli_.State().helpOpened = false;
    BindMessages(Messages());
}

WDVDlgMain::~WDVDlgMain() {
    engine_.exit();
}

const std::string& WDVDlgMain::StartDirectory() const {
    return appli_.StartDirectory();
}

ShellState& WDVDlgMain::State() {
    return appli_.State();
}

// Hands out fields_ by reference, not as a copy: what a selector or command changes in the
// context's settings is part of the next CollectSettings.
MainDialogContext WDVDlgMain::Context() {
    return {fields_, brushes_, kFixedFont, kBoldFont, StartDirectory(), State(), *this};
}

void WDVDlgMain::SetupWindow() {
    // Any outcome but kReady ends the dialog during its own set-up; RunSetup has already shown the
    // reason and blocked the saving of settings.
    if (RunSetup(*this, engine_, StartDirectory(), State()) != SetupOutcome::kReady) EndDialog(ui::kIdCancel);
}

void WDVDlgMain::ShowStop(const std::string& text) {
    // During set-up the dialog is not shown yet, so the box then gets no owner.
    ui::ShowMessage(IsVisible() ? this : nullptr, text);
}

void WDVDlgMain::ShowSettings(const AppSettings& settings) {
    auto* sources = Control<ui::ListBox>(kIdSources);
    sources->ResetContent();
    for (const std::string& entry : settings.sourceList) sources->AddItem(entry);
    SetText(kIdDestination, (settings.destinationPath));
    SetText(kIdSingleFileName, (settings.singleFileName));
    SetText(kIdExtension, (settings.extension));
    // Each pair of radio buttons is set by turning on one button. A value that matches neither
    // constant selects the second button, so reading the dialog back gives one of the two valid
    // values.
    SetChecked(settings.singleFile == kIntoSingleFile ? kIdIntoSingleFile : kIdIntoMultipleFiles, true);
    SetChecked(settings.naming == kSameNames ? kIdSameNames : kIdOtherExtension, true);
    SetChecked(kIdAppend, settings.append);
    SetText(kIdLeftMargin, (settings.leftMargin));
    SetText(kIdLineLength, (settings.lineLength));
    SetChecked(settings.characterSet == kCharacterSetAnsi ? kIdAnsi : kIdOem, true);
    SetChecked(kIdGenerateMessage, settings.generateMessage);
    SetChecked(kIdGenerateHeader, settings.generateHeader);
    SetChecked(kIdMaximumHeader, settings.maximumHeader);
    SetChecked(kIdMessageMap, settings.messageMap);
    SetChecked(kIdDatabaseExport, settings.databaseExport);
    SetChecked(kIdLineWrap, settings.lineWrap);
    SetChecked(settings.selectorMode == kCabinetInspector ? kIdCabinetSelector : kIdClassicSelector, true);
    // Keeps the whole set, including the window positions, which no control shows; CollectSettings
    // starts from this copy, and without it a save would lose them.
    fields_ = settings;

    // The start-up rules work on what the controls show, so this must follow the filling above.
    ControlStates states = ReadRuleStates();
    ApplyStartupRules(states);
    WriteRuleStates(states);

    SetTextLimit(kIdDestination, kDestinationPathLimit);
    SetTextLimit(kIdSingleFileName, kSingleFileNameLimit);
    SetTextLimit(kIdLeftMargin, kLeftMarginLimit);
    SetTextLimit(kIdLineLength, kLineLengthLimit);
    SetTextLimit(kIdExtension, kExtensionLimit);
    sources->SetHorizontalExtent(kSourceListExtent);
}

void WDVDlgMain::MoveFrame(int x, int y) {
    ui::RestoreWindowPosition(*this, {x, y});
}

std::vector<std::string> SourceEntries(const ui::Dialog& mainDialog) {
    const auto* list = mainDialog.Control<ui::ListBox>(kIdSources);
    std::vector<std::string> entries;
    entries.reserve(list->Count());
    for (int i = 0; i < list->Count(); ++i) entries.push_back(list->ItemText(i));
    return entries;
}

// Starts from the passed fields and overwrites what the controls hold. A setting without a control
// passes through unchanged, so a new setting that has a control needs a line here as well as in
// ShowSettings.
AppSettings ReadMainDialog(const ui::Dialog& main, AppSettings fields) {
    AppSettings settings = std::move(fields);
    const auto text = [&main](int id) { return main.Text(id); };
    settings.sourceList = SourceEntries(main);
    settings.destinationPath = text(kIdDestination);
    settings.singleFile = main.IsChecked(kIdIntoSingleFile) ? kIntoSingleFile : kIntoMultipleFiles;
    settings.singleFileName = text(kIdSingleFileName);
    settings.extension = text(kIdExtension);
    settings.naming = main.IsChecked(kIdOtherExtension) ? kOtherExtension : kSameNames;
    settings.append = main.IsChecked(kIdAppend);
    settings.leftMargin = text(kIdLeftMargin);
    settings.lineLength = text(kIdLineLength);
    settings.characterSet = main.IsChecked(kIdOem) ? kCharacterSetOem : kCharacterSetAnsi;
    settings.generateMessage = main.IsChecked(kIdGenerateMessage);
    settings.generateHeader = main.IsChecked(kIdGenerateHeader);
    settings.maximumHeader = main.IsChecked(kIdMaximumHeader);
    settings.messageMap = main.IsChecked(kIdMessageMap);
    settings.databaseExport = main.IsChecked(kIdDatabaseExport);
    settings.lineWrap = main.IsChecked(kIdLineWrap);
    settings.selectorMode = main.IsChecked(kIdCabinetSelector) ? kCabinetInspector : kClassicFileSelector;
    return settings;
}

AppSettings WDVDlgMain::CollectSettings() const {
    return ReadMainDialog(*this, fields_);
}

void WDVDlgMain::SaveSettingsOnce() {
    // Unlike ExitProgram, this does not record the frame's position: the one already in fields_ is
    // saved.
    frontend::SaveSettingsOnce(CollectSettings(), StartDirectory(), State());
}

ControlStates WDVDlgMain::ReadRuleStates() const {
    ControlStates states;
    for (int id : kRuleControls) {
        states.SetChecked(id, IsChecked(id));
        states.SetEnabled(id, IsControlEnabled(id));
    }
    return states;
}

// Writes only check marks that differ from the snapshot taken at the start. Going from several
// files to a single one, the first pass turns kIdIntoSingleFile on and the second turns
// kIdIntoMultipleFiles off, which the snapshot still lists as checked.
void WDVDlgMain::WriteRuleStates(const ControlStates& states) {
    const ControlStates before = ReadRuleStates();
    // Buttons turned on first: a radio button turned on turns its partner off by itself.
    for (bool on : {true, false}) {
        for (int id : kRuleControls) {
            if (states.Checked(id) == on && before.Checked(id) != on) SetChecked(id, on);
        }
    }
    for (int id : kRuleControls) EnableControl(id, states.Enabled(id));
    // Focus comes last, since the rule may have enabled that control only in the loop above, and a
    // disabled control cannot take the focus.
    if (states.focus) FocusControl(*states.focus);
}

void WDVDlgMain::RuleClicked(int id) {
    ControlStates states = ReadRuleStates();
    ApplyClickRule(states, id);
    WriteRuleStates(states);
}

void WDVDlgMain::RuleFocused(int id) {
    ControlStates states = ReadRuleStates();
    ApplyFocusRule(states, id);
    WriteRuleStates(states);
}

// Called as the mouse moves over controls, so the hint line is written only when its text changes.
// A control without a hint string clears the line.
void WDVDlgMain::ShowHint(int id) {
    const int hint = HintStringId(id);
    const std::string current = Text(kIdHintLine);
    if (ui::HasString(hint)) {
        const std::string text = ui::LoadString(hint);
        if (text != current) SetText(kIdHintLine, text);
    } else if (!current.empty()) {
        SetText(kIdHintLine, {});
    }
}

void WDVDlgMain::AddSources() {
    // Without selectors the button does nothing.
    if (selectors_ != nullptr) frontend::AddSources(*this, *selectors_, Context());
}

void WDVDlgMain::RemoveSources() {
    frontend::RemoveSources(*this);
}

void WDVDlgMain::ChooseDestination() {
    if (selectors_ != nullptr) frontend::ChooseDestination(*this, *selectors_, Context());
}

void WDVDlgMain::RunConversion() {
    // The run gets its own copy of the settings, read at this moment; later changes in the dialog
    // do not affect it.
    frontend::RunChecksAndStatusDialog(*this, CollectSettings(), Counters(), &brushes_);
}

void WDVDlgMain::ShowHelp() {
    State().helpOpened = ui::HelpWindow::Open(this, ui::kHelpContents);
}

void WDVDlgMain::ShowAbout() {
    WDVDlgAbout about(this);
    about.Execute();
}

void WDVDlgMain::ExitProgram() {
    AppSettings settings = CollectSettings();
    const ui::Point frame = FramePosition();
    // This saves the settings with the frame's position and marks them saved, so the save in the
    // frame's closing handler writes nothing more.
    frontend::ExitProgram(settings, frame.x, frame.y, StartDirectory(), State(), [] { ui::HelpWindow::Quit(); });
    // The position was recorded in the local copy, so it is carried back to keep fields_ in step
    // with the saved file.
    fields_.windowPositions = settings.windowPositions;
    EndDialog(ui::kIdCancel);
}

}  // namespace dravlin::frontend
