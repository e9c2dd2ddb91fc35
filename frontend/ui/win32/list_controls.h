// The Win32 controls behind ui::ListBox, ui::OwnerDrawnList and ui::DropDownList (LISTBOX and
// COMBOBOX of the dialog's template), and the painter that owner-drawn items are drawn with.
#pragma once

#include "frontend/ui/win32/system_headers.h"
// (system_headers.h first.)
#include <functional>
#include <string>
#include <vector>

#include "frontend/ui/list_box.h"

namespace dravlin::frontend::ui {

// ui::Painter on the DC of WM_DRAWITEM. Texts at their baseline in the DC's colour and font,
// lines in a black pen one pixel wide, pictures at the window's scale, clips restored with the DC.
// Item painters place what they draw in the pixels of a screen at 100 % (a picture's own size, a
// gap, a column), as the toolkit's logical pixels are: the painter scales each place to the
// window's DPI, so that an item is laid out alike at 100, 150 and 200 %, only sharper. The item
// heights and the line heights that they are made of (Dialog::LineHeight, SystemLineHeight) are
// in the same pixels; the windows' and controls' places and sizes are the screen's own.
class GdiPainter final : public Painter {
public:
    GdiPainter(HDC dc, UINT dpi) : dc_(dc), dpi_(dpi) {}
    void DrawText(int x, int baseline, std::string_view text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawPicture(int pictureId, Point topLeft) override;
    void ClipTo(const Rect& rect) override;

private:
    int Scaled(int pixels) const;

    HDC dc_;
    UINT dpi_;
};

// What owner-drawn lists and drop-down lists share: the brushes, the item painter, the drawing.
class OwnerDrawing {
public:
    void SetBrushes(const ListBrushes* brushes) { brushes_ = brushes; }
    void SetItemPainter(ItemPainter painter) { painter_ = std::move(painter); }
    bool HasPainter() const { return bool(painter_); }
    // The background in the highlight or window brush, the focus frame, the text colour, then
    // the item painter; `item` as the list sees it, in the window's pixels.
    void Draw(const DRAWITEMSTRUCT& draw, OwnerDrawnItem item, UINT dpi) const;

private:
    const ListBrushes* brushes_ = nullptr;
    ItemPainter painter_;
};

class ListWidget {
public:
    ListWidget(HWND list, bool ownerDrawn);
    ~ListWidget();
    ListWidget(const ListWidget&) = delete;
    ListWidget& operator=(const ListWidget&) = delete;

    HWND Handle() const { return list_; }
    bool OwnerDrawn() const { return ownerDrawn_; }
    bool MultipleSelection() const;
    OwnerDrawing& Drawing() { return drawing_; }
    // While the dialog itself changes the list, the list's notifications are not the user's.
    bool Quiet() const { return quiet_ > 0; }
    void Draw(const DRAWITEMSTRUCT& draw, UINT dpi) const;

    // The tips follow the items as they are inserted and deleted.
    std::vector<std::string> tips;
    int horizontalExtent = 0;
    // Reports a character typed into the list before the list handles it (set when watched).
    std::function<void(int character)> keyTyped;

    class Quieted {
    public:
        explicit Quieted(const ListWidget& list) : list_(list) { ++list_.quiet_; }
        ~Quieted() { --list_.quiet_; }
        Quieted(const Quieted&) = delete;
        Quieted& operator=(const Quieted&) = delete;

    private:
        const ListWidget& list_;
    };

    // The tip of the item under the mouse, shown by a tooltip control that follows the items.
    void ShowTips();
    void MouseMoved(POINT at);

private:
    HWND list_;
    bool ownerDrawn_;
    OwnerDrawing drawing_;
    mutable int quiet_ = 0;
    HWND tooltip_ = nullptr;
    int tipItem_ = -1;
};

class DropDownWidget {
public:
    DropDownWidget(HWND comboBox, bool ownerDrawn) : comboBox_(comboBox), ownerDrawn_(ownerDrawn) {}

    HWND Handle() const { return comboBox_; }
    bool OwnerDrawn() const { return ownerDrawn_; }
    OwnerDrawing& Drawing() { return drawing_; }
    bool Quiet() const { return quiet_ > 0; }
    void Draw(const DRAWITEMSTRUCT& draw, UINT dpi) const;

    class Quieted {
    public:
        explicit Quieted(const DropDownWidget& box) : box_(box) { ++box_.quiet_; }
        ~Quieted() { --box_.quiet_; }
        Quieted(const Quieted&) = delete;
        Quieted& operator=(const Quieted&) = delete;

    private:
        const DropDownWidget& box_;
    };

private:
    HWND comboBox_;
    bool ownerDrawn_;
    OwnerDrawing drawing_;
    mutable int quiet_ = 0;
};

// The text of a list's or drop-down list's item, UTF-8.
std::string ListItemText(HWND control, int index, bool comboBox);

}  // namespace dravlin::frontend::ui
