#include "frontend/viewer/wdv_dlg_param_viewer.h"

#include "frontend/ui/message_box.h"
#include "resources/resource_ids.h"

namespace dravlin::frontend {
namespace {

// Form and ShowCheckBoxes dereference CheckBox(id) without a test, so only ids that
// ViewerParamForm::CheckBox knows may stand here.
constexpr int kCheckBoxes[] = {kParamViewerMessage, kParamViewerHeader, kParamViewerMaxHeader, kParamViewerMessageMap,
                               kParamViewerWrap};

}  // namespace

WDVDlgParamViewer::WDVDlgParamViewer(ui::Dialog* viewer, AppSettings& settings)
    : ui::Dialog("DLG_PARAM_VIEWER", viewer), settings_(settings) {
    BindMessages(Messages());
}

std::span<const ui::Message<WDVDlgParamViewer>> WDVDlgParamViewer::Messages() {
    static const ui::Message<WDVDlgParamViewer> table[] = {
        ui::OnClicked(kParamViewerMessage, &WDVDlgParamViewer::CheckBoxClicked),
        ui::OnClicked(kParamViewerHeader, &WDVDlgParamViewer::CheckBoxClicked),
        ui::OnClicked(kParamViewerMaxHeader, &WDVDlgParamViewer::CheckBoxClicked),
        ui::OnClicked(kParamViewerMessageMap, &WDVDlgParamViewer::CheckBoxClicked),
        ui::OnClicked(kParamViewerWrap, &WDVDlgParamViewer::CheckBoxClicked),
        ui::OnClicked(ui::kIdOk, &WDVDlgParamViewer::Ok),
    };
    return table;
}

void WDVDlgParamViewer::SetupWindow() {
    ViewerParamForm form = ViewerParamForm::From(settings_);
    SetText(kParamViewerLineLength, form.lineLengthText);
    SetChecked(form.fixedFont ? kParamViewerFixedFont : kParamViewerVariableFont, true);
    ShowCheckBoxes(form);
    // The line-length field keeps the enabled state it has: only a click on wrapping changes it.
}

ViewerParamForm WDVDlgParamViewer::Form() const {
    ViewerParamForm form;
    form.lineLengthText = Text(kParamViewerLineLength);
    form.fixedFont = IsChecked(kParamViewerFixedFont);
    for (const int id : kCheckBoxes) *form.CheckBox(id) = IsChecked(id);
    return form;
}

void WDVDlgParamViewer::ShowCheckBoxes(const ViewerParamForm& form) {
    for (const int id : kCheckBoxes) SetChecked(id, *form.CheckBox(id));
}

// With the message box checked, a click on the message map gives a form with both set; Click then
// clears the message, and ShowCheckBoxes carries that back to the screen.
void WDVDlgParamViewer::CheckBoxClicked(int id) {
    ViewerParamForm form = Form();
    form.Click(id);
    ShowCheckBoxes(form);
    if (id == kParamViewerWrap) EnableControl(kParamViewerLineLength, form.LineLengthEnabled());
}

void WDVDlgParamViewer::Ok() {
    if (Form().Accept(settings_)) {
        EndDialog(ui::kIdOk);
        return;
    }
    // The dialog stays open with the rejected text, ready to be corrected.
    ui::ShowMessage(this, kMsgBadLineLength);
    FocusControl(kParamViewerLineLength);
}

}  // namespace dravlin::frontend
