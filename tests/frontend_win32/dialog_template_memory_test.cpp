// The templates as the system's dialog manager reads them: every registered dialog created from
// its in-memory template, and the fields of a small template read back byte by byte.
#include "frontend/ui/win32/dialog_template_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/dialog_template.h"

namespace dravlin::frontend::ui::win32 {
namespace {

using namespace resources;

// Kinds that share a window class differ only in their style bits, so the class check alone cannot
// tell a CheckBox from a PushButton. The exact styles are compared in FieldsOfASmallTemplate.
const wchar_t* ExpectedClass(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::PictureButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::GroupBox: return L"Button";
        case ControlKind::Picture:
        case ControlKind::Shade:
        case ControlKind::StaticText: return L"Static";
        case ControlKind::Edit: return L"Edit";
        case ControlKind::ListBox: return L"ListBox";
        case ControlKind::DropDownList: return L"ComboBox";
    }
    return L"";
}

// Returning TRUE for WM_INITDIALOG lets the system set the initial focus; FALSE for other messages
// leaves them to the dialog manager. Nothing here closes the window, so each test destroys what it
// creates.
INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// Makes wide text comparable and printable as std::string. Each unit from 0x80 up becomes '?', so
// two texts that differ only in such characters compare equal.
std::string Narrow(const wchar_t* text) {
    std::string narrow;
    for (; *text; ++text) narrow += *text < 0x80 ? char(*text) : '?';
    return narrow;
}

TEST(DialogTemplateMemory, EveryTemplateMakesItsDialogWithEachControlInOrder) {
    // With an empty registry the loop below would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(AllDialogTemplates().empty());
    for (const DialogTemplate& dialog : AllDialogTemplates()) {
        SCOPED_TRACE(dialog.name);
        const DialogTemplateMemory memory(dialog);
        HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), memory.Get(), nullptr, QuietDialog, 0);
        ASSERT_NE(window, nullptr) << GetLastError();
        EXPECT_FALSE(IsWindowVisible(window));

        // The template's size is in dialog units and describes the client area, not the outer
        // window. MapDialogRect converts with the dialog's own font, and since left and top are 0,
        // right and bottom become the expected width and height in pixels.
        RECT expected{0, 0, dialog.rect.width, dialog.rect.height};
        ASSERT_TRUE(MapDialogRect(window, &expected));
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, expected.right);
        EXPECT_EQ(client.bottom, expected.bottom);

        // The children in creation order are the template's controls.
        HWND child = GetWindow(window, GW_CHILD);
        for (const ControlTemplate& control : dialog.controls) {
            SCOPED_TRACE(control.text);
            // Stops at the first missing child, as the calls below need a real window.
            ASSERT_NE(child, nullptr);
            wchar_t className[32] = {};
            GetClassNameW(child, className, 32);
            EXPECT_EQ(Narrow(className), Narrow(ExpectedClass(control.kind)));
            EXPECT_EQ(GetDlgCtrlID(child), control.id);
            // GetDlgItem returns the first child with an id. Controls without one can share kNoId,
            // so the lookup is meaningful only for the others, where a duplicate id would make the
            // later control fail.
            if (control.id != kNoId) {
                EXPECT_EQ(GetDlgItem(window, control.id), child);
            }
            const LONG style = GetWindowLongW(child, GWL_STYLE);
            // Reads the style bit because IsWindowVisible also asks about the parent, which is
            // hidden here, and would give false for each child.
            EXPECT_EQ((style & WS_VISIBLE) != 0, !(control.style & kHidden));
            EXPECT_EQ((style & WS_DISABLED) != 0, (control.style & kDisabled) != 0);
            child = GetWindow(child, GW_HWNDNEXT);
        }
        // No child may be left once the template's controls are used up.
        EXPECT_EQ(child, nullptr);
        DestroyWindow(window);
    }
}

TEST(DialogTemplateMemory, TheDialogTakesTheSystemsDialogFont) {
    const DialogTemplateMemory memory(*FindDialogTemplate("DLG_ABOUT"));
    HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), memory.Get(), nullptr, QuietDialog, 0);
    ASSERT_NE(window, nullptr);
    // The face that the system really draws with: a TrueType face, which scales with the DPI,
    // not the bitmap "MS Sans Serif", at 8 points.
    HDC dc = GetDC(window);
    // A fresh DC holds the system's default font, so the dialog's font must be selected before the
    // face and metrics are read. The dialog keeps ownership; the previous object goes back before
    // the DC is released.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    EXPECT_NE(Narrow(face), "MS Sans Serif");
    EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_TRUETYPE) << Narrow(face);
    // Height without internal leading is the em height in pixels, and 72 points make an inch. At
    // 96 DPI, 11 pixels give 11 * 72 / 96 = 8.25, which MulDiv rounds to 8.
    EXPECT_EQ(MulDiv(metrics.tmHeight - metrics.tmInternalLeading, 72, GetDeviceCaps(dc, LOGPIXELSY)), 8);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

