// The main dialog's commands around its source list: adding sources with a selector, removing
// the selected entries, choosing the destination directory, and the run button, which checks
// everything and hands the run to the status dialog. The main dialog binds its buttons to these.
#pragma once

#include <string_view>

#include "frontend/shell/app_settings.h"
#include "frontend/shell/list_nodes.h"
#include "frontend/shell/main_dialog_context.h"
#include "frontend/shell/run_checks.h"
#include "frontend/shell/wdv_buffer.h"
#include "frontend/ui/dialog.h"
#include "frontend/ui/list_box.h"

namespace dravlin::frontend {

// The two source selectors as the main dialog opens them, each modal above it, each showing the
// hourglass while it builds itself. Implemented by the selectors themselves, so that the shell
// knows nothing of them.
class SourceSelectors {
public:
    virtual ~SourceSelectors() = default;
    // The cabinet inspector. With OK (true) the picked message files are in the chain at files
    // (empty when called), by their full paths.
    virtual bool PickCabinetFiles(ui::Dialog& parent, const MainDialogContext& context, WDVFile** files) = 0;
    // The classic file selector with its caption; path is an empty buffer of kPathBufferSize
    // bytes. With OK (true) path holds the chosen directory, or a directory with its pattern
    // when no file was picked; files, when not null, switches file picking on and receives
    // the picked names. A null files chooses a directory only.
    virtual bool PickWithFileSelector(ui::Dialog& parent, const MainDialogContext& context, std::string_view caption,
                                      WDVBuffer& path, WDVFile** files) = 0;
};

// Button 257: sources from the selector that 1021 / 1022 choose, appended to the list.
// selectorMode (the context's settings) is set from the radio buttons first.
void AddSources(ui::Dialog& mainDialog, SourceSelectors& selectors, const MainDialogContext& context);
// Button 264: the selected entries leave the list.
void RemoveSources(ui::Dialog& mainDialog);
// Button 258: the directory chooser fills the destination field.
void ChooseDestination(ui::Dialog& mainDialog, SourceSelectors& selectors, const MainDialogContext& context);
// Button 260: the checks before a run over the main dialog's values (read once by the caller),
// then the run in the status dialog.
void RunChecksAndStatusDialog(ui::Dialog& mainDialog, AppSettings settings, RunCounters& counters,
                              const ui::ListBrushes* brushes);

}  // namespace dravlin::frontend
