// The Win32 backend of the window-system seam, through ui::Dialog as the dialogs use it: each
// dialog from its template, controls by id, texts in UTF-8, radio groups, lists and their
// notifications, the message table reached through real messages, owner drawing into a memory
// DC, message boxes, modal runs, closing, the frame window and the help window.
#include "frontend/ui/win32/dialog_window.h"
// (dialog_window.h includes the system's headers first.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ui/application.h"
#include "frontend/ui/beep.h"
#include "frontend/ui/help_window.h"
#include "frontend/ui/pictures.h"
#include "frontend/ui/strings.h"
#include "frontend/ui/win32/help_text.h"
#include "frontend/ui/window_placement.h"
#include "resources/resource_ids.h"

namespace dravlin::frontend::ui {
namespace {

using resources::ControlKind;

// The dialogs of these tests share one Application, created before the first test of the suite
// runs.
class Win32Backend : public ::testing::Test {
protected:
    // Everything here is static so that argc and argv stay valid for as long as the Application,
    // which lives until the process ends. A second call would not construct it again.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "wdravlin";
        static char* argv[] = {name, nullptr};
        static Application application(argc, argv, "wdravlin", "APPLI_ICON");
    }
};

// A dialog of the main dialog's template whose handlers count what reaches them.
class Probe : public Dialog {
public:
    // The table is bound in the constructor, so a message sent right after construction already
    // finds its handler.
    Probe() : Dialog("DLG_MAIN", nullptr) { BindMessages(Messages()); }
    int runs = 0, cancels = 0, selections = 0, doubleClicks = 0, focused = 0;
    // These keep the values in the order of arrival, so that a test can check which character or
    // control was reported and not just how often.
    std::vector<int> typed, hovered;

private:
    // The table is a function-local static because the returned span merely points at it; an
    // ordinary local array would be gone after the return. The sources list has three rows, one
    // for each kind of notification, while the mouse row names no control and passes the id to its
    // handler.
    static std::span<const Message<Probe>> Messages() {
        static const Message<Probe> table[] = {
            OnClicked(kIdRun, &Probe::Run),
            OnClicked(kIdCancel, &Probe::Cancel),
            OnSelectionChanged(kIdSources, &Probe::Selected),
            OnDoubleClicked(kIdSources, &Probe::DoubleClicked),
            OnKeyTyped(kIdSources, &Probe::Typed),
            OnFocus(kIdDestination, &Probe::Focused),
            OnMouseOver(&Probe::Hovered),
        };
        return table;
    }
    void Run() { ++runs; }
    void Cancel() { ++cancels; }
    void Selected() { ++selections; }
    void DoubleClicked() { ++doubleClicks; }
    void Typed(int character) { typed.push_back(character); }
    void Focused() { ++focused; }
    void Hovered(int id) { hovered.push_back(id); }
};

// The about box, whose closing may be refused.
class Closable : public Dialog {
public:
    Closable() : Dialog("DLG_ABOUT", nullptr) { BindMessages(Messages()); }
    // The two answers refuse a close differently: a false acceptsClose makes Close do nothing,
    // silently, while a false canClose makes it beep. Both must be true for the dialog to end.
    bool acceptsClose = true, canClose = true;
    // Counts the Cancel button's handler, to show that closing the window does not go through it.
    int cancels = 0;

protected:
    bool AcceptsClose() const override { return acceptsClose; }
    bool CanClose() override { return canClose; }

private:
    static std::span<const Message<Closable>> Messages() {
        static const Message<Closable> table[] = {OnClicked(kIdCancel, &Closable::Cancel)};
        return table;
    }
    void Cancel() { ++cancels; }
};

// Lets posted messages arrive before a test looks at their effect, or at the lack of one.
void Pump() {
    DispatchWaitingMessages();
}

TEST_F(Win32Backend, EveryDialogHasEveryControlOfItsTemplateById) {
    for (const resources::DialogTemplate& dialogTemplate : resources::AllDialogTemplates()) {
        SCOPED_TRACE(dialogTemplate.name);
        Dialog dialog(dialogTemplate.name, nullptr);
        ASSERT_NE(WindowOf(dialog), nullptr);
        for (const resources::ControlTemplate& control : dialogTemplate.controls) {
            // Controls without an id of their own cannot be looked up, so there is nothing to
            // compare.
            if (control.id == resources::kNoId) continue;
            EXPECT_NE(ControlOf(dialog, control.id), nullptr) << control.id;
            // Lists are the controls with an object behind Control(id); for the other kinds it
            // gives null, and they are reached through the dialog's calls by id.
            const bool list = control.kind == ControlKind::ListBox || control.kind == ControlKind::DropDownList;
            EXPECT_EQ(dialog.Control(control.id) != nullptr, list) << control.id;
            if (control.kind == ControlKind::ListBox) {
                // Asking for a type that the control does not have gives null, so a list box
                // without the owner-drawn style must fail this request.
                EXPECT_EQ(dialog.Control<OwnerDrawnList>(control.id) != nullptr,
                          bool(control.style & resources::kOwnerDrawn));
            }
        }
        // Without a parent, a window of its own; its style follows the template's.
        HWND window = WindowOf(dialog);
        EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
        // The template's flags are its own constants, so both sides are reduced to bool before
        // they are compared.
        EXPECT_EQ(bool(style & WS_SYSMENU), bool(dialogTemplate.style & resources::kSystemMenu));
        EXPECT_EQ(bool(style & WS_THICKFRAME), bool(dialogTemplate.style & resources::kSizingFrame));
        EXPECT_EQ(bool(style & WS_MAXIMIZEBOX), bool(dialogTemplate.style & resources::kMaximizeBox));
        // A new dialog stays hidden until it is shown or executed.
        EXPECT_FALSE(dialog.IsVisible());
    }
}

TEST_F(Win32Backend, TextsRoundTripInUtf8) {
    Dialog main("DLG_MAIN", nullptr);
    Dialog viewer("DLG_VIEWER", nullptr);
    const std::string texts[] = {"",          "plain",        "caf\u00e9",           "Stra\u00dfe",
                                 "10 \u20ac", "\u6587\u5b57", "a\u00e9\u20ac\u6587z"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        main.SetText(kIdDestination, text);  // an edit whose typed letters become lower case
        EXPECT_EQ(main.Text(kIdDestination), text);
        main.SetText(kIdHintLine, text);  // a label
        EXPECT_EQ(main.Text(kIdHintLine), text);
    }
    // The system's calls see UTF-16.
    main.SetText(kIdDestination, "\u20ac");
    // Sixteen units are enough for the longest text read here, eight characters with its two CR LF
    // pairs, and the terminator; GetWindowTextW would cut a longer one.
    wchar_t wide[16] = {};
    GetWindowTextW(ControlOf(main, kIdDestination), wide, 16);
    EXPECT_EQ(std::wstring(wide), L"\u20ac");
    // A multi-line field holds CR LF lines; the dialog's text keeps '\n'.
    viewer.SetText(kViewerText, "one\n\u00e9\n");
    EXPECT_EQ(viewer.Text(kViewerText), "one\n\u00e9\n");
    GetWindowTextW(ControlOf(viewer, kViewerText), wide, 16);
    EXPECT_EQ(std::wstring(wide), L"one\r\n\u00e9\r\n");
    // A control that the dialog lacks does nothing and reads as empty.
    main.SetText(4242, "x");
    EXPECT_EQ(main.Text(4242), "");
    EXPECT_FALSE(main.IsChecked(4242));
}

// The group is worked out from the control that is set: the second button into the group clears
// the first, but leaves the button of the other group alone.
TEST_F(Win32Backend, SetCheckedTurnsTheRestOfTheRadioGroupOff) {
    Dialog main("DLG_MAIN", nullptr);
    main.SetChecked(kIdIntoSingleFile, true);
    main.SetChecked(kIdSameNames, true);
    main.SetChecked(kIdIntoMultipleFiles, true);
    EXPECT_TRUE(main.IsChecked(kIdIntoMultipleFiles));
    EXPECT_FALSE(main.IsChecked(kIdIntoSingleFile));
    EXPECT_TRUE(main.IsChecked(kIdSameNames));  // another group
    // A radio button can also be turned off directly, without another of its group being turned on
    // by the call.
    main.SetChecked(kIdIntoMultipleFiles, false);
    EXPECT_FALSE(main.IsChecked(kIdIntoMultipleFiles));
    main.SetChecked(kIdAppend, true);  // a check box
    EXPECT_TRUE(main.IsChecked(kIdAppend));
}

TEST_F(Win32Backend, ListsKeepItemsDataAndSelectionWithoutNotifying) {
    Probe probe;
    auto* list = probe.Control<ListBox>(kIdSources);
    ASSERT_NE(list, nullptr);
    // The addresses of these variables serve as item data, so a test can tell which item is which
    // after others were inserted or deleted.
    int a = 1, b = 2, c = 3;
    EXPECT_EQ(list->AddItem("b\u00e9", &b), 0);
    EXPECT_EQ(list->AddItem("c", &c), 1);
    // Inserting at 0 moves the two earlier items to 1 and 2, and their data must move with them:
    // &c is then found at 2.
    list->InsertItem(0, "a", &a);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->ItemText(0), "a");
    EXPECT_EQ(list->ItemText(1), "b\u00e9");
    EXPECT_EQ(list->Data<int>(2), &c);
    list->SetSelected(0, true);
    list->SetSelected(2, true);
    EXPECT_EQ(list->SelectedIndices(), (std::vector<int>{0, 2}));
    EXPECT_EQ(list->SelectionCount(), 2);
    list->SetCurrentIndex(1);  // an extended list: the current item alone selected
    EXPECT_EQ(list->SelectedIndices(), (std::vector<int>{1}));
    EXPECT_EQ(list->CurrentIndex(), 1);
    // Deleting the first item moves the second, with its data, from 1 to 0.
    list->DeleteItem(0);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Data<int>(0), &b);
    list->SetHorizontalExtent(1000);
    EXPECT_EQ(list->HorizontalExtent(), 1000);
    list->ResetContent();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->CurrentIndex(), -1);
    // A notification might have been posted rather than sent, so the queue is emptied before the
    // count is trusted to be 0.
    Pump();
    EXPECT_EQ(probe.selections, 0);

    // The user's own changes notify: the list's notifications as the list sends them.
    HWND control = ControlOf(probe, kIdSources);
    list->AddItem("x");
    // WM_COMMAND carries the id in the low word, the notification code in the high word and the
    // control's handle in lParam. SendMessageW returns after the handler has run, so the counts
    // can be checked at once.
    SendMessageW(WindowOf(probe), WM_COMMAND, MAKEWPARAM(kIdSources, LBN_SELCHANGE), LPARAM(control));
    SendMessageW(WindowOf(probe), WM_COMMAND, MAKEWPARAM(kIdSources, LBN_DBLCLK), LPARAM(control));
    EXPECT_EQ(probe.selections, 1);
    EXPECT_EQ(probe.doubleClicks, 1);
    // A character typed into the list reaches the dialog first.
    SendMessageW(control, WM_CHAR, 'k', 0);
    EXPECT_EQ(probe.typed, (std::vector<int>{'k'}));
}

