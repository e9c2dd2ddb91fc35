#include "frontend/ui/win32/system_headers.h"
// (system_headers.h first.)
#include "frontend/ui/message_box.h"
#include "frontend/ui/win32/dialog_window.h"
#include "frontend/ui/win32/wide_text.h"

namespace dravlin::frontend::ui {

int ShowMessageBox(const Dialog* parent, std::string_view title, std::string_view text, MessageIcon icon,
                   MessageButtons buttons) {
    HWND owner = parent != nullptr ? parent->Window().TopWindow() : nullptr;
    UINT style = MB_SETFOREGROUND;
    // Without a window above which it stands, the box holds every window of the program.
    if (!owner) style |= MB_TASKMODAL;
    switch (icon) {
        case MessageIcon::Stop: style |= MB_ICONSTOP; break;
        case MessageIcon::Question: style |= MB_ICONQUESTION; break;
        case MessageIcon::None: break;
    }
    switch (buttons) {
        case MessageButtons::Ok: style |= MB_OK; break;
        case MessageButtons::YesNo: style |= MB_YESNO; break;
        case MessageButtons::YesNoCancel: style |= MB_YESNOCANCEL; break;
    }
    switch (MessageBoxW(owner, win32::Utf16(text).c_str(), win32::Utf16(title).c_str(), style)) {
        case IDYES: return kIdYes;
        case IDNO: return kIdNo;
        case IDOK: return kIdOk;
        default: return kIdCancel;  // Cancel, Escape, or the box closed from its frame
    }
}

}  // namespace dravlin::frontend::ui
