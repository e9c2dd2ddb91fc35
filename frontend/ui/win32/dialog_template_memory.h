// A dialog template made into the in-memory form that the system's dialog manager reads (a
// DLGTEMPLATEEX followed by one DLGITEMTEMPLATEEX per control), so that the system itself
// converts the dialog units with the base units of the dialog's real font and creates every
// control, in template order (which is the focus order):
//
//   const DialogTemplateMemory about(*resources::FindDialogTemplate("DLG_ABOUT"));
//   DialogBoxIndirectParamW(instance, about.Get(), owner, AboutProc, 0);
//
// The template's "MS Sans Serif" 8 becomes "MS Shell Dlg" 8 with DS_SHELLFONT: the system maps
// that name to its own dialog font (a TrueType face that scales with the screen's DPI), where
// "MS Sans Serif" itself is a bitmap font of a few fixed sizes that stays small and ragged on
// a screen of 150 % or 200 %.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <vector>

#include "resources/dialog_template.h"

namespace dravlin::frontend::ui::win32 {

// A captioned pop-up with the modal frame and the system menu; not WS_VISIBLE, so that a
// modeless dialog is shown only once its handler has filled it.
inline constexpr DWORD kDialogWindowStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU;

// The face and size that stand for the template's "MS Sans Serif" 8.
inline constexpr const wchar_t* kShellFontFace = L"MS Shell Dlg";

class DialogTemplateMemory {
public:
    // `windowStyle`: the dialog's window styles (for example without WS_SYSMENU, or with
    // WS_THICKFRAME for a dialog that the user sizes); the font's DS_ bits are added.
    explicit DialogTemplateMemory(const resources::DialogTemplate& dialog, DWORD windowStyle = kDialogWindowStyle);

    // For DialogBoxIndirectParamW and CreateDialogIndirectParamW; valid while this object lives.
    LPCDLGTEMPLATEW Get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(words_.data()); }
    std::span<const std::byte> Bytes() const { return std::as_bytes(std::span(words_)).first(size_); }

private:
    std::vector<DWORD> words_;  // the template and each item start on a DWORD boundary
    size_t size_ = 0;
};

}  // namespace dravlin::frontend::ui::win32
