// The cabinet inspector ("DLG_CABINET"), the source selector of cabinet mode: the folders of
// the filing cabinet, the messages of the folder chosen by their subjects, owner, date and type
// of the one message picked, the viewer, and the messages picked handed over as files.
//
//   WDVFile* files = nullptr;
//   if (PickCabinetFiles(mainDialog, {context, chooseDirectory}, &files)) ...   // the picked paths, in list order
//
// The directory chooser (the classic file selector in directory mode) comes as a function, so
// the inspector knows nothing of the selector that provides it.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "frontend/selectors/inspector_logic.h"
#include "frontend/shell/app_settings.h"
#include "frontend/shell/main_dialog_context.h"
#include "frontend/shell/shell_lifecycle.h"
#include "frontend/shell/wdv_buffer.h"
#include "frontend/ui/dialog.h"
#include "frontend/ui/list_box.h"
#include "frontend/viewer/wdv_dlg_viewer.h"
#include "resources/resource_ids.h"

namespace dravlin::frontend {

// Chooses a directory, modal above parent, under that caption; directory is an empty buffer of
// kPathBufferSize bytes. True with the chosen directory in it.
using DirectoryChooser = std::function<bool(ui::Dialog& parent, std::string_view caption, WDVBuffer& directory)>;

// What the inspector works with: the main dialog's context (cabinetPath and the inspector's
// window position in its settings, the brushes of both lists, the viewer's fonts, help), the
// directory chooser, and the engine's lists.
struct InspectorContext {
    MainDialogContext main;
    DirectoryChooser chooseDirectory;
    CabinetLists lists{};
};

class WDVCabinetInspector : public ui::Dialog, private WDVViewerOpener, private CabinetOpeningHost {
public:
    // files: the caller's chain head, written only by OK.
    WDVCabinetInspector(ui::Dialog* parent, InspectorContext context, WDVFile** files);
    // Destroys both chains and closes the viewer it opened.
    ~WDVCabinetInspector() override;

    // The fields and an open viewer brought up to date with the messages picked; also what the
    // viewer asks for after its parameters dialog.
    void ShowMessageDetails();

    const FolderChain& Folders() const { return folders_; }
    const MessageChain& Messages() const { return messages_; }
    WDVDlgViewer* Viewer() const { return viewer_.get(); }

protected:
    void SetupWindow() override;
    // Every end of the dialog records its place first (Destroy).
    void Ending(int result) override;

private:
    static std::span<const ui::Message<WDVCabinetInspector>> MessageTable();

    void FillFolderList();
    void FillMessageList();
    void OpenViewer();
    void HandOverSelection();
    void ShowHelp();
    std::vector<const WDVMessage*> PickedMessages() const;
    ui::OwnerDrawnList& List(int id) const;

    // WDVViewerOpener
    void RefillViewer() override { ShowMessageDetails(); }
    // CabinetOpeningHost
    uint16_t ListCabinet(const std::string& cabinetPath) override;
    void ShowMissingKeyFile() override;
    bool ChooseCabinetDirectory(std::string& directory) override;
    void ShowDamagedKeyFile() override;

    InspectorContext context_;
    WDVFile** files_;
    FolderChain folders_;
    MessageChain messages_;
    TypeNames typeNames_;
    ui::Dialog::Watch<WDVDlgViewer> viewer_;
    // The engine's status message of a view goes nowhere: the inspector does not handle it.
    DravlinWindow statusWindow_{nullptr, nullptr};
};

// The main dialog's add button in cabinet mode: the inspector modal above the main dialog. True
// (OK) with the picked files chained at files.
bool PickCabinetFiles(ui::Dialog& mainDialog, InspectorContext context, WDVFile** files);

}  // namespace dravlin::frontend
