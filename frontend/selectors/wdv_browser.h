// The classic file selector ("DLG_BROWSER"): drives, the directory tree and the files of one
// file type. In file mode it picks source files; in directory mode (no result list) it picks
// a directory only, with the file controls hidden. The rules live in browser_logic.h; this
// dialog feeds them the user's choices and shows what comes back.
//
//   WDVBuffer path(kPathBufferSize);
//   WDVFile* files = nullptr;
//   WDVBrowser browser(parent, SelectorContextOf(parent), caption, path, &files);   // or nullptr
//   if (browser.Execute() == ui::kIdOk) ...   // path, and files in file mode
#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "dravlinw.h"
#include "frontend/selectors/browser_logic.h"
#include "frontend/shell/wdv_buffer.h"
#include "frontend/ui/dialog.h"
#include "frontend/ui/list_box.h"
#include "frontend/viewer/wdv_dlg_viewer.h"
#include "resources/file_type_table.h"
#include "resources/resource_ids.h"

namespace dravlin::frontend {

// What a selector shares with the rest of the program, all of it the main dialog's: the
// viewer's context (settings, fonts, start directory), the brushes of the owner-drawn lists,
// and help (the window that owns it, and the flag that has it closed at exit).
struct SelectorContext {
    ViewerContext viewer;
    const ui::ListBrushes* brushes = nullptr;
    QWidget* helpOwner = nullptr;
    bool* helpOpened = nullptr;
};

// The context of the main dialog that parent is, or that parent stands above (an inspector).
SelectorContext SelectorContextOf(QWidget& parent);

class WDVBrowser : public ui::Dialog, private WDVViewerOpener {
public:
    // resultList null: directory mode. The caller's buffers change only on OK.
    WDVBrowser(QWidget& parent, SelectorContext context, const QString& caption, WDVBuffer& pathResult,
               WDVFile** resultList);
    ~WDVBrowser() override;

    // The viewer opened from this selector, while it is open.
    WDVDlgViewer* Viewer() const { return viewer_; }

protected:
    void SetupWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    void ShowSelectedDirectory();
    void RefreshFileList();
    void RefreshViewer();
    void RefillViewer() override { RefreshViewer(); }
    void FileTypeChanged();
    void OpenViewer();
    void PressOk();
    void ShowHelp();

    void DrawDrive(QPainter& painter, const ui::OwnerDrawnItem& item) const;
    void DrawDirectory(QPainter& painter, const ui::OwnerDrawnItem& item) const;
    void DrawFile(QPainter& painter, const ui::OwnerDrawnItem& item) const;

    SelectorContext context_;
    QString caption_;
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
    QPointer<WDVDlgViewer> viewer_;
    // The selector handles no status message of the engine.
    DravlinWindow statusWindow_{nullptr, nullptr};

    ui::OwnerDrawnList* directoryList_;
    ui::OwnerDrawnList* fileList_;
    ui::DropDownList* driveList_;
};

}  // namespace dravlin::frontend