// The file selector's template, whose type list reports its user's choices.
class BrowserProbe : public Dialog {
public:
    BrowserProbe() : Dialog("DLG_BROWSER", nullptr) { BindMessages(Messages()); }
    int typeChoices = 0;

private:
    static std::span<const Message<BrowserProbe>> Messages() {
        static const Message<BrowserProbe> table[] = {
            OnSelectionChanged(kBrowserFileType, &BrowserProbe::TypeChosen),
        };
        return table;
    }
    void TypeChosen() { ++typeChoices; }
};

TEST_F(Win32Backend, SingleSelectionListsAndDropDownLists) {
    BrowserProbe browser;
    auto* directories = browser.Control<OwnerDrawnList>(kBrowserDirectories);
    ASSERT_NE(directories, nullptr);
    directories->AddItem("one");
    directories->AddItem("two");
    // LB_SETSEL works on multiple-selection lists alone, so SetSelected needs another way here.
    // With a single selection, choosing item 1 also makes it the current one, and clearing it
    // leaves nothing selected.
    directories->SetSelected(1, true);
    EXPECT_EQ(directories->SelectedIndices(), (std::vector<int>{1}));
    EXPECT_EQ(directories->CurrentIndex(), 1);
    directories->SetSelected(1, false);
    EXPECT_EQ(directories->SelectionCount(), 0);

    auto* types = browser.Control<DropDownList>(kBrowserFileType);
    ASSERT_NE(types, nullptr);
    int data = 7;
    EXPECT_EQ(types->AddItem("*.*"), 0);
    EXPECT_EQ(types->AddItem("*.msg", &data), 1);
    // The program's own choice must not reach TypeChosen; the count stays 0 until the
    // CBN_SELCHANGE below, which stands for the user's choice.
    types->SetCurrentIndex(1);
    EXPECT_EQ(types->CurrentIndex(), 1);
    EXPECT_EQ(types->Data<int>(1), &data);
    EXPECT_EQ(browser.typeChoices, 0);
    SendMessageW(WindowOf(browser), WM_COMMAND, MAKEWPARAM(kBrowserFileType, CBN_SELCHANGE),
                 LPARAM(ControlOf(browser, kBrowserFileType)));
    EXPECT_EQ(browser.typeChoices, 1);
    types->ResetContent();
    EXPECT_EQ(types->CurrentIndex(), -1);
}

