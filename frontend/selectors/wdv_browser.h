// The classic file selector ("DLG_BROWSER"): drives, the directory tree and the files of one
// file type. In file mode it picks source files; in directory mode (no result list) it picks
// a directory only, with the file controls hidden. The rules live in browser_logic.h; this
// dialog feeds them the user's choices and shows what comes back.
//
//   WDVBuffer path(kPathBufferSize);
//   WDVFile* files = nullptr;
//   WDVBrowser browser(parent, context, caption, path, &files);   // or nullptr: directory mode
//   if (browser.Execute() == ui::kIdOk) ...   // path, and files in file mode
#pragma once

#include <memory>
#include <string>

#include "dravlinw.h"
#include "frontend/selectors/browser_logic.h"
#include "frontend/shell/main_dialog_context.h"
#include "frontend/shell/wdv_buffer.h"
#include "frontend/ui/dialog.h"
#include "frontend/ui/list_box.h"
#include "frontend/viewer/wdv_dlg_viewer.h"
#include "resources/file_type_table.h"
#include "resources/resource_ids.h"

namespace dravlin::frontend {

class WDVBrowser : public ui::Dialog, private WDVViewerOpener {
public:
    // context: the main dialog's, handed down by the opener (the main dialog or the inspector).
    // resultList null: directory mode. The caller's buffers change only on OK.
    WDVBrowser(ui::Dialog& parent, MainDialogContext context, std::string_view caption, WDVBuffer& pathResult,
               WDVFile** resultList);
    ~WDVBrowser() override;

    // The viewer opened from this selector, while it is open.
    WDVDlgViewer* Viewer() const { return viewer_.get(); }

protected:
    void SetupWindow() override;

private:
    static std::span<const ui::Message<WDVBrowser>> Messages();

    bool FilePicking() const { return resultList_ != nullptr; }
    WDVDirectory* SelectedDirectory() const;
    std::vector<std::string> SelectedFiles() const;
    const std::string& Pattern() const { return fileTypes_[size_t(typeIndex_)].pattern; }

    void BuildTree();
    void FillDirectoryList();
    void AddDirectoryItem(int index, WDVDirectory& node);
    void SelectCurrentDirectory();
    void ChangeDrive();
    void ToggleDirectory();
    void DirectoryKey(int character);
    void ShowSelectedDirectory();
    void RefreshFileList();
    void RefreshViewer();
    void RefillViewer() override { RefreshViewer(); }
    void FileTypeChanged();
    void OpenViewer();
    void PressOk();
    void ShowHelp();

    void DrawDrive(ui::Painter& painter, const ui::OwnerDrawnItem& item) const;
    void DrawDirectory(ui::Painter& painter, const ui::OwnerDrawnItem& item) const;
    void DrawFile(ui::Painter& painter, const ui::OwnerDrawnItem& item) const;

    MainDialogContext context_;
    std::string caption_;
    WDVBuffer& pathResult_;
    WDVFile** resultList_;

    resources::FileTypeTable fileTypes_;
    int typeIndex_ = 0;
    platform::DriveDirectories driveDirectories_;
    DriveChain drives_;
    int currentDrive_ = 0;
    std::string currentDirectory_;
    std::unique_ptr<WDVDirectory> directoryTree_;
    WDVFile* fileEntries_ = nullptr;
    ui::Dialog::Watch<WDVDlgViewer> viewer_;
    // The selector handles no status message of the engine.
    DravlinWindow statusWindow_{nullptr, nullptr};

    ui::OwnerDrawnList* directoryList_;
    ui::OwnerDrawnList* fileList_;
    ui::DropDownList* driveList_;
};

}  // namespace dravlin::frontend
