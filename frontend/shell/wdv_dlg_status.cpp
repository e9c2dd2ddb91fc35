#include "frontend/shell/wdv_dlg_status.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "frontend/ui/strings.h"

namespace dravlin::frontend {
namespace {

// Where the two columns of a status line begin, in pixels from the list's left edge.
constexpr int kNameColumn = 5;
constexpr int kStatusColumn = 150;
// The text of a line starts this many pixels below the item's top.
constexpr int kTextTop = 2;

// How often the list and the counters are brought up to date while files are converted: once a
// frame, and less often once bringing them up to date would take more than a 40th of the time
// (the list lays all its lines out anew when lines are added), so that their share of a run
// stays the same however many files it has; at least once a second (the events that are
// measured with it may include a question that the user took a while to answer).
constexpr qint64 kFrameMilliseconds = 40;
constexpr qint64 kLongestMilliseconds = 1000;
constexpr qint64 kShowShare = 40;

}  // namespace

WDVDlgStatus::WDVDlgStatus(ui::Dialog& mainDialog, RunCounters& counters, const ui::ListBrushes* brushes,
                           RunInput input)
    : ui::Dialog("DLG_STATUS", &mainDialog),
      counters_(counters),
      input_(std::move(input)),
      run_(texts_, ui::LoadString(kDestinationRefusedText).toStdString(), counters),
      list_(Control<ui::OwnerDrawnList>(kStatusList)) {
    // A caption bar without a system menu: the run decides when the dialog may close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (!LoadStatusTexts(texts_)) {
        ui::ShowMessage(&mainDialog, QStringLiteral("Error in resource file...\n"), ui::MessageIcon::None,
                        ui::MessageButtons::Ok, ui::MessageTitle::None);
    }
    list_->SetBrushes(brushes);
    // The line's height and the 2 pixels above its text, so that no descender is cut off.
    list_->SetItemHeight(fontMetrics().height() + kTextTop);
    list_->SetItemPainter([this](QPainter& painter, const ui::OwnerDrawnItem& item) { DrawStatusLine(painter, item); });
    BindMessages(Messages());
}

std::span<const ui::Message<WDVDlgStatus>> WDVDlgStatus::Messages() {
    static const ui::Message<WDVDlgStatus> table[] = {
        ui::OnClicked(ui::kIdCancel, &WDVDlgStatus::AskAbort),
    };
    return table;
}

void WDVDlgStatus::SetupWindow() {
    SetText(kStatusTotal, QString::number(counters_.totalFiles));
    // The run starts once the dialog's own event loop runs, so that the dialog is on screen first.
    QTimer::singleShot(0, this, [this] { StartRun(); });
}

bool WDVDlgStatus::CanClose() {
    return run_.CanClose();
}

void WDVDlgStatus::StartRun() {
    setCursor(Qt::WaitCursor);
    run_.Start(input_, *this);
}

void WDVDlgStatus::AskAbort() {
    // Escape once the run has ended: nothing is left to abort, so it closes as OK does.
    if (run_.Finished()) {
        Command(ui::kIdOk);
        return;
    }
    if (ui::ShowMessage(this, kMsgAbortQuestion, ui::MessageIcon::Stop, ui::MessageButtons::YesNo) == ui::kIdYes) {
        run_.RequestStop();
    }
}

intptr_t WDVDlgStatus::StatusWindowProc(DravlinWindow* window, uint16_t message, uint16_t wParam, const char* lParam) {
    auto* dialog = static_cast<WDVDlgStatus*>(window->context);
    if (message != WM_USER) return 0;
    return dialog->run_.ShowStatus(wParam, lParam, *dialog);
}

uint16_t WDVDlgStatus::CallEngine(uint16_t flags, int16_t margin, int16_t lineLength, const char* destination,
                                  const char* const* sources) {
    return DRAVLINMAIN(flags, margin, lineLength, destination, sources, &statusWindow_);
}

void WDVDlgStatus::AddStatusLine(const std::string& line) {
    pendingLines_.push_back(QString::fromStdString(line));
}

void WDVDlgStatus::ShowCounters(const RunCounters&) {
    countersPending_ = true;
}

void WDVDlgStatus::DispatchEvents() {
    if (sinceShown_.isValid() && sinceShown_.elapsed() < showInterval_) {
        QCoreApplication::processEvents();
        return;
    }
    // What showing costs includes the events that follow: the list lays its lines out and paints.
    QElapsedTimer cost;
    cost.start();
    ShowPending();
    QCoreApplication::processEvents();
    showInterval_ = std::clamp(cost.nsecsElapsed() * kShowShare / 1000000, kFrameMilliseconds, kLongestMilliseconds);
    sinceShown_.start();
}

void WDVDlgStatus::ShowPending() {
    if (!pendingLines_.isEmpty()) {
        for (const QString& line : pendingLines_) list_->AddItem(line);
        pendingLines_.clear();
        list_->SetTopIndex(list_->Count() - 1);
    }
    if (countersPending_) {
        countersPending_ = false;
        SetText(kStatusProcessed, QString::number(counters_.processedFiles));
        if (counters_.errorFiles != 0) SetText(kStatusErrors, QString::number(counters_.errorFiles));
    }
}

void WDVDlgStatus::ShowFinished() {
    ShowPending();
    unsetCursor();
    ShowControl(ui::kIdCancel, false);
    ShowControl(ui::kIdOk, true);
    Control<QWidget>(ui::kIdOk)->setFocus();
}

void WDVDlgStatus::DrawStatusLine(QPainter& painter, const ui::OwnerDrawnItem& item) const {
    const qsizetype bar = item.text.indexOf(u'|');
    const int left = item.rect.left();
    painter.drawText(left + kNameColumn, item.textBaseline, item.text.left(bar));
    if (bar >= 0) painter.drawText(left + kStatusColumn, item.textBaseline, item.text.mid(bar + 1));
}

}  // namespace dravlin::frontend
