#include "frontend/shell/wdv_dlg_status.h"

#include <algorithm>

#include "frontend/ui/application.h"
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
constexpr std::chrono::nanoseconds kFrame = std::chrono::milliseconds(40);
constexpr std::chrono::nanoseconds kLongest = std::chrono::milliseconds(1000);
constexpr int kShowShare = 40;

}  // namespace

WDVDlgStatus::WDVDlgStatus(ui::Dialog& mainDialog, RunCounters& counters, const ui::ListBrushes* brushes,
                           RunInput input)
    : ui::Dialog("DLG_STATUS", &mainDialog),
      counters_(counters),
      input_(std::move(input)),
      run_(texts_, ui::LoadString(kDestinationRefusedText), counters),
      list_(Control<ui::OwnerDrawnList>(kStatusList)) {
    if (!LoadStatusTexts(texts_)) {
        ui::ShowMessage(&mainDialog, "Error in resource file...\n", ui::MessageIcon::None, ui::MessageButtons::Ok,
                        ui::MessageTitle::None);
    }
    list_->SetBrushes(brushes);
    // The line's height and the 2 pixels above its text, so that no descender is cut off.
    list_->SetItemHeight(LineHeight() + kTextTop);
    list_->SetItemPainter(
        [this](ui::Painter& painter, const ui::OwnerDrawnItem& item) { DrawStatusLine(painter, item); });
    BindMessages(Messages());
}

std::span<const ui::Message<WDVDlgStatus>> WDVDlgStatus::Messages() {
    static const ui::Message<WDVDlgStatus> table[] = {
        ui::OnClicked(ui::kIdCancel, &WDVDlgStatus::AskAbort),
    };
    return table;
}

void WDVDlgStatus::SetupWindow() {
    SetText(kStatusTotal, std::to_string(counters_.totalFiles));
    // The run starts once the dialog's own event loop runs, so that the dialog is on screen first.
    RunSoon([this] { StartRun(); });
}

bool WDVDlgStatus::CanClose() {
    return run_.CanClose();
}

void WDVDlgStatus::StartRun() {
    SetWaitCursor(true);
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
    pendingLines_.push_back(line);
}

void WDVDlgStatus::ShowCounters(const RunCounters&) {
    countersPending_ = true;
}

void WDVDlgStatus::DispatchEvents() {
    using Clock = std::chrono::steady_clock;
    if (lastShown_ && Clock::now() - *lastShown_ < showInterval_) {
        ui::DispatchWaitingMessages();
        return;
    }
    // What showing costs includes the events that follow: the list lays its lines out and paints.
    const Clock::time_point start = Clock::now();
    ShowPending();
    ui::DispatchWaitingMessages();
    lastShown_ = Clock::now();
    showInterval_ = std::clamp<std::chrono::nanoseconds>((*lastShown_ - start) * kShowShare, kFrame, kLongest);
}

void WDVDlgStatus::ShowPending() {
    if (!pendingLines_.empty()) {
        for (const std::string& line : pendingLines_) list_->AddItem(line);
        pendingLines_.clear();
        list_->SetTopIndex(list_->Count() - 1);
    }
    if (countersPending_) {
        countersPending_ = false;
        SetText(kStatusProcessed, std::to_string(counters_.processedFiles));
        if (counters_.errorFiles != 0) SetText(kStatusErrors, std::to_string(counters_.errorFiles));
    }
}

void WDVDlgStatus::ShowFinished() {
    ShowPending();
    SetWaitCursor(false);
    ShowControl(ui::kIdCancel, false);
    ShowControl(ui::kIdOk, true);
    FocusControl(ui::kIdOk);
}

void WDVDlgStatus::DrawStatusLine(ui::Painter& painter, const ui::OwnerDrawnItem& item) const {
    const std::string_view text = item.text;
    const size_t bar = text.find('|');
    painter.DrawText(item.rect.x + kNameColumn, item.textBaseline, text.substr(0, bar));
    if (bar != std::string_view::npos)
        painter.DrawText(item.rect.x + kStatusColumn, item.textBaseline, text.substr(bar + 1));
}

}  // namespace dravlin::frontend
