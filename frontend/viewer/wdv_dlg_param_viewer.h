// The viewer's parameters ("DLG_PARAM_VIEWER"), modal above the viewer: line length, font and
// what to extract. OK stores them into the settings when the line length is valid; Escape and
// the close box leave without storing anything.
#pragma once

#include "frontend/shell/app_settings.h"
#include "frontend/ui/dialog.h"
#include "frontend/viewer/viewer_parameters.h"

namespace dravlin::frontend {

class WDVDlgParamViewer : public ui::Dialog {
public:
    WDVDlgParamViewer(ui::Dialog* viewer, AppSettings& settings);

protected:
    void SetupWindow() override;

private:
    static std::span<const ui::Message<WDVDlgParamViewer>> Messages();
    void CheckBoxClicked(int id);
    void Ok();
    ViewerParamForm Form() const;
    void ShowCheckBoxes(const ViewerParamForm& form);

    AppSettings& settings_;
};

}  // namespace dravlin::frontend