// Reads the fields of a DLGTEMPLATEEX in order.
class Reader {
public:
    // Keeps a view, not a copy, so the DialogTemplateMemory must outlive the reader.
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}
    // Reading past the end records a failure and yields 0 but still advances. That zero also ends
    // the loop in Text, so a truncated template cannot make it run on.
    WORD Word() {
        WORD value = 0;
        EXPECT_LE(at_ + 2, bytes_.size());
        if (at_ + 2 <= bytes_.size()) std::memcpy(&value, bytes_.data() + at_, 2);
        at_ += 2;
        return value;
    }
    // The low word is read in its own statement because the operands of | have no fixed evaluation
    // order. Words 0x0001, 0x0002 give 0x00020001.
    DWORD DWord() {
        const WORD low = Word();
        return low | DWORD(Word()) << 16;
    }
    short Short() { return static_cast<short>(Word()); }
    // Consumes the terminating zero too, leaving the position at the next field.
    std::wstring Text() {
        std::wstring text;
        for (WORD c = Word(); c != 0; c = Word()) text += wchar_t(c);
        return text;
    }
    // Rounds the offset up to a multiple of 4: 6 becomes 8, and 8 stays 8.
    void Align() { at_ = (at_ + 3) & ~size_t(3); }
    size_t At() const { return at_; }

private:
    std::span<const std::byte> bytes_;
    size_t at_ = 0;
};

enum { kPair = 1 };
constexpr ControlTemplate kSmallControls[] = {
    PictureButton(1, "&O", {5, 6, 37, 25}, kDefaultButton),
    RadioButton(301, "&One", {5, 35, 40, 10}, kPair),
    Edit(302, {50, 35, 30, 12}, kLowerCase | kNoBorder),
    RadioButton(303, "&Two", {5, 47, 40, 10}, kPair),
    CheckBox(304, "&Check", {5, 59, 40, 10}, kDisabled),
    ListBox(305, {90, 5, 60, 40}, kOwnerDrawn | kExtendedSelection | kVerticalScroll),
    Shade({5, 72, 150, 2}),
    Shade({90, 50, 60, 20}),
    StaticText("Centr\u00e9", {5, 80, 60, 8}, kNoId, kCentered),
    Picture(261, {70, 80, 26, 19}),
    DropDownList(306, {100, 80, 50, 60}, kOwnerDrawn | kHidden),
    Edit(307, {5, 100, 150, 30}, kMultiLine | kReadOnly | kVerticalScroll | kHorizontalScroll),
    ListBox(308, {5, 135, 60, 30}, kMultipleSelection | kNoBorder),
    GroupBox(" &Group ", {160, 5, 40, 40}),
    PushButton(309, "&Push", {160, 50, 40, 14}),
};
// No face or size is given, so the test sees the defaults. The accented title checks the
// conversion to wide characters.
constexpr DialogTemplate kSmall{"SMALL", "\u00c9t\u00e9", {6, 15, 210, 170}, kSmallControls};

struct ExpectedItem {
    DWORD style;
    WORD atom;
    const wchar_t* text;
};
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Rows match kSmallControls by index, and styles are compared whole, so an extra bit fails as well
// as a missing one. The drop-down list spells out WS_CHILD because it is hidden and must lack
// WS_VISIBLE.
const ExpectedItem kExpectedItems[] = {
    {kChild | WS_GROUP | WS_TABSTOP | BS_OWNERDRAW, 0x80, L"&O"},
    {kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 0x80, L"&One"},  // starts its pair
    {kChild | WS_TABSTOP | ES_AUTOHSCROLL | ES_LOWERCASE, 0x81, L""},      // inside the pair: no group of its own
    {kChild | BS_AUTORADIOBUTTON, 0x80, L"&Two"},                          // reached by the arrows, not by Tab
    {kChild | WS_GROUP | WS_TABSTOP | WS_DISABLED | BS_AUTOCHECKBOX, 0x80, L"&Check"},  // ends the pair
    {kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL |
         LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
     0x83, L""},
    {kChild | SS_ETCHEDHORZ, 0x82, L""},
    {kChild | SS_ETCHEDFRAME, 0x82, L""},
    {kChild | SS_CENTER, 0x82, L"Centr\u00e9"},
    {kChild | SS_OWNERDRAW, 0x82, L""},
    {WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 0x85, L""},
    {kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL | ES_READONLY | ES_MULTILINE |
         ES_AUTOVSCROLL,
     0x81, L""},
    {kChild | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_MULTIPLESEL, 0x83, L""},
    {kChild | BS_GROUPBOX, 0x80, L" &Group "},
    {kChild | WS_TABSTOP | BS_PUSHBUTTON, 0x80, L"&Push"},
};
static_assert(std::size(kExpectedItems) == std::size(kSmallControls));

