#include "frontend/selectors/wdv_cabinet_inspector.h"

#include <algorithm>
#include <memory>

#include "frontend/ui/application.h"
#include "frontend/ui/help_window.h"
#include "frontend/ui/pictures.h"
#include "frontend/ui/strings.h"
#include "frontend/ui/wait_cursor.h"
#include "frontend/ui/window_placement.h"
#include "platform/windows1252.h"

namespace dravlin::frontend {
namespace {

// A folder's picture stands this far from its row's left and top edges.
constexpr int kPictureTop = 2;

// Texts of the cabinet are Windows-1252, as stored.
std::string Shown(const std::string& text) {
    return platform::Windows1252ToUtf8(text);
}

void DrawFolder(ui::Painter& painter, const ui::OwnerDrawnItem& item) {
    const auto* folder = item.Data<WDVFolder>();
    if (folder == nullptr) return;
    // The picture's surround is transparent, so the item's brush (selected or not) shows there.
    painter.DrawPicture(kFolderPicture, item.rect.TopLeft() + ui::Point{2, kPictureTop});
    painter.DrawText(item.rect.x + ui::PictureSize(kFolderPicture).width + 5, item.textBaseline, Shown(folder->name));
}

void DrawMessage(ui::Painter& painter, const ui::OwnerDrawnItem& item) {
    if (const auto* message = item.Data<WDVMessage>()) {
        painter.DrawText(item.rect.x + 5, item.textBaseline, Shown(message->subject));
    }
}

}  // namespace

WDVCabinetInspector::WDVCabinetInspector(ui::Dialog* parent, InspectorContext context, WDVFile** files)
    : ui::Dialog("DLG_CABINET", parent), context_(std::move(context)), files_(files) {
    for (const int id : {kInspectorFolders, kInspectorMessages}) List(id).SetBrushes(&context_.main.brushes);
    List(kInspectorFolders).SetItemPainter(DrawFolder);
    List(kInspectorMessages).SetItemPainter(DrawMessage);
    // A folder's row holds its picture below its top margin where the system's line is lower.
    List(kInspectorFolders)
        .SetItemHeight(std::max(ui::SystemLineHeight(), kPictureTop + ui::PictureSize(kFolderPicture).height));
    BindMessages(MessageTable());
}

WDVCabinetInspector::~WDVCabinetInspector() {
    if (viewer_) viewer_->CloseViewer();
}

// The table is static because the returned span only points at it; a plain local array would be
// gone on return.
std::span<const ui::Message<WDVCabinetInspector>> WDVCabinetInspector::MessageTable() {
    static const ui::Message<WDVCabinetInspector> table[] = {
        ui::OnClicked(ui::kIdOk, &WDVCabinetInspector::HandOverSelection),
        ui::OnSelectionChanged(kInspectorFolders, &WDVCabinetInspector::FillMessageList),
        ui::OnClicked(kInspectorView, &WDVCabinetInspector::OpenViewer),
        ui::OnClicked(kIdHelp, &WDVCabinetInspector::ShowHelp),
        ui::OnSelectionChanged(kInspectorMessages, &WDVCabinetInspector::ShowMessageDetails),
    };
    return table;
}

ui::OwnerDrawnList& WDVCabinetInspector::List(int id) const {
    return *Control<ui::OwnerDrawnList>(id);
}

void WDVCabinetInspector::SetupWindow() {
    FillFolderList();
}

void WDVCabinetInspector::Ending(int) {
    const ui::Point position = FramePosition();
    context_.main.settings.windowPositions[kCabinetInspectorPosition].Record(position.x, position.y);
}

void WDVCabinetInspector::FillFolderList() {
    const WindowPosition& place = context_.main.settings.windowPositions[kCabinetInspectorPosition];
    if (place.HasPosition()) ui::RestoreWindowPosition(*this, {place.x, place.y});
    const bool forgetPath = ui::IsControlKeyDown();
    if (!OpenCabinet(context_.main.settings.cabinetPath, forgetPath, *this)) {
        EndDialog(ui::kIdCancel);
        return;
    }
    ui::OwnerDrawnList& list = List(kInspectorFolders);
    for (const WDVFolder* folder = folders_.First(); folder != nullptr; folder = folder->next) {
        list.AddItem({}, folder);
    }
}

// The wait cursor lasts for this one call, so it is gone before a message or the directory chooser
// can appear.
uint16_t WDVCabinetInspector::ListCabinet(const std::string& cabinetPath) {
    ui::WaitCursor wait;
    return ListFolders(context_.lists.folders, cabinetPath, folders_);
}

void WDVCabinetInspector::ShowMissingKeyFile() {
    ui::ShowMessage(this, kMsgMissingKeyFile);
}

bool WDVCabinetInspector::ChooseCabinetDirectory(std::string& directory) {
    WDVBuffer chosen(kPathBufferSize);
    // Calling an empty std::function would throw, so a missing chooser counts as a cancelled
    // choice. The output directory is written only on success.
    if (!context_.chooseDirectory || !context_.chooseDirectory(*this, ui::LoadString(kCabinetChooserCaption), chosen)) {
        return false;
    }
    directory = chosen.View();
    return true;
}

void WDVCabinetInspector::ShowDamagedKeyFile() {
    ui::ShowMessage(this, kMsgDamagedKeyFile);
}

void WDVCabinetInspector::FillMessageList() {
    const ui::OwnerDrawnList& folders = List(kInspectorFolders);
    const std::vector<int> selected = folders.SelectedIndices();
    if (selected.empty()) return;
    const auto* folder = folders.Data<const WDVFolder>(selected.front());
    MessageChain listed;
    uint16_t result;
    {
        ui::WaitCursor wait;
        result = ListMessages(context_.lists.messages, folder->path, listed);
    }
    if (result == LIST_OK) {
        ui::OwnerDrawnList& list = List(kInspectorMessages);
        list.SetRedraw(false);
        list.ResetContent();  // before the nodes it points to go
        messages_.ReplaceWith(listed);
        for (const WDVMessage* message = messages_.First(); message != nullptr; message = message->next) {
            list.AddItem({}, message);
        }
        list.SetRedraw(true);
    } else {
        // The one box without the beep: a plain report of the list's result.
        ui::ShowMessage(this, ui::Format("Pb DLL_GetMessageList %d", int(result)), ui::MessageIcon::None,
                        ui::MessageButtons::Ok, ui::MessageTitle::None, ui::MessageSound::None);
    }
    ShowMessageDetails();
}

// The pointers still belong to messages_ and are good only until the next folder's listing
// replaces it.
std::vector<const WDVMessage*> WDVCabinetInspector::PickedMessages() const {
    const ui::OwnerDrawnList& list = List(kInspectorMessages);
    std::vector<const WDVMessage*> picked;
    for (const int index : list.SelectedIndices()) picked.push_back(list.Data<const WDVMessage>(index));
    return picked;
}

void WDVCabinetInspector::ShowMessageDetails() {
    const std::vector<const WDVMessage*> picked = PickedMessages();
    const MessageDetails details = DetailsOf(picked, typeNames_);
    SetText(kInspectorOwner, Shown(details.owner));
    SetText(kInspectorDate, Shown(details.date));
    SetText(kInspectorType, Shown(details.type));
    if (!viewer_) return;
    const ViewerContent content = ViewOfPicked(picked);
    if (content.kind == ViewerContent::Kind::kSource) {
        viewer_->ViewSource(content.source, &statusWindow_);
    } else {
        viewer_->ShowViewerText(ui::LoadString(content.textId));
    }
}

void WDVCabinetInspector::OpenViewer() {
    if (viewer_) {
        viewer_->FocusViewer();
        return;
    }
    viewer_ = WDVDlgViewer::Create(*this, ViewerContextOf(context_.main));
    ShowMessageDetails();
}

void WDVCabinetInspector::HandOverSelection() {
    // The qualification selects the free function; the plain name would find this member, which
    // takes no arguments.
    frontend::HandOverSelection(PickedMessages(), files_);
    EndDialog(ui::kIdOk);
}

void WDVCabinetInspector::ShowHelp() {
    ui::HelpWindow::Open(&context_.main.helpOwner, ui::kHelpCabinetInspector);
    context_.main.state.helpOpened = true;
}

bool PickCabinetFiles(ui::Dialog& mainDialog, InspectorContext context, WDVFile** files) {
    std::unique_ptr<WDVCabinetInspector> inspector;
    {
        ui::WaitCursor wait;
        inspector = std::make_unique<WDVCabinetInspector>(&mainDialog, std::move(context), files);
    }
    return inspector->Execute() == ui::kIdOk;
}

}  // namespace dravlin::frontend
