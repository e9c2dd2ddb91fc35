#include "frontend/ui/win32/dialog_template_memory.h"

#include <cstring>
#include <map>
#include <string_view>

#include "frontend/ui/win32/wide_text.h"

namespace dravlin::frontend::ui::win32 {
namespace {

using resources::ControlKind;
using resources::ControlTemplate;

// The predefined classes by their atoms, as a template names them.
enum ClassAtom : WORD { kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082, kListBox = 0x0083, kComboBox = 0x0085 };

// A Shade this few units high is a line, not a frame.
constexpr int kShadeLineHeight = 3;

// Little-endian fields, each item DWORD-aligned, as the dialog manager reads them.
class TemplateWriter {
public:
    void Word(WORD value) { Append(&value, sizeof value); }
    void DWord(DWORD value) { Append(&value, sizeof value); }
    void Short(int value) { Word(static_cast<WORD>(static_cast<short>(value))); }
    void Text(std::wstring_view text) {
        for (wchar_t c : text) Word(static_cast<WORD>(c));
        Word(0);
    }
    void Ordinal(WORD atom) {
        Word(0xFFFF);
        Word(atom);
    }
    void Align() {
        while (bytes_.size() % sizeof(DWORD)) bytes_.push_back(0);
    }
    void PatchWord(size_t offset, WORD value) { std::memcpy(bytes_.data() + offset, &value, sizeof value); }
    size_t Size() const { return bytes_.size(); }
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    void Append(const void* data, size_t size) {
        const auto* first = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), first, first + size);
    }
    std::vector<unsigned char> bytes_;
};

struct ItemClass {
    WORD atom;
    DWORD style;
};

// The class and the kind's own styles of a control.
ItemClass ClassOf(const ControlTemplate& control) {
    const unsigned bits = control.style;
    auto when = [bits](unsigned bit, DWORD style) -> DWORD { return (bits & bit) ? style : 0; };
    const DWORD border = (bits & resources::kNoBorder) ? 0 : WS_BORDER;
    const DWORD scrollBars =
        when(resources::kVerticalScroll, WS_VSCROLL) | when(resources::kHorizontalScroll, WS_HSCROLL);
    switch (control.kind) {
        case ControlKind::PushButton:
            return {kButton, (bits & resources::kDefaultButton) ? DWORD(BS_DEFPUSHBUTTON) : DWORD(BS_PUSHBUTTON)};
        // Drawn by the dialog from its picture; the text stays for the mnemonic. Which button
        // Enter presses is the dialog's DM_SETDEFID, as an owner-drawn button has no default style.
        case ControlKind::PictureButton: return {kButton, BS_OWNERDRAW};
        // A static control, not a button: it never takes the focus, not even from a click, and
        // has no action; WM_DRAWITEM draws it like the buttons.
        case ControlKind::Picture: return {kStatic, SS_OWNERDRAW};
        case ControlKind::CheckBox: return {kButton, BS_AUTOCHECKBOX};
        case ControlKind::RadioButton: return {kButton, BS_AUTORADIOBUTTON};
        case ControlKind::GroupBox: return {kButton, BS_GROUPBOX};
        case ControlKind::Shade:
            return {kStatic, control.rect.height <= kShadeLineHeight ? DWORD(SS_ETCHEDHORZ) : DWORD(SS_ETCHEDFRAME)};
        case ControlKind::StaticText:
            return {kStatic, (bits & resources::kCentered) ? DWORD(SS_CENTER) : DWORD(SS_LEFT)};
        case ControlKind::Edit: {
            // Typed letters become lower case: file names ignore case on this host.
            DWORD style = ES_AUTOHSCROLL | border | when(resources::kLowerCase, ES_LOWERCASE) |
                          when(resources::kReadOnly, ES_READONLY) | scrollBars;
            if (bits & resources::kMultiLine) style |= ES_MULTILINE | ES_AUTOVSCROLL;
            return {kEdit, style};
        }
        case ControlKind::ListBox: {
            // The list keeps the template's height rather than shrinking to whole items.
            DWORD style = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | border | scrollBars;
            if (bits & resources::kExtendedSelection) {
                style |= LBS_EXTENDEDSEL;
            } else if (bits & resources::kMultipleSelection) {
                style |= LBS_MULTIPLESEL;
            }
            if (bits & resources::kOwnerDrawn) style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
            return {kListBox, style};
        }
        // The template's height is that of the open list, as the system takes it.
        case ControlKind::DropDownList:
            return {kComboBox,
                    CBS_DROPDOWNLIST | WS_VSCROLL | when(resources::kOwnerDrawn, CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)};
    }
    return {kStatic, SS_LEFT};
}

