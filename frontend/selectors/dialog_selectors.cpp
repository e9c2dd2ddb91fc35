/*
 * Builds and runs the modal source selectors and reports whether OK ended them. The inspector gets
 * a callback that leads back into PickWithFileSelector without a file list, so one function runs
 * the browser for both uses.
 */
#include "frontend/selectors/dialog_selectors.h"

#include <memory>

#include "frontend/selectors/wdv_cabinet_inspector.h"
#include "frontend/selectors/wdv_browser.h"
#include "frontend/shell/wdv_dlg_main.h"
#include "frontend/ui/wait_cursor.h"

namespace dravlin::frontend {

bool DialogSelectors::PickCabinetFiles(ui::Dialog& parent, WDVFile** files) {
    // The inspector asks for the cabinet directory with the classic selector in directory mode.
    return frontend::PickCabinetFiles(dynamic_cast<WDVDlgMain&>(parent), files,
                                      [this](ui::Dialog& inspector, const QString& caption, WDVBuffer& directory) {
                                          return PickWithFileSelector(inspector, caption, directory, nullptr);
                                      });
}

bool DialogSelectors::PickWithFileSelector(ui::Dialog& parent, const QString& caption, WDVBuffer& path,
                                           WDVFile** files) {
    // Declared outside the block so that the browser outlives the wait cursor, which ends before
    // Execute starts taking input.
    std::unique_ptr<WDVBrowser> browser;
    {
        const ui::WaitCursor wait;  // reading the drives and the tree may take a moment
        browser = std::make_unique<WDVBrowser>(parent, SelectorContextOf(parent), caption, path, files);
    }
    auto* main = dynamic_cast<WDVDlgMain*>(&parent);
    if (main != nullptr) main->fileSelector = browser.get();
    const int result = browser->Execute();
    // Cleared before browser is destroyed on return, or the main dialog would keep a dangling
    // pointer.
    if (main != nullptr) main->fileSelector = nullptr;
    return result == ui::kIdOk;
}

}  // namespace dravlin::frontend
