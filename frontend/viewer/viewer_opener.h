// What a viewer asks of the window that opened it (the classic file selector or the cabinet
// inspector): the opener keeps its viewer up to date and fills it again when asked.
#pragma once

namespace dravlin::frontend {

class WDVViewerOpener {
public:
    // The viewer's parameters dialog has closed: show the opener's current selection again,
    // with ViewSource or ShowViewerText, as after a change of the selection. Asked whether the
    // dialog ended with OK or not.
    virtual void RefillViewer() = 0;

protected:
    ~WDVViewerOpener() = default;
};

}  // namespace dravlin::frontend
