#include "frontend/selectors/wdv_browser.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "frontend/shell/directory_tree.h"
#include "frontend/shell/wdv_dlg_main.h"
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

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// The directory mode's width: from the dialog's left edge to 4 pixels right of the left edge of
// the files group.
constexpr int kNarrowedMargin = 4;

}  // namespace

SelectorContext SelectorContextOf(QWidget& parent) {
    for (QWidget* widget = &parent; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* main = dynamic_cast<WDVDlgMain*>(widget)) {
            return {ViewerContext{main->Settings(), main->FixedFont(), main->BoldFont(), main->StartDirectory()},
                    &main->ListBrushes(), main->window(), &main->State().helpOpened};
        }
    }
    // Every selector is opened from the main dialog or from a dialog above it.
    qFatal("a selector without the main dialog");
}

std::span<const ui::Message<WDVBrowser>> WDVBrowser::Messages() {
    static const ui::Message<WDVBrowser> table[] = {
        ui::OnDoubleClicked(kBrowserDirectories, &WDVBrowser::ToggleDirectory),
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

WDVBrowser::WDVBrowser(QWidget& parent, SelectorContext context, const QString& caption, WDVBuffer& pathResult,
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
    setObjectName("fileSelector");
    // A caption bar and a modal frame, no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    currentDrive_ = driveDirectories_.CurrentDrive();
    currentDirectory_ = SelectorName(driveDirectories_.CurrentDirectory(currentDrive_));
    BuildTree();

    const int lineHeight = fontMetrics().height();
    directoryList_->SetItemHeight(std::max(lineHeight, kFolderPictureHeight + 2 * kItemMargin));
    fileList_->SetItemHeight(std::max(lineHeight, kFolderPictureHeight + 2 * kItemMargin));
    driveList_->SetItemHeight(std::max(lineHeight, kDrivePictureHeight + 2 * kItemMargin));
    for (ui::OwnerDrawnList* list : {directoryList_, fileList_}) list->SetBrushes(context_.brushes);
    driveList_->SetBrushes(context_.brushes);
    directoryList_->SetItemPainter([this](QPainter& p, const ui::OwnerDrawnItem& item) { DrawDirectory(p, item); });
    fileList_->SetItemPainter([this](QPainter& p, const ui::OwnerDrawnItem& item) { DrawFile(p, item); });
    driveList_->SetItemPainter([this](QPainter& p, const ui::OwnerDrawnItem& item) { DrawDrive(p, item); });
    directoryList_->installEventFilter(this);
    BindMessages(Messages());
}

WDVBrowser::~WDVBrowser() {
    context_.viewer.settings.windowPositions[kFileSelectorPosition].Record(pos().x(), pos().y());
    if (viewer_) viewer_->CloseViewer();
    directoryList_->ResetContent();
    fileList_->ResetContent();
    while (fileEntries_ != nullptr) delete fileEntries_;
}

void WDVBrowser::SetupWindow() {
    const WindowPosition& saved = context_.viewer.settings.windowPositions[kFileSelectorPosition];
    if (saved.HasPosition()) ui::RestoreWindowPosition(*this, QPoint(saved.x, saved.y));
    if (!FilePicking()) {
        for (int id : {kBrowserView, kBrowserTypeGroup, kBrowserFileType, kBrowserFilesGroup, kBrowserFiles}) {
            ShowControl(id, false);
        }
        setFixedWidth(Control(kBrowserFilesGroup)->geometry().left() + kNarrowedMargin);
    }
    setWindowTitle(caption_);
    for (const WDVDrive* drive = drives_.First(); drive != nullptr; drive = drive->next) {
        driveList_->AddItem(FromStd(DriveText(*drive)), drive);
    }
    driveList_->SetCurrentIndex(DriveIndex(drives_.First(), uint16_t(currentDrive_)));
    SetText(kBrowserPath, FromStd(currentDirectory_));
    auto* types = Control<ui::DropDownList>(kBrowserFileType);
    for (const resources::FileTypeRow& row : fileTypes_) types->AddItem(FromStd(row.shown));
    types->SetCurrentIndex(typeIndex_);
    FillDirectoryList();
    SelectCurrentDirectory();
}

void WDVBrowser::BuildTree() {
    const WDVDrive* drive = drives_.Find(uint16_t(currentDrive_));
    directoryTree_ = BuildDirectoryTree(drive != nullptr ? drive->rootName : "/", currentDirectory_);
}

void WDVBrowser::FillDirectoryList() {
    directoryList_->setUpdatesEnabled(false);
    for (WDVDirectory* node : TreeOrder(directoryTree_.get())) {
        AddDirectoryItem(directoryList_->Count(), *node);
    }
    directoryList_->setUpdatesEnabled(true);
}

void WDVBrowser::AddDirectoryItem(int index, WDVDirectory& node) {
    directoryList_->InsertItem(index, QString(), &node);
    // A name longer than the list is wide is cut at its edge: the item's tip gives the whole path.
    directoryList_->item(index)->setToolTip(FromStd(ChosenDirectory(node)));
}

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
    directoryList_->ResetContent();
    BuildTree();
    FillDirectoryList();
    SelectCurrentDirectory();
}

void WDVBrowser::ToggleDirectory() {
    const int index = directoryList_->CurrentIndex();
    WDVDirectory* node = index >= 0 ? directoryList_->Data<WDVDirectory>(index) : nullptr;
    if (node == nullptr) return;
    const ui::WaitCursor wait;
    directoryList_->setUpdatesEnabled(false);
    const ToggleChange change = frontend::ToggleDirectory(*node);
    for (int i = 0; i < change.removed; ++i) directoryList_->DeleteItem(index + 1);
    for (size_t i = 0; i < change.inserted.size(); ++i) {
        AddDirectoryItem(index + 1 + int(i), *change.inserted[i]);
    }
    directoryList_->setUpdatesEnabled(true);
    directoryList_->viewport()->update();  // the node's own picture changes with it
}

bool WDVBrowser::eventFilter(QObject* watched, QEvent* event) {
    // "+" opens a collapsed directory, "-" closes an expanded one; the list then handles the key
    // as any list does (a letter moves to the next name that begins with it).
    if (watched == directoryList_ && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        const int index = directoryList_->CurrentIndex();
        if (typed.size() == 1 && index >= 0) {
            const WDVDirectory* node = directoryList_->Data<WDVDirectory>(index);
            if (node != nullptr && KeyTogglesDirectory(typed.at(0).toLatin1(), *node)) ToggleDirectory();
        }
    }
    return ui::Dialog::eventFilter(watched, event);
}

void WDVBrowser::ShowSelectedDirectory() {
    const WDVDirectory* node = SelectedDirectory();
    if (node == nullptr) return;
    SetText(kBrowserPath, FromStd(node->IsRoot() ? node->name : DirectoryPath(*node)));
    // A path longer than the field shows its end, the directory chosen.
    auto* path = Control<QLineEdit>(kBrowserPath);
    path->setCursorPosition(int(path->text().size()));
    RefreshFileList();
    RefreshViewer();
}

void WDVBrowser::RefreshFileList() {
    fileList_->ResetContent();
    while (fileEntries_ != nullptr) delete fileEntries_;
    const WDVDirectory* node = SelectedDirectory();
    if (node == nullptr || !FilePicking()) return;
    fileList_->setUpdatesEnabled(false);
    WDVFile** link = &fileEntries_;
    for (const std::string& name : DirectoryFiles(*node, Pattern())) {
        auto* entry = new WDVFile(name, link);
        link = &entry->next;
        fileList_->AddItem(QString(), entry);
    }
    fileList_->setUpdatesEnabled(true);
}

void WDVBrowser::FileTypeChanged() {
    typeIndex_ = std::max(0, Control<ui::DropDownList>(kBrowserFileType)->CurrentIndex());
    RefreshFileList();
}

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

void WDVBrowser::OpenViewer() {
    if (viewer_) {
        viewer_->FocusViewer();
        return;
    }
    viewer_ = WDVDlgViewer::Create(*this, context_.viewer);
    RefreshViewer();
}

void WDVBrowser::PressOk() {
    const WDVDirectory* node = SelectedDirectory();
    if (node == nullptr) return;
    // The chosen directory becomes current, so that the next selector opens there.
    driveDirectories_.ChangeDirectory(ChosenDirectory(*node));
    const BrowserResult result =
        ResultOfOk(*node, FilePicking(), SelectedFiles(), size_t(fileList_->Count()), Pattern());
    pathResult_.Assign(result.path);
    if (FilePicking()) {
        WDVFile** link = resultList_;
        for (const std::string& name : result.files) link = &(new WDVFile(name, link))->next;
    }
    EndDialog(ui::kIdOk);
}

void WDVBrowser::ShowHelp() {
    *context_.helpOpened = ui::HelpWindow::Open(context_.helpOwner, ui::kHelpFileSelector) || *context_.helpOpened;
}

void WDVBrowser::DrawDrive(QPainter& painter, const ui::OwnerDrawnItem& item) const {
    const WDVDrive* drive = item.Data<WDVDrive>();
    if (drive == nullptr) return;
    const int picture = DrivePicture(drive->driveType);
    ui::DrawPicture(painter, picture, item.rect.topLeft() + QPoint(kItemMargin, kItemMargin));
    // In the selection field the text keeps inside the field.
    painter.setClipRect(item.rect.adjusted(0, 0, -1, -1));
    const int x = item.rect.left() + ui::PictureSize(picture).width() + kPictureGap;
    painter.drawText(x, item.textBaseline, FromStd(DriveText(*drive)));
}

void WDVBrowser::DrawDirectory(QPainter& painter, const ui::OwnerDrawnItem& item) const {
    const WDVDirectory* node = item.Data<WDVDirectory>();
    if (node == nullptr) return;
    const DirectoryItemDrawing drawing = DrawDirectoryItem(
        *node, item.rect.left(), item.rect.top(), item.rect.bottom() + 1, ui::PictureSize(kFolderPicture).width());
    const QPen textPen = painter.pen();
    painter.setPen(QPen(Qt::black, 0));
    for (const Line& line : drawing.lines) painter.drawLine(line.x1, line.y1, line.x2, line.y2);
    painter.setPen(textPen);
    ui::DrawPicture(painter, drawing.picture, QPoint(drawing.pictureX, item.rect.top() + kItemMargin));
    painter.drawText(drawing.textX, item.textBaseline, FromStd(node->name));
}

void WDVBrowser::DrawFile(QPainter& painter, const ui::OwnerDrawnItem& item) const {
    const WDVFile* file = item.Data<WDVFile>();
    if (file == nullptr) return;
    ui::DrawPicture(painter, kDocumentPicture, item.rect.topLeft() + QPoint(kItemMargin, kItemMargin));
    const int x = item.rect.left() + ui::PictureSize(kDocumentPicture).width() + kPictureGap;
    painter.drawText(x, item.textBaseline, FromStd(file->name));
}

}  // namespace dravlin::frontend