// Radio buttons of one group need not stand together (the main dialog puts an edit field and a
// check box between two of its pair): the group runs from its first button, which starts it
// with WS_GROUP, to its last, and the control after the last starts the next group, so that
// each auto radio button turns off the buttons of its own group only.
struct RadioGroupSpan {
    size_t first;
    size_t last;
};

std::map<int, RadioGroupSpan> RadioGroupSpans(std::span<const ControlTemplate> controls) {
    std::map<int, RadioGroupSpan> spans;
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind != ControlKind::RadioButton) continue;
        const auto [span, added] = spans.try_emplace(controls[i].radioGroup, RadioGroupSpan{i, i});
        if (!added) span->second.last = i;
    }
    return spans;
}

}  // namespace

DialogTemplateMemory::DialogTemplateMemory(const resources::DialogTemplate& dialog, DWORD windowStyle) {
    const bool shellFont = std::string_view(dialog.fontFace) == "MS Sans Serif";
    TemplateWriter out;
    out.Word(1);       // dlgVer
    out.Word(0xFFFF);  // signature: the extended template
    out.DWord(0);      // helpID
    out.DWord(0);      // exStyle
    out.DWord(windowStyle | (shellFont ? DS_SHELLFONT : DS_SETFONT));
    const size_t countOffset = out.Size();
    out.Word(0);  // cDlgItems, written below
    out.Short(dialog.rect.x);
    out.Short(dialog.rect.y);
    out.Short(dialog.rect.width);
    out.Short(dialog.rect.height);
    out.Word(0);  // no menu
    out.Word(0);  // the system's dialog class
    out.Text(Utf16(dialog.caption));
    out.Word(static_cast<WORD>(dialog.fontPoints));
    out.Word(FW_NORMAL);
    out.Word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, charset
    out.Text(shellFont ? std::wstring(kShellFontFace) : Utf16(dialog.fontFace));

    const std::span<const ControlTemplate> controls = dialog.controls;
    const std::map<int, RadioGroupSpan> radioGroups = RadioGroupSpans(controls);
    auto startsGroup = [&](size_t index) {
        if (index == 0) return true;
        for (const auto& [group, span] : radioGroups) {
            if (index == span.first || index == span.last + 1) return true;
        }
        return false;
    };
    for (size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& control = controls[i];
        const ItemClass itemClass = ClassOf(control);
        DWORD style = WS_CHILD | itemClass.style;
        if (!(control.style & resources::kHidden)) style |= WS_VISIBLE;
        if (control.style & resources::kDisabled) style |= WS_DISABLED;
        if (startsGroup(i)) style |= WS_GROUP;
        // Tab reaches a group of radio buttons once, at its first; the arrows move inside it.
        const bool tabStop = control.kind == ControlKind::RadioButton ? radioGroups.at(control.radioGroup).first == i
                                                                      : resources::TakesFocus(control.kind);
        if (tabStop) style |= WS_TABSTOP;

        out.Align();
        out.DWord(0);  // helpID
        out.DWord(0);  // exStyle
        out.DWord(style);
        out.Short(control.rect.x);
        out.Short(control.rect.y);
        out.Short(control.rect.width);
        out.Short(control.rect.height);
        out.DWord(static_cast<DWORD>(control.id));
        out.Ordinal(itemClass.atom);
        out.Text(Utf16(control.text));
        out.Word(0);  // no creation data
    }
    out.PatchWord(countOffset, static_cast<WORD>(controls.size()));

    size_ = out.Size();
    words_.resize((size_ + sizeof(DWORD) - 1) / sizeof(DWORD));
    std::memcpy(words_.data(), out.Bytes().data(), size_);
}

}  // namespace dravlin::frontend::ui::win32