TEST_F(Win32Backend, TheFocusReportsAndMovesTheDefaultButton) {
    Probe probe;
    probe.Show();
    HWND window = WindowOf(probe);
    // DM_GETDEFID returns the id in the low word and a flag in the high word, hence LOWORD.
    EXPECT_EQ(LOWORD(SendMessageW(window, DM_GETDEFID, 0, 0)), kIdRun);  // the template's default
    probe.FocusControl(kIdDestination);
    EXPECT_EQ(GetFocus(), ControlOf(probe, kIdDestination));
    EXPECT_EQ(probe.focused, 1);
    // A picture button with the focus is the one that Enter presses; then the template's again.
    probe.FocusControl(kIdHelp);
    EXPECT_EQ(LOWORD(SendMessageW(window, DM_GETDEFID, 0, 0)), kIdHelp);
    // The margin field is no button, so the default goes back to the one that the template names
    // instead of staying with Help.
    probe.FocusControl(kIdLeftMargin);
    EXPECT_EQ(LOWORD(SendMessageW(window, DM_GETDEFID, 0, 0)), kIdRun);
    // Still 1: focus on the other controls does not reach the handler bound to the destination
    // field.
    EXPECT_EQ(probe.focused, 1);
}

TEST_F(Win32Backend, AnItemsTipFollowsTheMouse) {
    Dialog browser("DLG_BROWSER", nullptr);
    browser.Show();
    auto* directories = browser.Control<OwnerDrawnList>(kBrowserDirectories);
    directories->AddItem("short");
    directories->AddItem("long");
    directories->SetItemTip(1, "z:\\a very long path \u00e9");
    HWND list = ControlOf(browser, kBrowserDirectories);
    HWND tooltip = nullptr;
    // The dialog does not hand out its tooltip, but it is a top-level window of this thread and
    // can be found by its class. The callback has no captures, as a plain function pointer is
    // needed, so the result travels through the LPARAM.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::wstring(name) != TOOLTIPS_CLASSW) return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            // FALSE ends the enumeration at the first tooltip found.
            return FALSE;
        },
        LPARAM(&tooltip));
    ASSERT_NE(tooltip, nullptr);
    // Reads the text of the tool registered for the list: the dialog's handle and the list's
    // handle as uId together name it. The buffer starts zeroed, so a tool without text reads as
    // empty.
    auto tip = [&] {
        wchar_t text[80] = {};
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = WindowOf(browser);
        tool.uId = UINT_PTR(list);
        tool.lpszText = text;
        SendMessageW(tooltip, TTM_GETTEXTW, 80, LPARAM(&tool));
        return std::wstring(text);
    };
    RECT item;
    SendMessageW(list, LB_GETITEMRECT, 1, LPARAM(&item));
    // Two pixels inside the item's rectangle, in the list's client coordinates, which is what
    // WM_MOUSEMOVE carries.
    SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(item.left + 2, item.top + 2));
    EXPECT_EQ(tip(), L"z:\\a very long path \u00e9");
    SendMessageW(list, LB_GETITEMRECT, 0, LPARAM(&item));
    SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(item.left + 2, item.top + 2));
    // The first item has no tip, so the text of the second must be taken away and not stay behind.
    EXPECT_EQ(tip(), L"");
}

