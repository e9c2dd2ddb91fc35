// What every dialog opened from the main dialog shares with it. The main dialog hands it to the
// dialog it opens, and that dialog to those it opens in turn: no dialog looks for another.
#pragma once

#include <string>

#include "frontend/shell/app_settings.h"
#include "frontend/shell/shell_lifecycle.h"
#include "frontend/ui/dialog.h"
#include "frontend/ui/fonts.h"
#include "frontend/ui/list_box.h"

namespace dravlin::frontend {

struct MainDialogContext {
    // The settings that no control shows: viewer parameters, window positions, selector mode,
    // cabinet path.
    AppSettings& settings;
    const ui::ListBrushes& brushes;  // of every owner-drawn list
    ui::Font fixedFont;              // the viewer's two fonts
    ui::Font boldFont;
    std::string startDirectory;   // the settings file's, the help pages' and the viewer's file's
    ShellState& state;            // helpOpened
    const ui::Dialog& helpOwner;  // the main dialog, beside whose frame window help opens
};

}  // namespace dravlin::frontend
