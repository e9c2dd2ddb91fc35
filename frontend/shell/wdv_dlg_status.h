// The status dialog of a conversion run ("DLG_STATUS"): it runs the conversion as soon as it is
// shown, lists every file that the engine reports, keeps the counters, asks before an abort and
// shows its OK button at the end. The run itself is ConversionRun; this dialog calls the engine
// through its C interface, with a status window of its own, and shows what the run reports.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "dravlinw.h"
#include "frontend/shell/conversion_run.h"
#include "frontend/ui/dialog.h"
#include "frontend/ui/list_box.h"

namespace dravlin::frontend {

class WDVDlgStatus : public ui::Dialog, private RunHost {
public:
    // input: the main dialog's values and the checks' request, run as soon as the dialog shows;
    // counters and brushes are the main dialog's.
    WDVDlgStatus(ui::Dialog& mainDialog, RunCounters& counters, const ui::ListBrushes* brushes, RunInput input);

    bool StopRequested() const { return run_.StopRequested(); }

protected:
    void SetupWindow() override;
    bool CanClose() override;

private:
    static std::span<const ui::Message<WDVDlgStatus>> Messages();
    void StartRun();
    void AskAbort();
    void DrawStatusLine(ui::Painter& painter, const ui::OwnerDrawnItem& item) const;
    // Shows the lines and counters that wait: at most once a frame, so that a run over many
    // thousand files costs the same per file at the end as at the start.
    void ShowPending();

    static intptr_t StatusWindowProc(DravlinWindow* window, uint16_t message, uint16_t wParam, const char* lParam);

    // RunHost
    uint16_t CallEngine(uint16_t flags, int16_t margin, int16_t lineLength, const char* destination,
                        const char* const* sources) override;
    void AddStatusLine(const std::string& line) override;
    void ShowCounters(const RunCounters& counters) override;
    void DispatchEvents() override;
    void ShowFinished() override;

    RunCounters& counters_;
    RunInput input_;
    StatusTextTable texts_;
    ConversionRun run_;
    DravlinWindow statusWindow_{&WDVDlgStatus::StatusWindowProc, this};
    ui::OwnerDrawnList* list_;

    std::vector<std::string> pendingLines_;
    bool countersPending_ = false;
    std::optional<std::chrono::steady_clock::time_point> lastShown_;
    std::chrono::nanoseconds showInterval_{0};
};

}  // namespace dravlin::frontend