TEST_F(Win32Backend, MessagesReachTheMessageTable) {
    Probe probe;
    // A click on the picture button, as the button sends it.
    SendMessageW(ControlOf(probe, kIdRun), BM_CLICK, 0, 0);
    EXPECT_EQ(probe.runs, 1);
    // Escape's IDCANCEL reaches Cancel's handler.
    SendMessageW(WindowOf(probe), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(probe.cancels, 1);
    // The bound handler just counts, and IDCANCEL does not end the dialog by itself.
    EXPECT_FALSE(probe.HasEnded());
    // The mouse over a control: the system asks the dialog for the cursor with the control.
    SendMessageW(WindowOf(probe), WM_SETCURSOR, WPARAM(ControlOf(probe, kIdRun)), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    SendMessageW(WindowOf(probe), WM_SETCURSOR, WPARAM(ControlOf(probe, kIdSources)),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(probe.hovered, (std::vector<int>{kIdRun, kIdSources}));
    // The picture button's mnemonic presses it: Alt+R as the dialog manager reads it.
    MSG alt{ControlOf(probe, kIdSources), WM_SYSCHAR, 'r', LPARAM(1) << 29, 0, {}};
    // Bit 29 of lParam says that Alt is held down. The message is addressed to the sources list,
    // yet the mnemonic must find the Run button; true means that the message was consumed.
    EXPECT_TRUE(DialogWindow::TakeDialogMessage(alt));
    EXPECT_EQ(probe.runs, 2);
}

TEST_F(Win32Backend, OwnerDrawnItemsDrawTheBackgroundTheTextAndTheLines) {
    Dialog status("DLG_STATUS", nullptr);
    auto* list = status.Control<OwnerDrawnList>(kStatusList);
    ASSERT_NE(list, nullptr);
    // A highlight colour unlike black and white lets the pixel checks tell the background from the
    // lines and the text.
    const ListBrushes brushes{{10, 20, 200}, {255, 255, 255}};
    list->SetBrushes(&brushes);
    OwnerDrawnItem seen;
    // The item is copied out so that it can be checked after the drawing. ClipTo comes after the
    // first line and the text, so it cuts just the line drawn last.
    list->SetItemPainter([&](Painter& painter, const OwnerDrawnItem& item) {
        seen = item;
        painter.DrawLine(2, 2, 2, 15);
        painter.DrawText(20, item.textBaseline, "\u2588\u2588\u2588");
        painter.ClipTo({0, 0, 60, 20});
        painter.DrawLine(40, 18, 90, 18);  // cut at x = 60
    });
    int data = 5;
    list->AddItem("line|ok", &data);

    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, with row 0 in front. At 32 bits a pixel, a
    // row is 100 * 4 = 400 bytes without padding.
    info.bmiHeader = {sizeof info.bmiHeader, 100, -20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, bitmap);
    // A memory DC starts with the system's font; the dialog's is selected so that text is drawn in
    // the font the list uses.
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(WindowOf(status), WM_GETFONT, 0, 0)));
    DRAWITEMSTRUCT draw{
        ODT_LISTBOX,     UINT(kStatusList), 0, ODA_DRAWENTIRE, ODS_SELECTED, ControlOf(status, kStatusList), dc,
        {0, 0, 100, 20}, ULONG_PTR(&data)};
    // The message goes to the dialog, the list's parent, as the system sends it for an owner-drawn
    // control.
    SendMessageW(WindowOf(status), WM_DRAWITEM, kStatusList, LPARAM(&draw));
    // GDI may hold drawing calls back in a batch, so it is flushed before the bits are read
    // directly.
    GdiFlush();
    // The bytes of a pixel lie in the order blue, green, red. Pixel (2, 15) starts at 15 * 400 + 2
    // * 4 = 6008.
    auto pixel = [&](int x, int y) {
        const auto* row = static_cast<const unsigned char*>(bits) + size_t(y) * 100 * 4;
        return RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
    };
    EXPECT_EQ(seen.index, 0);
    EXPECT_EQ(seen.text, "line|ok");
    EXPECT_EQ(seen.Data<int>(), &data);
    EXPECT_TRUE(seen.selected);
    EXPECT_EQ(seen.textTop, 2);
    EXPECT_EQ(pixel(95, 10), RGB(10, 20, 200));  // the highlight brush
    // GDI's LineTo leaves out the end point, so the painter has to add it.
    EXPECT_EQ(pixel(2, 15), RGB(0, 0, 0));       // the line's last point included
    // The clip rectangle's right edge is exclusive: 59 is the last column drawn and 60 the first
    // one cut.
    EXPECT_EQ(pixel(59, 18), RGB(0, 0, 0));
    EXPECT_EQ(pixel(60, 18), RGB(10, 20, 200));  // clipped
    // The text in the highlighted text's colour.
    bool textColour = false;
    // The full-block characters fill their cells, so some pixels have the exact text colour even
    // when the edges are smoothed. One such pixel is enough.
    for (int x = 20; x < 60 && !textColour; ++x) {
        for (int y = 2; y < 18 && !textColour; ++y) textColour = pixel(x, y) == GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    EXPECT_TRUE(textColour);
    // The DC goes first, because a bitmap cannot be deleted while it is selected into one. The
    // font belongs to the dialog and is left alone.
    DeleteDC(dc);
    DeleteObject(bitmap);
}

// A 32-bit DIB section of `width` x `height` white pixels, selected into a memory DC.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), dc_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        // A negative height puts the top row first, which Pixel relies on.
        info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        SelectObject(dc_, bitmap_);
        const RECT all{0, 0, width, height};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // The DC must be gone before the bitmap that is selected into it can be deleted.
    ~Canvas() {
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC Dc() const { return dc_; }
    // Flushes first, as pending drawing would not be in the bits yet. The coordinates must lie
    // inside the canvas. With a width of 200, pixel (2, 10) starts at (10 * 200 + 2) * 4 = 8008.
    COLORREF Pixel(int x, int y) const {
        GdiFlush();
        const auto* at = static_cast<const unsigned char*>(bits_) + (size_t(y) * width_ + x) * 4;
        return RGB(at[2], at[1], at[0]);
    }

private:
    int width_;
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    void* bits_ = nullptr;
};

TEST_F(Win32Backend, PicturesHaveTheirOwnSizeAndThePainterScalesPlacesToTheDpi) {
    EXPECT_TRUE(HasPicture(1001));
    EXPECT_FALSE(HasPicture(4242));
    EXPECT_TRUE(PictureSize(4242).IsEmpty());
    const Size folder = PictureSize(40);
    // An empty size would leave the loops below with nothing to look at.
    ASSERT_FALSE(folder.IsEmpty());
    // At 200 %: every place and the picture twice as far and as large, lines one pixel wide.
    Canvas canvas(200, 100);
    // 192 DPI is twice the usual 96, so a place is doubled: the line from (1, 1) to (1, 5) covers
    // x 2 and y 2 to 10.
    GdiPainter painter(canvas.Dc(), 192);
    painter.DrawLine(1, 1, 1, 5);
    EXPECT_EQ(canvas.Pixel(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(2, 10), RGB(0, 0, 0));  // the last point included
    // Column 3 stays white because the line's width is not scaled with its place.
    EXPECT_EQ(canvas.Pixel(3, 6), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(2, 11), RGB(255, 255, 255));
    // The corner (10, 10) lands on (20, 20). The loop looks at the columns just outside the
    // doubled picture, 19 and 20 + 2 * width, which must stay white.
    painter.DrawPicture(40, {10, 10});
    bool left = false, right = false;
    for (int y = 20; y < 20 + 2 * folder.height; ++y) {
        left = left || canvas.Pixel(19, y) != RGB(255, 255, 255);
        right = right || canvas.Pixel(20 + 2 * folder.width, y) != RGB(255, 255, 255);
    }
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
    bool drawn = false;
    // Row 20 + height is the middle of the doubled picture; one coloured pixel there shows that it
    // was drawn.
    for (int x = 20; x < 20 + 2 * folder.width; ++x)
        drawn = drawn || canvas.Pixel(x, 20 + folder.height) != RGB(255, 255, 255);
    EXPECT_TRUE(drawn);
}

// Presses `button` of the first message box of this thread that shows up.
void AnswerMessageBox(int button) {
    // The timer's callback is a plain function without user data and runs after this function has
    // returned, so the button is kept in a static.
    static int answer;
    answer = button;
    // Has to be called before the message box opens, since ShowMessage blocks; the box's own
    // message loop then delivers the timer. A timer without a window gets a new id from the
    // system, which the callback receives and uses to stop it after one run.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM id) -> BOOL {
                wchar_t name[16] = {};
                GetClassNameW(window, name, 16);
                // #32770 is the class of the system's dialogs in general, so the window must also
                // hold a button with the wanted id.
                if (std::wstring(name) != L"#32770" || !GetDlgItem(window, int(id))) return TRUE;
                // Posted rather than sent, so that the box handles the press in its own loop after
                // the enumeration is over.
                PostMessageW(window, WM_COMMAND, MAKEWPARAM(int(id), BN_CLICKED), LPARAM(GetDlgItem(window, int(id))));
                return FALSE;
            },
            answer);
        KillTimer(nullptr, timer);
    });
}

