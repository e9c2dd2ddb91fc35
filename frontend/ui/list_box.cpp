/*
 * Implements the list boxes and the drop-down list on Qt's item widgets. An entry holds a text
 * and, under kItemDataRole, a caller's pointer that is not freed here. Qt asks a delegate for row
 * sizes and painting; the owner-drawn delegate packs the request into an OwnerDrawnItem, fills the
 * background and hands the contents to the painter function. The drop-down's closed field takes
 * the same path through DrawItem. Adding, deleting, clearing and selecting from code block the
 * widget's own signals, so slots connected to them do not run.
 */
#include "frontend/ui/list_box.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>

namespace dravlin::frontend::ui {
namespace {

// Stored as void*, without const, because the readers ask for exactly that type with
// value<void*>().
QVariant DataVariant(const void* data) {
    return QVariant::fromValue(const_cast<void*>(data));
}

}  // namespace

int SystemLineHeight() {
    return QFontMetrics(QApplication::font()).height();
}

// The extent is a minimum: a row 120 pixels wide with an extent of 300 reports 300, which gives
// the view something to scroll sideways.
QSize ListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(std::max(size.width(), horizontalExtent_));
    return size;
}

// An index of -1 stands for no entry: it gets the plain background and perhaps the focus frame,
// but the painter function is not called. Without brushes the palette's colours serve.
void OwnerDrawnDelegate::DrawItem(QPainter& painter, const OwnerDrawnItem& item, const QPalette& palette) const {
    const bool real = item.index >= 0;
    const QBrush highlight = brushes_ ? brushes_->highlight : palette.brush(QPalette::Highlight);
    const QBrush window = brushes_ ? brushes_->window : palette.brush(QPalette::Base);
    painter.fillRect(item.rect, item.selected && real ? highlight : window);
    if (item.focused) {
        painter.save();
        painter.setPen(QPen(palette.color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel beyond the rectangle's size, so a 100 by 18 item needs
        // 99 by 17 to keep the frame inside.
        painter.drawRect(item.rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
    if (!real || !painter_) return;
    // The painter function may change pen, font or clipping; saving keeps that from leaking into
    // the next row.
    painter.save();
    painter.setPen(palette.color(item.selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter_(painter, item);
    painter.restore();
}

void OwnerDrawnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    OwnerDrawnItem item;
    item.rect = option.rect;
    item.index = index.isValid() ? index.row() : -1;
    item.selected = option.state & QStyle::State_Selected;
    item.focused = option.state & QStyle::State_HasFocus;
    item.textTop = option.rect.top() + 2;
    item.textBaseline = item.textTop + option.fontMetrics.ascent();
    item.data = index.data(kItemDataRole).value<void*>();
    item.text = index.data(Qt::DisplayRole).toString();
    painter->setFont(option.font);
    DrawItem(*painter, item, option.palette);
}

QSize OwnerDrawnDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = ListDelegate::sizeHint(option, index);
    size.setHeight(itemHeight_ > 0 ? itemHeight_ : SystemLineHeight());
    return size;
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent), delegate_(new ListDelegate(this)) {
    setItemDelegate(delegate_);
    // The view takes one size hint for all rows, so heights cannot differ from row to row.
    setUniformItemSizes(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // Qt deselects on a Ctrl+click on the selected row; selecting it again instead keeps a
    // single-selection list from losing its selection that way.
    if (selectionMode() == SingleSelection && command.testFlag(QItemSelectionModel::Deselect)) {
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    return command;
}

void ListBox::UseDelegate(ListDelegate* delegate) {
    delegate_ = delegate;
    delegate_->SetHorizontalExtent(horizontalExtent_);
    setItemDelegate(delegate_);
}

int ListBox::AddItem(const QString& text, const void* data) {
    InsertItem(count(), text, data);
    return count() - 1;
}

void ListBox::InsertItem(int index, const QString& text, const void* data) {
    const QSignalBlocker quiet(this);
    auto* item = new QListWidgetItem(text);
    item->setData(kItemDataRole, DataVariant(data));
    insertItem(index, item);
}

void ListBox::DeleteItem(int index) {
    const QSignalBlocker quiet(this);
    // takeItem passes ownership to the caller and gives null for a row out of range, which delete
    // ignores.
    delete takeItem(index);
}

void ListBox::ResetContent() {
    const QSignalBlocker quiet(this);
    clear();
}

QString ListBox::ItemText(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

void* ListBox::DataPointer(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->data(kItemDataRole).value<void*>() : nullptr;
}

std::vector<int> ListBox::SelectedIndices() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.push_back(index.row());
    // Qt promises no order for the selection; rows picked as 5, then 2 come back as 2, 5.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int ListBox::SelectionCount() const {
    return int(selectionModel()->selectedIndexes().size());
}

void ListBox::SetSelected(int index, bool selected) {
    const QSignalBlocker quiet(this);
    if (QListWidgetItem* it = item(index)) it->setSelected(selected);
}

int ListBox::CurrentIndex() const {
    return currentRow();
}

void ListBox::SetCurrentIndex(int index) {
    const QSignalBlocker quiet(this);
    setCurrentRow(index);
}

// An index without an item, such as -1 for an empty list, does nothing.
void ListBox::SetTopIndex(int index) {
    if (QListWidgetItem* it = item(index)) scrollToItem(it, QAbstractItemView::PositionAtTop);
}

void ListBox::SetHorizontalExtent(int pixels) {
    horizontalExtent_ = pixels;
    delegate_->SetHorizontalExtent(pixels);
    // Row sizes already laid out would otherwise keep the old width.
    doItemsLayout();
}

// The base constructor has already installed a plain delegate; UseDelegate replaces it, so both
// classes' delegate_ members point at the same object.
OwnerDrawnList::OwnerDrawnList(QWidget* parent) : ListBox(parent), delegate_(new OwnerDrawnDelegate(this)) {
    UseDelegate(delegate_);
}

void OwnerDrawnList::SetItemHeight(int height) {
    delegate_->SetItemHeight(height);
    doItemsLayout();
}

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent), delegate_(new OwnerDrawnDelegate(this)) {}

int DropDownList::AddItem(const QString& text, const void* data) {
    const QSignalBlocker quiet(this);
    addItem(text, DataVariant(data));
    // addItem files the pointer under Qt::UserRole, while the delegate and paintEvent read
    // kItemDataRole.
    setItemData(count() - 1, DataVariant(data), kItemDataRole);
    return count() - 1;
}

void DropDownList::ResetContent() {
    const QSignalBlocker quiet(this);
    clear();
}

void DropDownList::SetCurrentIndex(int index) {
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}

// The first call switches the list to owner drawing for good; later calls only replace the painter
// function.
void DropDownList::SetItemPainter(ItemPainter painter) {
    delegate_->SetItemPainter(std::move(painter));
    if (!ownerDrawn_) {
        ownerDrawn_ = true;
        setItemDelegate(delegate_);
    }
}

void DropDownList::paintEvent(QPaintEvent* event) {
    if (!ownerDrawn_) {
        QComboBox::paintEvent(event);
        return;
    }
    // The frame and the arrow as the style draws them; the selection field through the painter.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    OwnerDrawnItem item;
    item.rect = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    item.index = currentIndex();
    // The highlight alone shows the keyboard focus here, hence no dotted frame.
    item.selected = hasFocus();
    item.focused = false;
    // Centres the line: a field 20 high with a font 16 high starts the text 2 pixels down.
    item.textTop = item.rect.top() + (item.rect.height() - fontMetrics().height()) / 2;
    item.textBaseline = item.textTop + fontMetrics().ascent();
    item.data = item.index >= 0 ? itemData(item.index, kItemDataRole).value<void*>() : nullptr;
    item.text = currentText();
    painter.setClipRect(item.rect.adjusted(0, 0, -1, -1));
    delegate_->DrawItem(painter, item, palette());
}

}  // namespace dravlin::frontend::ui
