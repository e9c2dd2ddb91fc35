/*
 * Connects the selector's controls to the rules in browser_logic. A drive choice rebuilds the
 * directory tree, the tree is laid out as rows of the directory list, and the selected row decides
 * the path field, the file list and the viewer. List rows carry bare pointers to nodes that the
 * dialog owns (drives_, directoryTree_, fileEntries_), so a list is emptied before its nodes are
 * replaced or destroyed. Without a result list the file controls are hidden and the file list
 * stays empty. The caller's path and file chain are written on OK, in PressOk.
 */
#include "frontend/selectors/wdv_browser.h"

#include "frontend/shell/directory_tree.h"
#include "frontend/ui/beep.h"
#include "frontend/ui/help_window.h"
#include "frontend/ui/pictures.h"
#include "frontend/ui/strings.h"
#include "frontend/ui/wait_cursor.h"
#include "frontend/ui/window_placement.h"

namespace dravlin::frontend {
namespace {

// Pictures and texts of an item stand this far from its left and top edge.
constexpr int kItemMargin = 2;
// Between a picture and its text.
constexpr int kPictureGap = 5;
// The tallest picture of each list: drives 23 x 13, folders 16 x 12, documents 10 x 12.
constexpr int kDrivePictureHeight = 13;
constexpr int kFolderPictureHeight = 12;

// The directory mode's width: from the dialog's left edge to 4 pixels right of the left edge of
// the files group.
constexpr int kNarrowedMargin = 4;

}  // namespace

std::span<const ui::Message<WDVBrowser>> WDVBrowser::Messages() {
    // Static, because the returned span points into the table and is used after this function has
    // returned.
    static const ui::Message<WDVBrowser> table[] = {
        ui::OnDoubleClicked(kBrowserDirectories, &WDVBrowser::ToggleDirectory),
        ui::OnKeyTyped(kBrowserDirectories, &WDVBrowser::DirectoryKey),
        ui::OnSelectionChanged(kBrowserDirectories, &WDVBrowser::ShowSelectedDirectory),
        ui::OnSelectionChanged(kBrowserFiles, &WDVBrowser::RefreshViewer),
        ui::OnSelectionChanged(kBrowserDrives, &WDVBrowser::ChangeDrive),
        ui::OnSelectionChanged(kBrowserFileType, &WDVBrowser::FileTypeChanged),
        ui::OnClicked(kBrowserView, &WDVBrowser::OpenViewer),
        ui::OnClicked(ui::kIdOk, &WDVBrowser::PressOk),
        ui::OnClicked(kIdHelp, &WDVBrowser::ShowHelp),
    };
    return table;
}

// The initialisers depend on the order in which the header declares the members: driveDirectories_
// must exist before drives_, which is built from its drives. The context is moved into context_,
// so the body uses the member and not the parameter.
WDVBrowser::WDVBrowser(ui::Dialog& parent, MainDialogContext context, std::string_view caption, WDVBuffer& pathResult,
                       WDVFile** resultList)
    : ui::Dialog("DLG_BROWSER", &parent),
      context_(std::move(context)),
      caption_(caption),
      pathResult_(pathResult),
      resultList_(resultList),
      fileTypes_(resources::LoadFileTypeTable()),
      driveDirectories_(platform::HostDrives()),
      drives_(driveDirectories_.Drives()),
      directoryList_(Control<ui::OwnerDrawnList>(kBrowserDirectories)),
      fileList_(Control<ui::OwnerDrawnList>(kBrowserFiles)),
      driveList_(Control<ui::DropDownList>(kBrowserDrives)) {
    // BuildTree reads both the drive number and the directory, so the two are set before it is
    // called.
    currentDrive_ = driveDirectories_.CurrentDrive();
    currentDirectory_ = SelectorName(driveDirectories_.CurrentDirectory(currentDrive_));
    BuildTree();

    const int lineHeight = LineHeight();
    // A row is as tall as the text line or as the picture with a margin above and below, whichever
    // is more. A folder needs 12 + 2 * 2 = 16 pixels, so a 14-pixel line gives rows of 16 and a
    // 20-pixel line gives rows of 20.
    directoryList_->SetItemHeight(std::max(lineHeight, kFolderPictureHeight + 2 * kItemMargin));
    fileList_->SetItemHeight(std::max(lineHeight, kFolderPictureHeight + 2 * kItemMargin));
    driveList_->SetItemHeight(std::max(lineHeight, kDrivePictureHeight + 2 * kItemMargin));
    for (ui::OwnerDrawnList* list : {directoryList_, fileList_}) list->SetBrushes(&context_.brushes);
    driveList_->SetBrushes(&context_.brushes);
    directoryList_->SetItemPainter([this](ui::Painter& p, const ui::OwnerDrawnItem& item) { DrawDirectory(p, item); });
    fileList_->SetItemPainter([this](ui::Painter& p, const ui::OwnerDrawnItem& item) { DrawFile(p, item); });
    driveList_->SetItemPainter([this](ui::Painter& p, const ui::OwnerDrawnItem& item) { DrawDrive(p, item); });
    BindMessages(Messages());
}

// The position is recorded however the dialog ended, by OK or by cancelling. The viewer is closed
// while this dialog, its opener, and the statusWindow_ handed to it still exist. The lists let go
// of their rows before the nodes behind them are destroyed; deleting the head of the file chain
// moves fileEntries_ on to the next entry, which is what ends the loop.
WDVBrowser::~WDVBrowser() {
    const ui::Point position = FramePosition();
    context_.settings.windowPositions[kFileSelectorPosition].Record(position.x, position.y);
    if (viewer_) viewer_->CloseViewer();
    directoryList_->ResetContent();
    fileList_->ResetContent();
    while (fileEntries_ != nullptr) delete fileEntries_;
}

void WDVBrowser::SetupWindow() {
    const WindowPosition& saved = context_.settings.windowPositions[kFileSelectorPosition];
    if (saved.HasPosition()) ui::RestoreWindowPosition(*this, {saved.x, saved.y});
    if (!FilePicking()) {
        for (int id : {kBrowserView, kBrowserTypeGroup, kBrowserFileType, kBrowserFilesGroup, kBrowserFiles}) {
            ShowControl(id, false);
        }
        // The files group is hidden but its place still marks where the window is cut: a group
        // starting at x = 300 leaves a client width of 304.
        SetClientWidth(ControlRect(kBrowserFilesGroup).x + kNarrowedMargin);
    }
    SetCaption(caption_);
    for (const WDVDrive* drive = drives_.First(); drive != nullptr; drive = drive->next) {
        driveList_->AddItem(DriveText(*drive), drive);
    }
    driveList_->SetCurrentIndex(DriveIndex(drives_.First(), uint16_t(currentDrive_)));
    SetText(kBrowserPath, currentDirectory_);
    auto* types = Control<ui::DropDownList>(kBrowserFileType);
    for (const resources::FileTypeRow& row : fileTypes_) types->AddItem(row.shown);
    types->SetCurrentIndex(typeIndex_);
    // The rows must be in the list before the current directory can be looked up among them.
    FillDirectoryList();
    SelectCurrentDirectory();
}

// Assigning the new tree destroys the previous one, so rows that point into the old tree must be
// gone by then; ChangeDrive empties the list first.
void WDVBrowser::BuildTree() {
    const WDVDrive* drive = drives_.Find(uint16_t(currentDrive_));
    directoryTree_ = BuildDirectoryTree(drive != nullptr ? drive->rootName : FallbackRoot(drives_), currentDirectory_);
}

void WDVBrowser::FillDirectoryList() {
    directoryList_->SetRedraw(false);
    for (WDVDirectory* node : TreeOrder(directoryTree_.get())) {
        AddDirectoryItem(directoryList_->Count(), *node);
    }
    directoryList_->SetRedraw(true);
}

void WDVBrowser::AddDirectoryItem(int index, WDVDirectory& node) {
    directoryList_->InsertItem(index, {}, &node);
    // A name longer than the list is wide is cut at its edge: the item's tip gives the whole path.
    directoryList_->SetItemTip(index, ChosenDirectory(node));
}

// Finds the row by comparing node pointers. When the tree does not hold the current directory no
// row matches and index stays 0, the root's row.
void WDVBrowser::SelectCurrentDirectory() {
    const WDVDirectory* current = FindDirectory(directoryTree_.get(), currentDirectory_, true);
    int index = 0;
    for (int i = 0; i < directoryList_->Count(); ++i) {
        if (directoryList_->Data<WDVDirectory>(i) == current) index = i;
    }
    directoryList_->SetCurrentIndex(index);
    directoryList_->SetSelected(index, true);
    ShowSelectedDirectory();
}

// Null when no row is selected; callers check for it before they use the node.
WDVDirectory* WDVBrowser::SelectedDirectory() const {
    const std::vector<int> selected = directoryList_->SelectedIndices();
    return selected.empty() ? nullptr : directoryList_->Data<WDVDirectory>(selected.front());
}

std::vector<std::string> WDVBrowser::SelectedFiles() const {
    std::vector<std::string> names;
    for (int index : fileList_->SelectedIndices()) names.push_back(fileList_->Data<WDVFile>(index)->name);
    return names;
}

void WDVBrowser::ChangeDrive() {
    const WDVDrive* drive = driveList_->Data<WDVDrive>(driveList_->CurrentIndex());
    if (drive == nullptr) return;
    currentDrive_ = drive->driveNumber;
    // The drive becomes current at once and stays so, even when the selector is cancelled.
    driveDirectories_.ChangeDrive(currentDrive_);
    currentDirectory_ = SelectorName(driveDirectories_.CurrentDirectory(currentDrive_));
    // Must come before BuildTree, which frees the nodes that these rows point to.
    directoryList_->ResetContent();
    BuildTree();
    FillDirectoryList();
    SelectCurrentDirectory();
}

// Keeps the rows in step with the tree without refilling the list, so the rows outside the toggled
// subtree stay as they are.
void WDVBrowser::ToggleDirectory() {
    const int index = directoryList_->CurrentIndex();
    WDVDirectory* node = index >= 0 ? directoryList_->Data<WDVDirectory>(index) : nullptr;
    if (node == nullptr) return;
    const ui::WaitCursor wait;
    directoryList_->SetRedraw(false);
    // The qualifier selects the function of browser_logic, which this method's own name would
    // otherwise hide. Until the loops below have run, the rows no longer match the tree, hence the
    // redraw switched off around them.
    const ToggleChange change = frontend::ToggleDirectory(*node);
    // Each deletion moves the following rows up, so the index stays the same: with the node at row
    // 4 and 3 rows to remove, row 5 is deleted three times. Insertion counts upwards instead, to
    // rows 5, 6 and 7, which keeps the children in order.
    for (int i = 0; i < change.removed; ++i) directoryList_->DeleteItem(index + 1);
    for (size_t i = 0; i < change.inserted.size(); ++i) {
        AddDirectoryItem(index + 1 + int(i), *change.inserted[i]);
    }
    directoryList_->SetRedraw(true);
    directoryList_->Redraw();  // the node's own picture changes with it
}

void WDVBrowser::DirectoryKey(int character) {
    // "+" opens a collapsed directory, "-" closes an expanded one; the list then handles the key
    // as any list does (a letter moves to the next name that begins with it).
    const int index = directoryList_->CurrentIndex();
    if (index < 0) return;
    const WDVDirectory* node = directoryList_->Data<WDVDirectory>(index);
    if (node != nullptr && KeyTogglesDirectory(char(character), *node)) ToggleDirectory();
}

void WDVBrowser::ShowSelectedDirectory() {
    const WDVDirectory* node = SelectedDirectory();
    if (node == nullptr) return;
    // A root shows its name, since the path of the root "/" is empty and would leave the field
    // blank.
    SetText(kBrowserPath, node->IsRoot() ? node->name : DirectoryPath(*node));
    // A path longer than the field shows its end, the directory chosen.
    ShowTextEnd(kBrowserPath);
    // The file list comes first because the viewer is filled from its selection. In the other
    // order, file names of the previous directory would be combined with the new one.
    RefreshFileList();
    RefreshViewer();
}

// Empties the list before deleting the entries its rows point to. In directory mode it stops
// there, with the list empty.
void WDVBrowser::RefreshFileList() {
    fileList_->ResetContent();
    while (fileEntries_ != nullptr) delete fileEntries_;
    const WDVDirectory* node = SelectedDirectory();
    if (node == nullptr || !FilePicking()) return;
    fileList_->SetRedraw(false);
    // link is the place where the next entry hooks itself in, first the head and then the previous
    // entry's next, so the chain has the order of the rows.
    WDVFile** link = &fileEntries_;
    for (const std::string& name : DirectoryFiles(*node, Pattern())) {
        auto* entry = new WDVFile(name, link);
        link = &entry->next;
        fileList_->AddItem({}, entry);
    }
    fileList_->SetRedraw(true);
}

void WDVBrowser::FileTypeChanged() {
    // With nothing chosen the index is below zero and is raised to 0, the first file type, because
    // Pattern uses it to index the table.
    typeIndex_ = std::max(0, Control<ui::DropDownList>(kBrowserFileType)->CurrentIndex());
    RefreshFileList();
}

// Does nothing while no viewer is open, so the selection handlers can call it unconditionally.
void WDVBrowser::RefreshViewer() {
    if (!viewer_) return;
    const ViewerContent content = ViewerContentFor(SelectedFiles(), SelectedDirectory());
    switch (content.kind) {
        case ViewerContent::Kind::kText: viewer_->ShowViewerText(ui::LoadString(content.textId)); break;
        case ViewerContent::Kind::kBeep:
            ui::Beep();
            viewer_->ShowViewerText();
            break;
        case ViewerContent::Kind::kSource: viewer_->ViewSource(content.source, &statusWindow_); break;
    }
}

// One viewer per selector: a second press brings the open one to the front. A new one is filled at
// once from the present selection.
void WDVBrowser::OpenViewer() {
    if (viewer_) {
        viewer_->FocusViewer();
        return;
    }
    viewer_ = WDVDlgViewer::Create(*this, ViewerContextOf(context_));
    RefreshViewer();
}

// Without a selected directory the dialog stays open and nothing is handed back.
void WDVBrowser::PressOk() {
    const WDVDirectory* node = SelectedDirectory();
    if (node == nullptr) return;
    // The chosen directory becomes current, so that the next selector opens there.
    driveDirectories_.ChangeDirectory(ChosenDirectory(*node));
    // With 12 files listed and 3 selected, the result is the directory and those 3 names. With
    // none or all 12 selected, it is the directory joined with the pattern and no names, and the
    // caller's list head is then left unwritten.
    const BrowserResult result =
        ResultOfOk(*node, FilePicking(), SelectedFiles(), size_t(fileList_->Count()), Pattern());
    pathResult_.Assign(result.path);
    if (FilePicking()) {
        WDVFile** link = resultList_;
        // New entries are made for the caller, because those in fileEntries_ are destroyed with
        // the dialog.
        for (const std::string& name : result.files) link = &(new WDVFile(name, link))->next;
    }
    EndDialog(ui::kIdOk);
}

void WDVBrowser::ShowHelp() {
    bool& helpOpened = context_.state.helpOpened;
    // Open stands on the left so that it runs on every call; with helpOpened first, the help would
    // no longer open once the flag is true. The flag stays true even if a later attempt fails.
    helpOpened = ui::HelpWindow::Open(&context_.helpOwner, ui::kHelpFileSelector) || helpOpened;
}

void WDVBrowser::DrawDrive(ui::Painter& painter, const ui::OwnerDrawnItem& item) const {
    const WDVDrive* drive = item.Data<WDVDrive>();
    if (drive == nullptr) return;
    const int picture = DrivePicture(drive->driveType);
    painter.DrawPicture(picture, item.rect.TopLeft() + ui::Point{kItemMargin, kItemMargin});
    // In the selection field the text keeps inside the field.
    painter.ClipTo(item.rect.Adjusted(0, 0, -1, -1));
    // Measured from the row's edge, not from the picture's: a picture 23 wide puts the text at 28,
    // and as the picture itself ends at 25, 3 pixels remain between them.
    const int x = item.rect.x + ui::PictureSize(picture).width + kPictureGap;
    painter.DrawText(x, item.textBaseline, DriveText(*drive));
}

void WDVBrowser::DrawDirectory(ui::Painter& painter, const ui::OwnerDrawnItem& item) const {
    const WDVDirectory* node = item.Data<WDVDirectory>();
    if (node == nullptr) return;
    // The width of one folder picture serves for the three states, so a name does not shift when
    // its node is toggled.
    const DirectoryItemDrawing drawing =
        DrawDirectoryItem(*node, item.rect.x, item.rect.y, item.rect.Bottom(), ui::PictureSize(kFolderPicture).width);
    for (const Line& line : drawing.lines) painter.DrawLine(line.x1, line.y1, line.x2, line.y2);
    painter.DrawPicture(drawing.picture, {drawing.pictureX, item.rect.y + kItemMargin});
    painter.DrawText(drawing.textX, item.textBaseline, node->name);
}

void WDVBrowser::DrawFile(ui::Painter& painter, const ui::OwnerDrawnItem& item) const {
    const WDVFile* file = item.Data<WDVFile>();
    if (file == nullptr) return;
    painter.DrawPicture(kDocumentPicture, item.rect.TopLeft() + ui::Point{kItemMargin, kItemMargin});
    const int x = item.rect.x + ui::PictureSize(kDocumentPicture).width + kPictureGap;
    painter.DrawText(x, item.textBaseline, file->name);
}

}  // namespace dravlin::frontend