TEST(DialogTemplateMemory, FieldsOfASmallTemplate) {
    const DialogTemplateMemory memory(kSmall);
    Reader in(memory.Bytes());
    EXPECT_EQ(in.Word(), 1);       // dlgVer
    EXPECT_EQ(in.Word(), 0xFFFF);  // signature
    EXPECT_EQ(in.DWord(), 0u);     // helpID
    EXPECT_EQ(in.DWord(), 0u);     // exStyle
    // DS_SHELLFONT includes DS_SETFONT, which announces the font fields after the title.
    EXPECT_EQ(in.DWord(), DWORD(WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU | DS_SHELLFONT));
    EXPECT_EQ(in.Word(), std::size(kSmallControls));
    EXPECT_EQ(in.Short(), 6);
    EXPECT_EQ(in.Short(), 15);
    EXPECT_EQ(in.Short(), 210);
    EXPECT_EQ(in.Short(), 170);
    EXPECT_EQ(in.Word(), 0);  // menu
    EXPECT_EQ(in.Word(), 0);  // class
    EXPECT_EQ(in.Text(), L"\u00c9t\u00e9");
    EXPECT_EQ(in.Word(), 8);                     // points
    EXPECT_EQ(in.Word(), 400);                   // weight
    // Two byte fields read as one word: italic in the low byte, character set in the high byte.
    EXPECT_EQ(in.Word(), DEFAULT_CHARSET << 8);  // not italic, the default character set
    EXPECT_EQ(in.Text(), L"MS Shell Dlg");

    for (size_t i = 0; i < std::size(kSmallControls); ++i) {
        const ControlTemplate& control = kSmallControls[i];
        SCOPED_TRACE(i);
        // Each item starts on a DWORD boundary. Padding comes before an item, never after the
        // last, so the final offset can equal the buffer's size exactly.
        in.Align();
        EXPECT_EQ(in.DWord(), 0u);  // helpID
        EXPECT_EQ(in.DWord(), 0u);  // exStyle
        EXPECT_EQ(in.DWord(), kExpectedItems[i].style);
        EXPECT_EQ(in.Short(), control.rect.x);
        EXPECT_EQ(in.Short(), control.rect.y);
        EXPECT_EQ(in.Short(), control.rect.width);
        EXPECT_EQ(in.Short(), control.rect.height);
        EXPECT_EQ(in.DWord(), DWORD(control.id));
        // 0xFFFF says that a class atom follows instead of a class name.
        EXPECT_EQ(in.Word(), 0xFFFF);
        EXPECT_EQ(in.Word(), kExpectedItems[i].atom);
        EXPECT_EQ(in.Text(), kExpectedItems[i].text);
        EXPECT_EQ(in.Word(), 0);  // creation data
    }
    EXPECT_EQ(in.At(), memory.Bytes().size());
    // The dialog manager needs the template on a DWORD boundary; this also makes the offsets
    // rounded by Align true address boundaries.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory.Get()) % sizeof(DWORD), 0u);
}

TEST(DialogTemplateMemory, AnotherStyleAndAnotherFace) {
    // The expected style is the one passed to the constructor plus DS_SETFONT, in contrast to the
    // DS_SHELLFONT of kSmall, which names no face.
    constexpr DialogTemplate kSized{"SIZED", "", {0, 0, 50, 20}, {}, kSizingFrame, "Courier New", 10};
    const DialogTemplateMemory memory(kSized, WS_POPUP | WS_CAPTION | WS_THICKFRAME);
    Reader in(memory.Bytes());
    // These four reads skip version, signature, helpID and exStyle, 12 bytes, to reach the style.
    in.Word();
    in.Word();
    in.DWord();
    in.DWord();
    EXPECT_EQ(in.DWord(), DWORD(WS_POPUP | WS_CAPTION | WS_THICKFRAME | DS_SETFONT));
    EXPECT_EQ(in.Word(), 0);
    for (int i = 0; i < 6; ++i) in.Word();  // place, menu, class
    // An empty title still takes up its terminating zero word, which this read consumes.
    EXPECT_EQ(in.Text(), L"");
    EXPECT_EQ(in.Word(), 10);
    in.Word();
    in.Word();
    EXPECT_EQ(in.Text(), L"Courier New");
}

}  // namespace
}  // namespace dravlin::frontend::ui::win32
