// List boxes whose handlers answer the user only: changes that the dialog makes through these
// methods (adding items, selecting one) do not notify, only the user's own changes do, so a
// handler never runs again for what it has just done itself.
//
// ListBox: items with texts (and, if wanted, a pointer as item data); an optional horizontal
// extent lets the user scroll sideways over that many pixels.
// DropDownList: the same for a drop-down list.
// OwnerDrawnList: the dialog draws each item. The list fills the background with the window
// or highlight brush, draws the focus frame and sets the text colour, then calls the dialog's
// painter for the content:
//
//   auto* list = Control<ui::OwnerDrawnList>(kStatusList);
//   list->SetBrushes(&context.brushes);
//   list->SetItemPainter([](ui::Painter& p, const ui::OwnerDrawnItem& item) {
//       p.DrawPicture(40, item.rect.TopLeft() + ui::Point{2, 2});
//       p.DrawText(item.rect.x + 21, item.textBaseline, item.Data<WDVFolder>()->name);
//   });
//   list->AddItem({}, folderNode);        // no text kept: the item data is the node
//
// The lists are the dialog's: a dialog finds them with Control<ui::ListBox>(id) and the like.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ui/geometry.h"
#include "frontend/ui/painter.h"

namespace dravlin::frontend::ui {

// The two solid brushes of every owner-drawn list: selected items and the others.
struct ListBrushes {
    Color highlight;
    Color window;
};
// The system's: the selection's highlight and the background of lists.
ListBrushes SystemListBrushes();

// One item as the item painter sees it.
struct OwnerDrawnItem {
    Rect rect;
    int index = -1;
    bool selected = false;
    bool focused = false;
    int textTop = 0;       // top + 2: room above the text, so no accent is cut off
    int textBaseline = 0;  // the baseline of a line written at textTop in the list's font
    const void* data = nullptr;
    std::string text;
    template <typename T>
    const T* Data() const {
        return static_cast<const T*>(data);
    }
};

using ItemPainter = std::function<void(Painter&, const OwnerDrawnItem&)>;

// The window system's list controls, one kind each (defined by the backend).
class ListWidget;
class DropDownWidget;

// Every list of a dialog: what Dialog::Control finds by id.
class ItemList {
public:
    virtual ~ItemList() = default;
};

class ListBox : public ItemList {
public:
    explicit ListBox(ListWidget& widget) : widget_(&widget) {}

    int Count() const;
    int AddItem(std::string_view text, const void* data = nullptr);  // the index of the new item
    void InsertItem(int index, std::string_view text, const void* data = nullptr);
    void DeleteItem(int index);
    void ResetContent();
    std::string ItemText(int index) const;
    template <typename T>
    T* Data(int index) const {
        return static_cast<T*>(DataPointer(index));
    }
    // The text shown when the mouse rests on the item (a long name cut at the list's edge).
    void SetItemTip(int index, std::string_view text);

    std::vector<int> SelectedIndices() const;  // ascending
    int SelectionCount() const;
    void SetSelected(int index, bool selected);
    int CurrentIndex() const;  // -1 when none
    void SetCurrentIndex(int index);
    void SetTopIndex(int index);

    // The list scrolls sideways over `pixels` when it is narrower, so that long paths can be read.
    void SetHorizontalExtent(int pixels);
    int HorizontalExtent() const;
    // Off: changes are not drawn until it is on again (many items added or removed at once).
    void SetRedraw(bool on);
    // Every visible item drawn again (its drawing depends on more than the item itself).
    void Redraw();

    ListWidget& Widget() const { return *widget_; }

private:
    void* DataPointer(int index) const;

    ListWidget* widget_;
};

class OwnerDrawnList : public ListBox {
public:
    using ListBox::ListBox;

    void SetBrushes(const ListBrushes* brushes);
    void SetItemPainter(ItemPainter painter);
    // The fixed item height; by default the height of a line of the system font.
    void SetItemHeight(int height);
};

// A drop-down list; owner-drawn when it has an item painter (the popup and the selection
// field alike). Changes made through these methods do not notify.
class DropDownList : public ItemList {
public:
    explicit DropDownList(DropDownWidget& widget) : widget_(&widget) {}

    int AddItem(std::string_view text, const void* data = nullptr);
    void ResetContent();
    template <typename T>
    T* Data(int index) const {
        return static_cast<T*>(DataPointer(index));
    }
    int CurrentIndex() const;
    void SetCurrentIndex(int index);

    void SetBrushes(const ListBrushes* brushes);
    void SetItemPainter(ItemPainter painter);
    void SetItemHeight(int height);

    DropDownWidget& Widget() const { return *widget_; }

private:
    void* DataPointer(int index) const;

    DropDownWidget* widget_;
};

// The height of a line of the system font: the fixed item height of owner-drawn lists.
int SystemLineHeight();

}  // namespace dravlin::frontend::ui