TEST_F(Win32Backend, MessageBoxesAnswerTheButtonPressed) {
    Dialog main("DLG_MAIN", nullptr);
    const int beeps = BeepsSounded();
    AnswerMessageBox(IDNO);
    EXPECT_EQ(ShowMessage(&main, kMsgExtensionMissing, MessageIcon::Question, MessageButtons::YesNo), kIdNo);
    AnswerMessageBox(IDYES);
    EXPECT_EQ(ShowMessage(nullptr, "\u00e9t\u00e9", MessageIcon::None, MessageButtons::YesNoCancel), kIdYes);
    AnswerMessageBox(IDOK);
    EXPECT_EQ(ShowMessage(&main, "ok"), kIdOk);
    // One beep for each of the three boxes, including the one without an icon.
    EXPECT_EQ(BeepsSounded(), beeps + 3);
}

TEST_F(Win32Backend, ExecuteRunsModallyAboveTheParentUntilEndDialog) {
    Dialog main("DLG_MAIN", nullptr);
    main.Show();
    Dialog about("DLG_ABOUT", &main);
    EXPECT_EQ(GetWindow(WindowOf(about), GW_OWNER), WindowOf(main));
    bool parentDisabled = false;
    // Queued before Execute, which does not return until the dialog ends. The function therefore
    // runs inside the modal loop, the one moment at which the parent can be seen disabled.
    about.RunSoon([&] {
        parentDisabled = !IsWindowEnabled(WindowOf(main));
        about.EndDialog(42);
    });
    EXPECT_EQ(about.Execute(), 42);
    EXPECT_TRUE(parentDisabled);
    EXPECT_TRUE(IsWindowEnabled(WindowOf(main)));
    EXPECT_FALSE(about.IsVisible());
    // At the template's place in the parent's inner area.
    RECT place{resources::FindDialogTemplate("DLG_ABOUT")->rect.x, resources::FindDialogTemplate("DLG_ABOUT")->rect.y,
               0, 0};
    // The template gives its place in dialog units, whose size in pixels depends on the dialog's
    // font. The width and height stay 0, as the corner alone is compared.
    MapDialogRect(WindowOf(about), &place);
    POINT corner{0, 0};
    // The template's place counts from the parent's client area, so that area's corner on the
    // screen is added before the comparison with the frame position.
    ClientToScreen(WindowOf(main), &corner);
    EXPECT_EQ(about.FramePosition(), (Point{corner.x + place.left, corner.y + place.top}));
}

