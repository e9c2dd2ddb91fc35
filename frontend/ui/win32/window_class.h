// The backend's own top-level windows (the frame, the help window) register their class once,
// with the arrow cursor and the dialogs' face colour behind them.
#pragma once

#include "frontend/ui/win32/system_headers.h"

namespace dravlin::frontend::ui::win32 {

// Registers the class `name` with that procedure (and icon, when not null) unless it is registered.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HICON icon = nullptr);

}  // namespace dravlin::frontend::ui::win32
