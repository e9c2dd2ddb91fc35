// Shows the about box from its in-memory template, modal, its picture controls and its button
// drawn from the linked pictures at the screen's scale, until a key closes it. It writes the
// DPI and the picture scale it drew at, and ends with the dialog's result (1: OK, 2: Cancel),
// so that the X session test can check what the user saw and how the box was closed.
#include <windows.h>
// (commctrl.h needs windows.h first.)
#include <commctrl.h>

#include <cstdio>

#include "frontend/ui/win32/button_faces.h"
#include "frontend/ui/win32/dialog_template_memory.h"
#include "frontend/ui/win32/picture_resources.h"
#include "resources/dialog_template.h"

namespace {

using namespace dravlin;
using namespace dravlin::frontend::ui::win32;

const resources::ControlTemplate* ControlOf(const resources::DialogTemplate& dialog, int id) {
    for (const resources::ControlTemplate& control : dialog.controls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

INT_PTR CALLBACK AboutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* dialog = reinterpret_cast<const resources::DialogTemplate*>(GetWindowLongPtrW(window, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(window, DWLP_USER, lParam);
            dialog = reinterpret_cast<const resources::DialogTemplate*>(lParam);
            // An owner-drawn button has no default style: the dialog names the one Enter presses.
            for (const resources::ControlTemplate& control : dialog->controls) {
                if (control.style & resources::kDefaultButton) SendMessageW(window, DM_SETDEFID, control.id, 0);
            }
            const UINT dpi = GetDpiForWindow(window);
            std::printf("dpi %u scale %d\n", dpi, PictureScaleForDpi(dpi));
            std::fflush(stdout);
            return TRUE;
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            const resources::ControlTemplate* control = ControlOf(*dialog, int(wParam));
            DrawPictureControl(item, GetDpiForWindow(window), control && (control->style & resources::kDefaultButton));
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(window, LOWORD(wParam));
            return TRUE;
    }
    return FALSE;
}

}  // namespace

int main() {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const resources::DialogTemplate* about = resources::FindDialogTemplate("DLG_ABOUT");
    if (!about) return 10;
    const DialogTemplateMemory memory(*about);
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), memory.Get(), nullptr, AboutProc,
                                                   reinterpret_cast<LPARAM>(about));
    return result < 0 ? 11 : int(result);
}