TEST_F(Win32Backend, CloseAsksTheDialogAndBeepsWhenItRefuses) {
    Closable probe;
    probe.Show();
    probe.acceptsClose = false;
    const int beeps = BeepsSounded();
    probe.Close();
    EXPECT_FALSE(probe.HasEnded());
    EXPECT_EQ(BeepsSounded(), beeps);
    probe.acceptsClose = true;
    probe.canClose = false;
    probe.Close();
    EXPECT_FALSE(probe.HasEnded());
    EXPECT_EQ(BeepsSounded(), beeps + 1);
    probe.canClose = true;
    probe.Close();
    EXPECT_TRUE(probe.HasEnded());
    // The dialog ends with Cancel's id as its result although Cancel's handler did not run.
    EXPECT_EQ(probe.Result(), kIdCancel);
    EXPECT_EQ(probe.cancels, 0);  // the close is no Cancel button
    EXPECT_FALSE(probe.IsVisible());
}

TEST_F(Win32Backend, AModelessDialogDeletedWhenClosed) {
    // On the heap, because DeleteWhenClosed makes the dialog delete itself.
    auto* about = new Dialog("DLG_ABOUT", nullptr);
    // The watch turns false once the dialog is gone, so the test need not touch the old pointer.
    Dialog::Watch<Dialog> watch(about);
    about->DeleteWhenClosed();
    about->Show();
    about->Close();
    // Gives a deletion that waits for the message loop its chance to happen.
    Pump();
    EXPECT_FALSE(watch);
}

