// The Qt widgets behind ui::ListBox, ui::OwnerDrawnList and ui::DropDownList, and the painter
// that owner-drawn items are drawn with.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include "frontend/ui/list_box.h"

namespace dravlin::frontend::ui {

// The data pointer role of the items of the lists and drop-down lists.
inline constexpr int kItemDataRole = Qt::UserRole + 1;

QRect ToQRect(const Rect& rect);
Rect FromQRect(const QRect& rect);

// ui::Painter on a QPainter.
class QtPainter final : public Painter {
public:
    explicit QtPainter(QPainter& painter) : painter_(painter) {}
    void DrawText(int x, int baseline, std::string_view text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawPicture(int pictureId, Point topLeft) override;
    void ClipTo(const Rect& rect) override;

private:
    QPainter& painter_;
};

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

class ListWidget : public QListWidget {
public:
    ListWidget(QWidget* parent, bool ownerDrawn);

    // Null for a list that draws its items as text.
    OwnerDrawnDelegate* OwnerDrawn() const { return ownerDrawn_; }
    void SetHorizontalExtent(int pixels);
    int HorizontalExtent() const { return horizontalExtent_; }

protected:
    // A single-selection list keeps its one selected item: Ctrl with a click (or with the space
    // bar) selects the item as a plain click does, and never leaves the list without a selection
    // that the dialog's path and OK depend on.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;

private:
    ListDelegate* delegate_;
    OwnerDrawnDelegate* ownerDrawn_ = nullptr;
    int horizontalExtent_ = 0;
};

class DropDownWidget : public QComboBox {
public:
    explicit DropDownWidget(QWidget* parent);

    OwnerDrawnDelegate& Delegate() const { return *delegate_; }
    // From now on the items and the selection field are drawn by the item painter.
    void DrawItemsOwnerDrawn();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OwnerDrawnDelegate* delegate_;
    bool ownerDrawn_ = false;
};

}  // namespace dravlin::frontend::ui
