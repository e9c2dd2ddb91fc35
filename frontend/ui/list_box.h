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
//   list->SetBrushes(&mainDialog->ListBrushes());
//   list->SetItemPainter([](QPainter& p, const ui::OwnerDrawnItem& item) {
//       ui::DrawPicture(p, 40, item.rect.topLeft() + QPoint(2, 2));
//       p.drawText(item.rect.left() + 21, item.textBaseline, item.Data<WDVFolder>()->name);
//   });
//   list->AddItem(QString(), folderNode);        // no text kept: the item data is the node
#pragma once

#include <QBrush>
#include <QComboBox>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <functional>
#include <vector>

namespace dravlin::frontend::ui {

// The two solid brushes of every owner-drawn list: selected items and the others.
struct ListBrushes {
    QBrush highlight;
    QBrush window;
};

// The data pointer role of the items of the lists and drop-down lists.
inline constexpr int kItemDataRole = Qt::UserRole + 1;

// One item as the item painter sees it.
struct OwnerDrawnItem {
    QRect rect;
    int index = -1;
    bool selected = false;
    bool focused = false;
    int textTop = 0;       // top + 2: room above the text, so no accent is cut off
    int textBaseline = 0;  // the baseline of a line written at textTop in the list's font
    const void* data = nullptr;
    QString text;
    template <typename T>
    const T* Data() const {
        return static_cast<const T*>(data);
    }
};

using ItemPainter = std::function<void(QPainter&, const OwnerDrawnItem&)>;

// The items of every list: at least as wide as the list's horizontal extent.
class ListDelegate : public QStyledItemDelegate {
public:
    explicit ListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    void SetHorizontalExtent(int pixels) { horizontalExtent_ = pixels; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int horizontalExtent_ = 0;
};

// The delegate of the owner-drawn lists and drop-down lists.
class OwnerDrawnDelegate : public ListDelegate {
public:
    explicit OwnerDrawnDelegate(QObject* parent) : ListDelegate(parent) {}

    void SetBrushes(const ListBrushes* brushes) { brushes_ = brushes; }
    void SetItemPainter(ItemPainter painter) { painter_ = std::move(painter); }
    void SetItemHeight(int height) { itemHeight_ = height; }

    // The standard part (background, focus frame, text colour), then the item painter.
    void DrawItem(QPainter& painter, const OwnerDrawnItem& item, const QPalette& palette) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ListBrushes* brushes_ = nullptr;
    ItemPainter painter_;
    int itemHeight_ = 0;
};

class ListBox : public QListWidget {
public:
    explicit ListBox(QWidget* parent);

    int Count() const { return count(); }
    int AddItem(const QString& text, const void* data = nullptr);  // the index of the new item
    void InsertItem(int index, const QString& text, const void* data = nullptr);
    void DeleteItem(int index);
    void ResetContent();
    QString ItemText(int index) const;
    template <typename T>
    T* Data(int index) const {
        return static_cast<T*>(DataPointer(index));
    }

    std::vector<int> SelectedIndices() const;  // ascending
    int SelectionCount() const;
    void SetSelected(int index, bool selected);
    int CurrentIndex() const;  // -1 when none
    void SetCurrentIndex(int index);
    void SetTopIndex(int index);

    // The list scrolls sideways over `pixels` when it is narrower, so that long paths can be read.
    void SetHorizontalExtent(int pixels);
    int HorizontalExtent() const { return horizontalExtent_; }

protected:
    // For lists that draw through a delegate of their own.
    void UseDelegate(ListDelegate* delegate);
    // A single-selection list keeps its one selected item: Ctrl with a click (or with the space
    // bar) selects the item as a plain click does, and never leaves the list without a selection
    // that the dialog's path and OK depend on.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;

private:
    void* DataPointer(int index) const;

    ListDelegate* delegate_;
    int horizontalExtent_ = 0;
};

class OwnerDrawnList : public ListBox {
public:
    explicit OwnerDrawnList(QWidget* parent);

    void SetBrushes(const ListBrushes* brushes) { delegate_->SetBrushes(brushes); }
    void SetItemPainter(ItemPainter painter) { delegate_->SetItemPainter(std::move(painter)); }
    // The fixed item height; by default the height of a line of the system font.
    void SetItemHeight(int height);

private:
    OwnerDrawnDelegate* delegate_;
};

// A drop-down list; owner-drawn when it has an item painter (the popup and the selection
// field alike). Changes made through these methods do not notify.
class DropDownList : public QComboBox {
public:
    explicit DropDownList(QWidget* parent);

    int AddItem(const QString& text, const void* data = nullptr);
    void ResetContent();
    template <typename T>
    T* Data(int index) const {
        return static_cast<T*>(itemData(index, kItemDataRole).value<void*>());
    }
    int CurrentIndex() const { return currentIndex(); }
    void SetCurrentIndex(int index);

    void SetBrushes(const ListBrushes* brushes) { delegate_->SetBrushes(brushes); }
    void SetItemPainter(ItemPainter painter);
    void SetItemHeight(int height) { delegate_->SetItemHeight(height); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OwnerDrawnDelegate* delegate_;
    bool ownerDrawn_ = false;
};

// The height of a line of the system font: the fixed item height of owner-drawn lists.
int SystemLineHeight();

}  // namespace dravlin::frontend::ui