TEST_F(Win32Backend, TheFrameHoldsTheMainDialogAndClosesWithIt) {
    // Declared outside the block so that it outlives the frame, and the last checks can call a
    // dialog whose window is destroyed.
    Probe main;
    int closings = 0;
    {
        FrameWindow frame(main, "Dravlin \u00e9", "APPLI_ICON", [&] { ++closings; });
        HWND window = WindowOf(frame);
        EXPECT_EQ(GetParent(WindowOf(main)), window);
        EXPECT_TRUE(GetWindowLongPtrW(WindowOf(main), GWL_STYLE) & WS_CHILD);
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
        EXPECT_TRUE(style & WS_MINIMIZEBOX);
        // The frame is neither resizable nor maximisable; its inner area must stay exactly as
        // large as the dialog, which the sizes below confirm.
        EXPECT_FALSE(style & (WS_THICKFRAME | WS_MAXIMIZEBOX));
        RECT inner, client;
        GetClientRect(window, &inner);
        GetClientRect(WindowOf(main), &client);
        EXPECT_EQ(inner.right, client.right);
        EXPECT_EQ(inner.bottom, client.bottom);
        EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
        main.Show();
        frame.Show();
        // The frame's position is the main dialog's.
        RECT outer;
        GetWindowRect(window, &outer);
        // The main dialog is a child here, so its frame position is that of the window around it;
        // restoring a position through the dialog likewise moves the frame.
        EXPECT_EQ(main.FramePosition(), (Point{outer.left, outer.top}));
        RestoreWindowPosition(main, {30, 40});
        EXPECT_EQ(main.FramePosition(), (Point{30, 40}));
        // The client's end closes the frame: `closing` runs, the loop is told to end.
        main.EndDialog(kIdCancel);
        MSG message;
        bool quit = false;
        // A loop of its own instead of Pump, so that WM_QUIT can be seen. Removing it from the
        // queue also keeps it from ending the message loop of a later test.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                break;
            }
            DispatchMessageW(&message);
        }
        EXPECT_TRUE(quit);
        EXPECT_EQ(closings, 1);
        EXPECT_FALSE(IsWindow(window));
        // The frame took the child window down with it, and the dialog object must have noticed
        // instead of keeping a dead handle.
        EXPECT_EQ(WindowOf(main), nullptr);
    }
    // The dialog outlives its window: its calls do nothing.
    main.SetText(kIdDestination, "x");
    EXPECT_EQ(main.Text(kIdDestination), "");
}

