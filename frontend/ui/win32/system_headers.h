// The system's headers as the backend includes them: before any header of the seam, so that the
// seam's names that the system also defines as macros (CreateWindow, DrawText, LoadString,
// LoadIcon) stay the seam's own in every file of the backend.
#pragma once

#include <windows.h>
// The first include of windows.h wins: commctrl.h after it.
#include <commctrl.h>

#undef CreateWindow
#undef DrawText
#undef LoadString
#undef LoadIcon
