/*
 * Runs the viewer window from its setup to its closing and links the settings, the conversion and
 * the controls. Text comes in through ViewSource, which converts a file, or straight through
 * ShowViewerText; both replace what the field holds. The settings are shared by reference, so the
 * parameter dialog changes the same object that the next conversion reads. Placement and the
 * on-top state are read from them in SetupWindow and go back only in CloseViewer.
 */
#include "frontend/viewer/wdv_dlg_viewer.h"

#include <memory>

#include "frontend/shell/settings_file.h"
#include "frontend/ui/beep.h"
#include "frontend/ui/wait_cursor.h"
#include "frontend/ui/window_placement.h"
#include "frontend/viewer/viewer_source.h"
#include "frontend/viewer/wdv_dlg_param_viewer.h"

namespace dravlin::frontend {
namespace {

ui::Rect ToRect(const PixelRect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

PixelRect ToPixelRect(const ui::Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace

WDVDlgViewer* WDVDlgViewer::Create(WDVViewerOpener& opener, ViewerContext context) {
    auto* viewer = new WDVDlgViewer(opener, std::move(context));
    // Set up before its native window exists, as every other window: a top-left corner given
    // then is the frame's, which the window manager places there; once the window exists, the
    // toolkit would take it for the inner area's until the frame is known.
    viewer->EnsureSetUp();
    viewer->Show();
    return viewer;
}

WDVDlgViewer::WDVDlgViewer(WDVViewerOpener& opener, ViewerContext context)
    : ui::Dialog("DLG_VIEWER", nullptr), opener_(opener), context_(std::move(context)) {
    DeleteWhenClosed();
    // The base for the first Resized, taken before SetupWindow can restore a window of another
    // size.
    laidOutFor_ = ClientSize();
    BindMessages(Messages());
}

std::span<const ui::Message<WDVDlgViewer>> WDVDlgViewer::Messages() {
    // Static, because the returned span only points at the table and must outlive this call.
    static const ui::Message<WDVDlgViewer> table[] = {
        ui::OnClicked(kViewerExit, &WDVDlgViewer::CloseViewer),
        ui::OnClicked(kViewerParameters, &WDVDlgViewer::ChangeParameters),
        ui::OnClicked(kViewerOnTop, &WDVDlgViewer::OnTopClicked),
        ui::OnClicked(ui::kIdCancel, &WDVDlgViewer::KeepOpen),
    };
    return table;
}

void WDVDlgViewer::SetupWindow() {
    const AppSettings& settings = context_.settings;
    SetMinimumFrameSize({int(kMinViewerWidth), int(kMinViewerHeight)});
    UseFont(settings.viewerFixedFont);
    SetChecked(kViewerOnTop, settings.viewerOnTop);
    ApplyOnTop(settings.viewerOnTop);
    if (const std::optional<PixelRect> saved = SavedViewerRect(settings)) {
        ui::RestoreWindowGeometry(*this, ToRect(*saved));
    }
}

void WDVDlgViewer::FocusViewer() {
    BringToFront();
}

void WDVDlgViewer::ShowViewerText(std::string_view text) {
    SetText(kViewerText, text);
}

bool WDVDlgViewer::ViewSource(const std::string& sourcePath, DravlinWindow* statusWindow) {
    std::unique_ptr<WDVBuffer> text;
    {
        // The inner block ends the wait cursor before the beep or the new text.
        ui::WaitCursor wait;
        text = ConvertForViewer(context_.settings, context_.startDirectory, sourcePath, statusWindow);
    }
    if (!text) {
        ui::Beep();
        ShowViewerText();
        return false;
    }
    ShowViewerText(ViewerDisplayText(text->View()));
    return true;
}

void WDVDlgViewer::CloseViewer() {
    SaveViewerPlacement(context_.settings, ToPixelRect(FrameGeometry()), IsChecked(kViewerOnTop));
    // Must come before Close(): AcceptsClose answers with this flag, and false would keep the
    // window open.
    closing_ = true;
    Close();
}

void WDVDlgViewer::ChangeParameters() {
    // A copy, since the dialog writes into the same settings object; without it the old and new
    // font could not be compared.
    const bool fixedFont = context_.settings.viewerFixedFont;
    {
        WDVDlgParamViewer parameters(this, context_.settings);
        parameters.Execute();
    }
    if (context_.settings.viewerFixedFont != fixedFont) UseFont(context_.settings.viewerFixedFont);
    // Runs after a cancelled dialog too; the opener decides what the field is filled with.
    opener_.RefillViewer();
}

void WDVDlgViewer::OnTopClicked() {
    ApplyOnTop(IsChecked(kViewerOnTop));
}

void WDVDlgViewer::ApplyOnTop(bool onTop) {
    SetStaysOnTop(onTop);
}

void WDVDlgViewer::UseFont(bool fixed) {
    SetControlFont(kViewerText, fixed ? context_.fixedFont : context_.boldFont);
}

ViewerLayout WDVDlgViewer::Layout() const {
    return {laidOutFor_.width,
            laidOutFor_.height,
            ToPixelRect(ControlRect(kViewerText)),
            ToPixelRect(ControlRect(kViewerExit)),
            ToPixelRect(ControlRect(kViewerParameters)),
            ToPixelRect(ControlRect(kViewerOnTop))};
}

void WDVDlgViewer::PlaceControls(const ViewerLayout& layout) {
    // Size and rectangles change together, because Layout() hands them out as one matching pair
    // for the next resize.
    laidOutFor_ = {layout.width, layout.height};
    SetControlRect(kViewerText, ToRect(layout.text));
    SetControlRect(kViewerExit, ToRect(layout.exitButton));
    SetControlRect(kViewerParameters, ToRect(layout.parameters));
    SetControlRect(kViewerOnTop, ToRect(layout.onTop));
}

void WDVDlgViewer::Resized(ui::Size client) {
    // Layout() must be read before PlaceControls overwrites it. Going from 600 to 700 wide, it
    // gives 600 with the present rectangles, LayOutViewer gets 700 as the target, and
    // PlaceControls records 700 for the next time.
    PlaceControls(LayOutViewer(Layout(), client.width, client.height));
}

}  // namespace dravlin::frontend