TEST_F(Win32Backend, HelpOpensAtItsContextsAndQuits) {
    Dialog main("DLG_MAIN", nullptr);
    EXPECT_TRUE(HelpWindow::Open(&main, kHelpFileSelector));
    ASSERT_NE(HelpWindowHandle(), nullptr);
    wchar_t title[200] = {};
    GetWindowTextW(HelpWindowHandle(), title, 200);
    // The title names the open topic, which shows that the context led to its page. Upon failure
    // the length is printed, since a wide string does not go into the narrow output.
    EXPECT_NE(std::wstring(title).find(L"file selector"), std::wstring::npos) << std::wstring(title).size();
    EXPECT_NE(std::wstring(title).find(L" - Help"), std::wstring::npos);
    EXPECT_TRUE(HelpWindow::Open(&main));  // the same window, at the contents
    // Reads the title again into the same buffer, so the next check sees the contents page and not
    // the earlier topic.
    EXPECT_NE(GetWindowTextW(HelpWindowHandle(), title, 200), 0);
    EXPECT_NE(std::wstring(title).find(L"Contents"), std::wstring::npos);
    HelpWindow::Quit();
    EXPECT_FALSE(HelpWindow::IsOpen());
    EXPECT_EQ(HelpWindowHandle(), nullptr);
}

TEST(HelpText, PagesBecomeReadableText) {
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"<html><head><title>T &amp; U</title></head><body><h2>Head</h2><p>One\n  two</p></body></html>",
         "Head\n====\n\nOne two\n"},
        {"<h3>Caf&eacute;</h3><ul><li>a</li><li><b>b</b> c</li></ul><p>x<br>y</p>",
         "Caf\u00e9\n----\n\n  \u2022 a\n  \u2022 b c\n\nx\ny\n"},
        {"<p>&mdash; &#8364; &#x6587; &unknown; 1 &lt; 2</p>", "\u2014 \u20ac \u6587 &unknown; 1 < 2\n"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.html);
        EXPECT_EQ(win32::ReadHelpPage(each.html).text, each.text);
    }
    // The title is kept apart from the text, with its entities decoded as well.
    EXPECT_EQ(win32::ReadHelpPage(cases[0].html).title, "T & U");
}

// The part from '#' on is dropped before links are compared: "b.html#y" repeats "b.html" and is
// left out, with the first link's words kept, and "#here" leads to no other page. Tags inside a
// link vanish from its words, and either kind of quote may enclose the address.
TEST(HelpText, LinksToOtherPagesOnceEach) {
    const win32::HelpPage page = win32::ReadHelpPage(
        "<a href=\"#here\">here</a> <a href=\"b.html\">The <b>B</b> page</a> <a href='c.html#x'>C</a>"
        " <a href=\"b.html#y\">again</a>");
    EXPECT_EQ(page.links, (std::vector<win32::HelpLink>{{"b.html", "The B page"}, {"c.html", "C"}}));
}

}  // namespace
}  // namespace dravlin::frontend::ui
