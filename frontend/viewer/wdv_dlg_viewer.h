// The file viewer ("DLG_VIEWER"): one source file, converted by the engine, in a window of its
// own beside the selector that opened it. It is modeless and top-level, without an owner, so it
// takes input while the selector is open; it closes only through its exit button or its opener.
//
//   ui::Dialog::Watch<WDVDlgViewer> viewer_;              // the opener's, null once it is closed
//   if (viewer_) viewer_->FocusViewer();
//   else viewer_ = WDVDlgViewer::Create(*this, context);  // then fill it: ViewSource or ShowViewerText
//   ...
//   if (viewer_) viewer_->CloseViewer();                  // when the opener itself goes
#pragma once

#include <string>

#include "dravlinw.h"
#include "frontend/shell/app_settings.h"
#include "frontend/shell/main_dialog_context.h"
#include "frontend/ui/dialog.h"
#include "frontend/viewer/viewer_layout.h"
#include "frontend/viewer/viewer_opener.h"

namespace dravlin::frontend {

// What the viewer shares with the rest of the program, all of it the main dialog's: the
// settings that hold its parameters, placement and on-top state, the two fonts of its text
// field, and the start directory that holds its temporary file.
struct ViewerContext {
    AppSettings& settings;
    ui::Font fixedFont;
    ui::Font boldFont;
    std::string startDirectory;
};

inline ViewerContext ViewerContextOf(const MainDialogContext& main) {
    return {main.settings, main.fixedFont, main.boldFont, main.startDirectory};
}

class WDVDlgViewer : public ui::Dialog {
public:
    // Builds the viewer and shows it; it deletes itself when it closes.
    static WDVDlgViewer* Create(WDVViewerOpener& opener, ViewerContext context);

    // Gives the existing viewer the focus, in front of the other windows.
    void FocusViewer();
    // Replaces the whole text of the field; none empties it.
    void ShowViewerText(std::string_view text = {});
    // Converts the source with the viewer's parameters and shows it; when no text comes back
    // (a file that is no CIM file, a temporary file that cannot be read) it beeps, empties the
    // field and answers false. statusWindow gets the engine's status message for the file.
    bool ViewSource(const std::string& sourcePath, DravlinWindow* statusWindow);
    // Closes the viewer, keeping its placement and on-top state in the settings.
    void CloseViewer();

protected:
    void SetupWindow() override;
    void Resized(ui::Size client) override;
    // Only the exit button and the opener close the viewer.
    bool AcceptsClose() const override { return closing_; }

private:
    WDVDlgViewer(WDVViewerOpener& opener, ViewerContext context);
    static std::span<const ui::Message<WDVDlgViewer>> Messages();

    void ChangeParameters();
    void OnTopClicked();
    // Without a system menu, Escape does not close the viewer either.
    void KeepOpen() {}
    void ApplyOnTop(bool onTop);
    void UseFont(bool fixed);
    ViewerLayout Layout() const;
    void PlaceControls(const ViewerLayout& layout);

    WDVViewerOpener& opener_;
    ViewerContext context_;
    ui::Size laidOutFor_;  // the window size that the controls are placed for
    bool closing_ = false;
};

}  // namespace dravlin::frontend
