// The hourglass for the length of a scope, and the normal cursor again when it ends, however it
// ends:
//
//   { ui::WaitCursor wait; DRAVLINMAIN(...); }
#pragma once

namespace dravlin::frontend::ui {

// Window system.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace dravlin::frontend::ui
