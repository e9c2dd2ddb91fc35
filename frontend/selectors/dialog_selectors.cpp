#include "frontend/selectors/dialog_selectors.h"

#include <memory>

#include "frontend/selectors/wdv_browser.h"
#include "frontend/selectors/wdv_cabinet_inspector.h"
#include "frontend/ui/wait_cursor.h"

namespace dravlin::frontend {

bool DialogSelectors::PickCabinetFiles(ui::Dialog& parent, const MainDialogContext& context, WDVFile** files) {
    // The inspector asks for the cabinet directory with the classic selector in directory mode.
    DirectoryChooser chooser = [this, context](ui::Dialog& inspector, std::string_view caption, WDVBuffer& directory) {
        return PickWithFileSelector(inspector, context, caption, directory, nullptr);
    };
    return frontend::PickCabinetFiles(parent, InspectorContext{context, std::move(chooser)}, files);
}

bool DialogSelectors::PickWithFileSelector(ui::Dialog& parent, const MainDialogContext& context,
                                           std::string_view caption, WDVBuffer& path, WDVFile** files) {
    std::unique_ptr<WDVBrowser> browser;
    {
        const ui::WaitCursor wait;  // reading the drives and the tree may take a moment
        browser = std::make_unique<WDVBrowser>(parent, context, caption, path, files);
    }
    return browser->Execute() == ui::kIdOk;
}

}  // namespace dravlin::frontend
