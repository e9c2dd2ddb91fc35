/*
 * Implements the commands of the main dialog's buttons as free functions that keep no state of
 * their own. They read and change the dialog's controls directly, and the selectors are reached
 * only through the SourceSelectors interface. Values without a control travel in the context or in
 * a settings copy. The run command is the longest path: check, ask, correct the list, then either
 * stop or open the status dialog.
 */
#include "frontend/shell/source_list_commands.h"

#include "frontend/shell/app_settings.h"
#include "frontend/shell/source_entries.h"
#include "frontend/shell/wdv_dlg_status.h"
#include "frontend/ui/strings.h"

namespace dravlin::frontend {
namespace {

ui::ListBox& SourceList(ui::Dialog& mainDialog) {
    return *mainDialog.Control<ui::ListBox>(kIdSources);
}

// The names of a chain in chain order; every node is destroyed.
std::vector<std::string> TakeNames(WDVFile*& head) {
    std::vector<std::string> names;
    while (head != nullptr) {
        names.push_back(head->name);
        delete head;
    }
    return names;
}

// The question about invalid sources offers three answers; the other questions offer only yes and
// no. Whatever is neither yes nor no counts as cancel, so a box that ends in an unexpected way
// does not start a run.
Answer AskRunQuestion(ui::Dialog& mainDialog, int message) {
    const bool threeWays = message == kMsgRemoveInvalidSources;
    switch (ui::ShowMessage(&mainDialog, message, threeWays ? ui::MessageIcon::Question : ui::MessageIcon::Stop,
                            threeWays ? ui::MessageButtons::YesNoCancel : ui::MessageButtons::YesNo)) {
        case ui::kIdYes: return Answer::kYes;
        case ui::kIdNo: return Answer::kNo;
        default: return Answer::kCancel;
    }
}

}  // namespace

void AddSources(ui::Dialog& mainDialog, SourceSelectors& selectors, const MainDialogContext& context) {
    // A reference into the context's settings, so the chosen mode reaches the main dialog's own
    // fields and stays there even when the selector is cancelled.
    int& selectorMode = context.settings.selectorMode;
    selectorMode = mainDialog.IsChecked(kIdCabinetSelector) ? kCabinetInspector : kClassicFileSelector;
    const bool cabinetMode = selectorMode == kCabinetInspector;
    WDVFile* files = nullptr;
    WDVBuffer path(kPathBufferSize);
    const bool picked = cabinetMode ? selectors.PickCabinetFiles(mainDialog, context, &files)
                                    : selectors.PickWithFileSelector(
                                          mainDialog, context, ui::LoadString(kSourceSelectorCaption), path, &files);
    const std::vector<std::string> names = TakeNames(files);
    if (!picked) return;
    ui::ListBox& list = SourceList(mainDialog);
    // In classic mode, names "a" and "b" picked in "/in" add "/in/a" and "/in/b"; with no name
    // picked, the path itself becomes the one new entry. In cabinet mode, no names means nothing
    // is added.
    for (const std::string& entry : EntriesFromSelector(cabinetMode, path.View(), names)) {
        list.AddItem(entry);
    }
}

void RemoveSources(ui::Dialog& mainDialog) {
    ui::ListBox& list = SourceList(mainDialog);
    list.SetRedraw(false);
    const std::vector<int> selected = list.SelectedIndices();
    // Deletes from the highest index down, because each deletion moves the later entries up by
    // one. With 1 and 3 selected, deleting 1 first would turn entry 3 into entry 2, and the next
    // call would remove the wrong one.
    for (auto index = selected.rbegin(); index != selected.rend(); ++index) list.DeleteItem(*index);
    list.SetRedraw(true);
}

void ChooseDestination(ui::Dialog& mainDialog, SourceSelectors& selectors, const MainDialogContext& context) {
    WDVBuffer path(kPathBufferSize);
    // The null chain asks for a directory only. On cancel the destination field keeps its text.
    if (!selectors.PickWithFileSelector(mainDialog, context, ui::LoadString(kDestinationSelectorCaption), path,
                                        nullptr)) {
        return;
    }
    mainDialog.SetText(kIdDestination, DestinationFromChooser(path.View()));
    mainDialog.FocusControl(kIdDestination);
}

void RunChecksAndStatusDialog(ui::Dialog& mainDialog, AppSettings settings, RunCounters& counters,
                              const ui::ListBrushes* brushes) {
    const RunCheckResult result =
        CheckRun(settings, counters, [&mainDialog](int message) { return AskRunQuestion(mainDialog, message); });
    for (const size_t index : result.removed) SourceList(mainDialog).DeleteItem(static_cast<int>(index));
    switch (result.outcome) {
        case RunCheckResult::Outcome::kCancelled: return;
        case RunCheckResult::Outcome::kRefused:
            // A message or focus of 0 means there is none. The focus is set after the message box,
            // so that it ends up on the control that needs correcting.
            if (result.message != 0) ui::ShowMessage(&mainDialog, result.message);
            if (result.focus != 0) mainDialog.FocusControl(result.focus);
            return;
        case RunCheckResult::Outcome::kRun: break;
    }
    // The settings are moved into the run's input here and must not be used below this line.
    WDVDlgStatus status(mainDialog, counters, brushes, RunInput{std::move(settings), result.request});
    status.Execute();
}

}  // namespace dravlin::frontend
