#include "frontend/ui/win32/list_controls.h"

#include <algorithm>

#include "frontend/ui/win32/dialog_template_memory.h"
#include "frontend/ui/win32/screen_pictures.h"
#include "frontend/ui/win32/wide_text.h"

namespace dravlin::frontend::ui {
namespace {

using win32::Utf16;
using win32::Utf8;

COLORREF ToColorRef(Color color) {
    return RGB(color.red, color.green, color.blue);
}

Color FromColorRef(COLORREF color) {
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

void Fill(HDC dc, const RECT& rect, COLORREF color) {
    SetDCBrushColor(dc, color);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// The list's keys and mouse moves, before its own handling: what the user types is reported to
// the dialog first, and the item tip follows the mouse.
LRESULT CALLBACK ListSubclass(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* widget = reinterpret_cast<ListWidget*>(data);
    if (message == WM_CHAR && widget->keyTyped) {
        // One character as it was typed (Latin-1); others report 0.
        widget->keyTyped(wParam <= 0xFF ? int(wParam) : 0);
    } else if (message == WM_MOUSEMOVE) {
        widget->MouseMoved({short(LOWORD(lParam)), short(HIWORD(lParam))});
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace

std::string ListItemText(HWND control, int index, bool comboBox) {
    const LRESULT length = SendMessageW(control, comboBox ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(index), 0);
    if (length <= 0) return {};
    std::wstring text(size_t(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(control, comboBox ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(index),
                                        reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied > 0 ? size_t(copied) : 0);
    return Utf8(text);
}

ListBrushes SystemListBrushes() {
    return {FromColorRef(GetSysColor(COLOR_HIGHLIGHT)), FromColorRef(GetSysColor(COLOR_WINDOW))};
}

int SystemLineHeight() {
    // The height of a line of the dialogs' font (MS Shell Dlg 8) on the system's screens, in the
    // pixels of a screen at 100 %, as the lists' item heights are given.
    static const int height = [] {
        LOGFONTW face{};
        face.lfHeight = -MulDiv(8, int(SystemDpi()), 72);
        face.lfWeight = FW_NORMAL;
        face.lfCharSet = DEFAULT_CHARSET;
        wcscpy_s(face.lfFaceName, win32::kShellFontFace);
        HFONT font = CreateFontIndirectW(&face);
        HDC dc = GetDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(nullptr, dc);
        DeleteObject(font);
        return MulDiv(int(metrics.tmHeight), USER_DEFAULT_SCREEN_DPI, int(SystemDpi()));
    }();
    return height;
}

int GdiPainter::Scaled(int pixels) const {
    return MulDiv(pixels, int(dpi_), USER_DEFAULT_SCREEN_DPI);
}

void GdiPainter::DrawText(int x, int baseline, std::string_view text) {
    const std::wstring wide = Utf16(text);
    const UINT align = SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    TextOutW(dc_, Scaled(x), Scaled(baseline), wide.c_str(), int(wide.size()));
    SetTextAlign(dc_, align);
}

void GdiPainter::DrawLine(int x1, int y1, int x2, int y2) {
    HGDIOBJ previous = SelectObject(dc_, GetStockObject(DC_PEN));
    const COLORREF colour = SetDCPenColor(dc_, RGB(0, 0, 0));
    // One device pixel wide at every scale, as a cosmetic pen is.
    MoveToEx(dc_, Scaled(x1), Scaled(y1), nullptr);
    LineTo(dc_, Scaled(x2), Scaled(y2));
    // A GDI line leaves its last point out.
    SetPixel(dc_, Scaled(x2), Scaled(y2), RGB(0, 0, 0));
    SetDCPenColor(dc_, colour);
    SelectObject(dc_, previous);
}

void GdiPainter::DrawPicture(int pictureId, Point topLeft) {
    BlendPicture(dc_, pictureId, {Scaled(topLeft.x), Scaled(topLeft.y)}, dpi_);
}

void GdiPainter::ClipTo(const Rect& rect) {
    IntersectClipRect(dc_, Scaled(rect.x), Scaled(rect.y), Scaled(rect.Right()), Scaled(rect.Bottom()));
}

void OwnerDrawing::Draw(const DRAWITEMSTRUCT& draw, OwnerDrawnItem item, UINT dpi) const {
    HDC dc = draw.hDC;
    const bool real = item.index >= 0;
    const COLORREF highlight = brushes_ ? ToColorRef(brushes_->highlight) : GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF window = brushes_ ? ToColorRef(brushes_->window) : GetSysColor(COLOR_WINDOW);
    Fill(dc, draw.rcItem, item.selected && real ? highlight : window);
    if (item.focused) DrawFocusRect(dc, &draw.rcItem);
    if (!real || !painter_) return;
    // The item's clip and colours go with the DC's saved state, so the next item starts afresh.
    const int saved = SaveDC(dc);
    SetTextColor(dc, GetSysColor(item.selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    // The painter's item in the pixels of a screen at 100 %, as the painter takes them.
    auto unscaled = [dpi](int pixels) { return MulDiv(pixels, USER_DEFAULT_SCREEN_DPI, int(dpi)); };
    const Rect physical = item.rect;
    item.rect.x = unscaled(physical.x);
    item.rect.y = unscaled(physical.y);
    item.rect.width = unscaled(physical.Right()) - item.rect.x;
    item.rect.height = unscaled(physical.Bottom()) - item.rect.y;
    item.textTop = unscaled(item.textTop);
    item.textBaseline = unscaled(item.textBaseline);
    GdiPainter painter(dc, dpi);
    painter_(painter, item);
    RestoreDC(dc, saved);
}

ListWidget::ListWidget(HWND list, bool ownerDrawn) : list_(list), ownerDrawn_(ownerDrawn) {
    SetWindowSubclass(list_, ListSubclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

ListWidget::~ListWidget() {
    if (IsWindow(list_)) RemoveWindowSubclass(list_, ListSubclass, 1);
    if (tooltip_) DestroyWindow(tooltip_);
}

bool ListWidget::MultipleSelection() const {
    return GetWindowLongPtrW(list_, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL);
}

void ListWidget::Draw(const DRAWITEMSTRUCT& draw, UINT dpi) const {
    OwnerDrawnItem item;
    const RECT& r = draw.rcItem;
    item.rect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    item.index = int(draw.itemID);
    item.selected = draw.itemState & ODS_SELECTED;
    item.focused = draw.itemState & ODS_FOCUS;
    TEXTMETRICW metrics{};
    GetTextMetricsW(draw.hDC, &metrics);
    item.textTop = r.top + MulDiv(2, int(dpi), USER_DEFAULT_SCREEN_DPI);
    item.textBaseline = item.textTop + metrics.tmAscent;
    if (item.index >= 0) {
        item.data = reinterpret_cast<const void*>(draw.itemData);
        item.text = ListItemText(list_, item.index, false);
    }
    drawing_.Draw(draw, std::move(item), dpi);
}

void ListWidget::ShowTips() {
    if (tooltip_) return;
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(list_), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!tooltip_) return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(list_);
    tool.uId = reinterpret_cast<UINT_PTR>(list_);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ListWidget::MouseMoved(POINT at) {
    if (!tooltip_) return;
    const LRESULT hit = SendMessageW(list_, LB_ITEMFROMPOINT, 0, MAKELPARAM(at.x, at.y));
    const int item = HIWORD(hit) ? -1 : int(LOWORD(hit));
    if (item == tipItem_) return;
    tipItem_ = item;
    // An item without a tip shows none: the tooltip control shows no empty text.
    const std::wstring text = item >= 0 && size_t(item) < tips.size() ? Utf16(tips[size_t(item)]) : std::wstring();
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(list_);
    tool.uId = reinterpret_cast<UINT_PTR>(list_);
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(tooltip_, TTM_POP, 0, 0);
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void DropDownWidget::Draw(const DRAWITEMSTRUCT& draw, UINT dpi) const {
    OwnerDrawnItem item;
    const RECT& r = draw.rcItem;
    item.rect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    item.index = int(draw.itemID);
    TEXTMETRICW metrics{};
    GetTextMetricsW(draw.hDC, &metrics);
    const bool field = draw.itemState & ODS_COMBOBOXEDIT;
    item.selected = draw.itemState & ODS_SELECTED;
    // The selection field shows the selection's colours while it has the focus, and no focus frame.
    item.focused = !field && (draw.itemState & ODS_FOCUS);
    item.textTop = field ? r.top + (item.rect.height - int(metrics.tmHeight)) / 2
                         : r.top + MulDiv(2, int(dpi), USER_DEFAULT_SCREEN_DPI);
    item.textBaseline = item.textTop + metrics.tmAscent;
    if (item.index >= 0) {
        item.data = reinterpret_cast<const void*>(draw.itemData);
        item.text = ListItemText(comboBox_, item.index, true);
    }
    drawing_.Draw(draw, std::move(item), dpi);
}

// The handles: every change that the dialog makes is made quietly.

int ListBox::Count() const {
    return int(SendMessageW(widget_->Handle(), LB_GETCOUNT, 0, 0));
}

int ListBox::AddItem(std::string_view text, const void* data) {
    InsertItem(Count(), text, data);
    return Count() - 1;
}

void ListBox::InsertItem(int index, std::string_view text, const void* data) {
    const ListWidget::Quieted quiet(*widget_);
    HWND list = widget_->Handle();
    const int count = Count();
    if (index < 0 || index > count) index = count;
    const std::wstring wide = Utf16(text);
    const LRESULT at = SendMessageW(list, LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(wide.c_str()));
    if (at < 0) return;
    SendMessageW(list, LB_SETITEMDATA, WPARAM(at), reinterpret_cast<LPARAM>(data));
    if (size_t(at) <= widget_->tips.size()) widget_->tips.insert(widget_->tips.begin() + at, std::string());
}

void ListBox::DeleteItem(int index) {
    const ListWidget::Quieted quiet(*widget_);
    if (SendMessageW(widget_->Handle(), LB_DELETESTRING, WPARAM(index), 0) == LB_ERR) return;
    if (index >= 0 && size_t(index) < widget_->tips.size()) widget_->tips.erase(widget_->tips.begin() + index);
}

void ListBox::ResetContent() {
    const ListWidget::Quieted quiet(*widget_);
    SendMessageW(widget_->Handle(), LB_RESETCONTENT, 0, 0);
    widget_->tips.clear();
}

std::string ListBox::ItemText(int index) const {
    return ListItemText(widget_->Handle(), index, false);
}

void* ListBox::DataPointer(int index) const {
    const LRESULT data = SendMessageW(widget_->Handle(), LB_GETITEMDATA, WPARAM(index), 0);
    return data == LB_ERR ? nullptr : reinterpret_cast<void*>(data);
}

void ListBox::SetItemTip(int index, std::string_view text) {
    if (index < 0 || index >= Count()) return;
    widget_->tips.resize(size_t(Count()));
    widget_->tips[size_t(index)] = std::string(text);
    widget_->ShowTips();
}

std::vector<int> ListBox::SelectedIndices() const {
    HWND list = widget_->Handle();
    if (!widget_->MultipleSelection()) {
        const LRESULT current = SendMessageW(list, LB_GETCURSEL, 0, 0);
        return current >= 0 ? std::vector<int>{int(current)} : std::vector<int>{};
    }
    const LRESULT count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
    if (count <= 0) return {};
    std::vector<int> rows(static_cast<size_t>(count));
    const LRESULT got = SendMessageW(list, LB_GETSELITEMS, WPARAM(count), reinterpret_cast<LPARAM>(rows.data()));
    rows.resize(got > 0 ? size_t(got) : 0);
    std::sort(rows.begin(), rows.end());
    return rows;
}

int ListBox::SelectionCount() const {
    return int(SelectedIndices().size());
}

void ListBox::SetSelected(int index, bool selected) {
    const ListWidget::Quieted quiet(*widget_);
    HWND list = widget_->Handle();
    if (index < 0 || index >= Count()) return;
    if (widget_->MultipleSelection()) {
        SendMessageW(list, LB_SETSEL, selected, LPARAM(index));
    } else if (selected) {
        SendMessageW(list, LB_SETCURSEL, WPARAM(index), 0);
    } else if (SendMessageW(list, LB_GETCURSEL, 0, 0) == index) {
        SendMessageW(list, LB_SETCURSEL, WPARAM(-1), 0);
    }
}

int ListBox::CurrentIndex() const {
    HWND list = widget_->Handle();
    if (Count() == 0) return -1;
    return int(SendMessageW(list, widget_->MultipleSelection() ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

void ListBox::SetCurrentIndex(int index) {
    const ListWidget::Quieted quiet(*widget_);
    HWND list = widget_->Handle();
    if (!widget_->MultipleSelection()) {
        SendMessageW(list, LB_SETCURSEL, WPARAM(index), 0);
        return;
    }
    // As a click does: the item becomes the current one and the only one selected.
    SendMessageW(list, LB_SETSEL, FALSE, -1);
    if (index < 0 || index >= Count()) return;
    SendMessageW(list, LB_SETSEL, TRUE, LPARAM(index));
    SendMessageW(list, LB_SETCARETINDEX, WPARAM(index), FALSE);
}

void ListBox::SetTopIndex(int index) {
    SendMessageW(widget_->Handle(), LB_SETTOPINDEX, WPARAM(index), 0);
}

void ListBox::SetHorizontalExtent(int pixels) {
    widget_->horizontalExtent = pixels;
    SendMessageW(widget_->Handle(), LB_SETHORIZONTALEXTENT, WPARAM(pixels), 0);
}

int ListBox::HorizontalExtent() const {
    return widget_->horizontalExtent;
}

void ListBox::SetRedraw(bool on) {
    SendMessageW(widget_->Handle(), WM_SETREDRAW, on, 0);
    if (on) InvalidateRect(widget_->Handle(), nullptr, TRUE);
}

void ListBox::Redraw() {
    InvalidateRect(widget_->Handle(), nullptr, TRUE);
}

void OwnerDrawnList::SetBrushes(const ListBrushes* brushes) {
    Widget().Drawing().SetBrushes(brushes);
}

void OwnerDrawnList::SetItemPainter(ItemPainter painter) {
    Widget().Drawing().SetItemPainter(std::move(painter));
}

void OwnerDrawnList::SetItemHeight(int height) {
    HWND list = Widget().Handle();
    SendMessageW(list, LB_SETITEMHEIGHT, 0,
                 MAKELPARAM(MulDiv(height, int(GetDpiForWindow(list)), USER_DEFAULT_SCREEN_DPI), 0));
    InvalidateRect(Widget().Handle(), nullptr, TRUE);
}

int DropDownList::AddItem(std::string_view text, const void* data) {
    const DropDownWidget::Quieted quiet(*widget_);
    const std::wstring wide = Utf16(text);
    const LRESULT at = SendMessageW(widget_->Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    if (at < 0) return -1;
    SendMessageW(widget_->Handle(), CB_SETITEMDATA, WPARAM(at), reinterpret_cast<LPARAM>(data));
    return int(at);
}

void DropDownList::ResetContent() {
    const DropDownWidget::Quieted quiet(*widget_);
    SendMessageW(widget_->Handle(), CB_RESETCONTENT, 0, 0);
}

void* DropDownList::DataPointer(int index) const {
    const LRESULT data = SendMessageW(widget_->Handle(), CB_GETITEMDATA, WPARAM(index), 0);
    return data == CB_ERR ? nullptr : reinterpret_cast<void*>(data);
}

int DropDownList::CurrentIndex() const {
    return int(SendMessageW(widget_->Handle(), CB_GETCURSEL, 0, 0));
}

void DropDownList::SetCurrentIndex(int index) {
    const DropDownWidget::Quieted quiet(*widget_);
    SendMessageW(widget_->Handle(), CB_SETCURSEL, WPARAM(index), 0);
}

void DropDownList::SetBrushes(const ListBrushes* brushes) {
    widget_->Drawing().SetBrushes(brushes);
}

void DropDownList::SetItemPainter(ItemPainter painter) {
    widget_->Drawing().SetItemPainter(std::move(painter));
    InvalidateRect(widget_->Handle(), nullptr, TRUE);
}

void DropDownList::SetItemHeight(int height) {
    HWND box = widget_->Handle();
    SendMessageW(box, CB_SETITEMHEIGHT, 0,
                 MAKELPARAM(MulDiv(height, int(GetDpiForWindow(box)), USER_DEFAULT_SCREEN_DPI), 0));
}

}  // namespace dravlin::frontend::ui
