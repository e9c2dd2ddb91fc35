/*
 * Puts a dialog's list boxes and drop-down lists on Qt item widgets, behind handles that speak in
 * row numbers, UTF-8 text and untyped data pointers. A row's pointer is stored under
 * kItemDataRole; painting reads it back from there and hands it, with the text and the state, to
 * the item painter that the dialog has set. The rows of a list and the closed field of a drop-down
 * list both go through OwnerDrawnDelegate::DrawItem, so they look alike. Row sizes come from the
 * delegates' size hints, so a list is laid out again after a change of its extent or item height.
 */
#include "frontend/ui/qt/list_widgets.h"

#include <QApplication>
#include <QPalette>
#include <QSignalBlocker>
#include <QStylePainter>
#include <algorithm>

#include "frontend/ui/qt/pictures.h"

namespace dravlin::frontend::ui {
namespace {

// QVariant has to hold exactly a void*, because the readers ask for value<void*>(); a const void*
// inside would come back as null. Only the address is kept: deleting an item leaves what it points
// to alone.
QVariant DataVariant(const void* data) {
    return QVariant::fromValue(const_cast<void*>(data));
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QColor ToQColor(Color color) {
    return QColor(color.red, color.green, color.blue);
}

Color FromQColor(const QColor& color) {
    return {static_cast<unsigned char>(color.red()), static_cast<unsigned char>(color.green()),
            static_cast<unsigned char>(color.blue())};
}

}  // namespace

QRect ToQRect(const Rect& rect) {
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

Rect FromQRect(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

ListBrushes SystemListBrushes() {
    const QPalette palette = QApplication::palette();
    return {FromQColor(palette.color(QPalette::Highlight)), FromQColor(palette.color(QPalette::Base))};
}

int SystemLineHeight() {
    return QFontMetrics(QApplication::font()).height();
}

void QtPainter::DrawText(int x, int baseline, std::string_view text) {
    painter_.drawText(x, baseline, FromUtf8(text));
}

// Text is drawn with the painter's pen too, so the pen is put back; otherwise text after a line
// would lose its selection colour. Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
void QtPainter::DrawLine(int x1, int y1, int x2, int y2) {
    const QPen textPen = painter_.pen();
    painter_.setPen(QPen(Qt::black, 0));
    painter_.drawLine(x1, y1, x2, y2);
    painter_.setPen(textPen);
}

void QtPainter::DrawPicture(int pictureId, Point topLeft) {
    ui::DrawPicture(painter_, pictureId, QPoint(topLeft.x, topLeft.y));
}

// Replaces the clip set before instead of narrowing it. DrawItem's save and restore end it with
// the item.
void QtPainter::ClipTo(const Rect& rect) {
    painter_.setClipRect(ToQRect(rect));
}

// The extent is a lower bound: with an extent of 300, a row of 120 pixels counts as 300 and one of
// 350 stays 350.
QSize ListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(std::max(size.width(), horizontalExtent_));
    return size;
}

// Paints in layers: background, focus mark, then the item painter's contents. A negative index
// means that there is no item, so the field is just cleared in the window colour, even if it is
// marked selected. Without brushes the palette's colours serve.
void OwnerDrawnDelegate::DrawItem(QPainter& painter, const OwnerDrawnItem& item, const QPalette& palette) const {
    const bool real = item.index >= 0;
    const QColor highlight = brushes_ ? ToQColor(brushes_->highlight) : palette.color(QPalette::Highlight);
    const QColor window = brushes_ ? ToQColor(brushes_->window) : palette.color(QPalette::Base);
    const QRect rect = ToQRect(item.rect);
    painter.fillRect(rect, item.selected && real ? highlight : window);
    if (item.focused) {
        painter.save();
        painter.setPen(QPen(palette.color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen covers one pixel more than its rectangle each way:
        // for a width of 100 it is drawn 99 wide, to end on the last column inside.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
    if (!real || !painter_) return;
    // Whatever the item painter does to font, pen or clip must not reach the next row, which is
    // drawn with the same QPainter.
    painter.save();
    painter.setPen(palette.color(item.selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setBackgroundMode(Qt::TransparentMode);
    QtPainter itemPainter(painter);
    painter_(itemPainter, item);
    painter.restore();
}

void OwnerDrawnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    OwnerDrawnItem item;
    item.rect = FromQRect(option.rect);
    item.index = index.isValid() ? index.row() : -1;
    item.selected = option.state & QStyle::State_Selected;
    item.focused = option.state & QStyle::State_HasFocus;
    // Two pixels of space above the text: a row at 40 with an ascent of 12 has its text top at 42
    // and its baseline at 54.
    item.textTop = option.rect.top() + 2;
    item.textBaseline = item.textTop + option.fontMetrics.ascent();
    item.data = index.data(kItemDataRole).value<void*>();
    item.text = index.data(Qt::DisplayRole).toString().toStdString();
    // The baseline was computed from this font's metrics, so the text has to be drawn in it.
    painter->setFont(option.font);
    DrawItem(*painter, item, option.palette);
}

QSize OwnerDrawnDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = ListDelegate::sizeHint(option, index);
    // A height of zero or less stands for "not set" and gives one line of the application's font.
    size.setHeight(itemHeight_ > 0 ? itemHeight_ : SystemLineHeight());
    return size;
}

ListWidget::ListWidget(QWidget* parent, bool ownerDrawn)
    : QListWidget(parent), delegate_(ownerDrawn ? new OwnerDrawnDelegate(this) : new ListDelegate(this)) {
    // Stays null in a plain list; DialogWindow tells by it which handle to create, and
    // OwnerDrawnList relies on it being set.
    if (ownerDrawn) ownerDrawn_ = static_cast<OwnerDrawnDelegate*>(delegate_);
    setItemDelegate(delegate_);
    setUniformItemSizes(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Qt lets Ctrl+click clear the selected row of a single-selection list. That command is turned
// into selecting the row again, so a click cannot leave such a list without a selection.
QItemSelectionModel::SelectionFlags ListWidget::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (selectionMode() == SingleSelection && command.testFlag(QItemSelectionModel::Deselect)) {
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    return command;
}

void ListWidget::SetHorizontalExtent(int pixels) {
    horizontalExtent_ = pixels;
    delegate_->SetHorizontalExtent(pixels);
    // The view does not notice that the delegate's hints have changed; without a new layout the
    // scroll range would stay as it was.
    doItemsLayout();
}

// The delegate exists from the start but is installed only by DrawItemsOwnerDrawn, so brushes and
// height may be set before the painter.
DropDownWidget::DropDownWidget(QWidget* parent) : QComboBox(parent), delegate_(new OwnerDrawnDelegate(this)) {}

void DropDownWidget::DrawItemsOwnerDrawn() {
    if (ownerDrawn_) return;
    ownerDrawn_ = true;
    setItemDelegate(delegate_);
}

void DropDownWidget::paintEvent(QPaintEvent* event) {
    if (!ownerDrawn_) {
        QComboBox::paintEvent(event);
        return;
    }
    // The frame and the arrow as the style draws them; the selection field through the painter.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With text and icon blanked, the style has no contents of its own to put under the item drawn
    // below.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    OwnerDrawnItem item;
    item.rect = FromQRect(field);
    item.index = currentIndex();
    // The focus shows as the highlight colour alone, hence no dotted frame as well.
    item.selected = hasFocus();
    item.focused = false;
    // Centres the line in the field: top 3, height 20 and a font height of 14 give 3 + 6 / 2 = 6.
    item.textTop = field.top() + (field.height() - fontMetrics().height()) / 2;
    item.textBaseline = item.textTop + fontMetrics().ascent();
    item.data = item.index >= 0 ? itemData(item.index, kItemDataRole).value<void*>() : nullptr;
    item.text = currentText().toStdString();
    painter.setClipRect(field.adjusted(0, 0, -1, -1));
    delegate_->DrawItem(painter, item, palette());
}

// The handles: every change that the dialog makes is made without notifying it.

int ListBox::Count() const {
    return widget_->count();
}

int ListBox::AddItem(std::string_view text, const void* data) {
    InsertItem(widget_->count(), text, data);
    return widget_->count() - 1;
}

void ListBox::InsertItem(int index, std::string_view text, const void* data) {
    // Blocks the signals of the list widget only; its model still tells the view, so the new row
    // appears.
    const QSignalBlocker quiet(widget_);
    auto* item = new QListWidgetItem(FromUtf8(text));
    item->setData(kItemDataRole, DataVariant(data));
    widget_->insertItem(index, item);
}

void ListBox::DeleteItem(int index) {
    const QSignalBlocker quiet(widget_);
    // takeItem hands the item over to the caller, who must delete it; for a row that does not
    // exist it returns null, and nothing happens.
    delete widget_->takeItem(index);
}

void ListBox::ResetContent() {
    const QSignalBlocker quiet(widget_);
    widget_->clear();
}

std::string ListBox::ItemText(int index) const {
    const QListWidgetItem* it = widget_->item(index);
    return it ? it->text().toStdString() : std::string();
}

void* ListBox::DataPointer(int index) const {
    const QListWidgetItem* it = widget_->item(index);
    return it ? it->data(kItemDataRole).value<void*>() : nullptr;
}

void ListBox::SetItemTip(int index, std::string_view text) {
    if (QListWidgetItem* it = widget_->item(index)) it->setToolTip(FromUtf8(text));
}

// The selection model lists rows in no promised order, so they are sorted: callers get ascending
// row numbers.
std::vector<int> ListBox::SelectedIndices() const {
    std::vector<int> rows;
    for (const QModelIndex& index : widget_->selectionModel()->selectedIndexes()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int ListBox::SelectionCount() const {
    return int(widget_->selectionModel()->selectedIndexes().size());
}

void ListBox::SetSelected(int index, bool selected) {
    const QSignalBlocker quiet(widget_);
    if (QListWidgetItem* it = widget_->item(index)) it->setSelected(selected);
}

int ListBox::CurrentIndex() const {
    return widget_->currentRow();
}

// The current row is the one with the keyboard focus; depending on the selection mode, Qt selects
// it as well. -1 leaves no row current.
void ListBox::SetCurrentIndex(int index) {
    const QSignalBlocker quiet(widget_);
    widget_->setCurrentRow(index);
}

void ListBox::SetTopIndex(int index) {
    if (QListWidgetItem* it = widget_->item(index)) widget_->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

void ListBox::SetHorizontalExtent(int pixels) {
    widget_->SetHorizontalExtent(pixels);
}

int ListBox::HorizontalExtent() const {
    return widget_->HorizontalExtent();
}

void ListBox::SetRedraw(bool on) {
    widget_->setUpdatesEnabled(on);
}

void ListBox::Redraw() {
    // The rows are painted on the viewport, a child widget, so updating the list widget itself
    // would not redraw them.
    widget_->viewport()->update();
}

// This handle must stand on a list created as owner-drawn: in another one OwnerDrawn() has no
// delegate to give.
void OwnerDrawnList::SetBrushes(const ListBrushes* brushes) {
    Widget().OwnerDrawn()->SetBrushes(brushes);
}

void OwnerDrawnList::SetItemPainter(ItemPainter painter) {
    Widget().OwnerDrawn()->SetItemPainter(std::move(painter));
}

void OwnerDrawnList::SetItemHeight(int height) {
    Widget().OwnerDrawn()->SetItemHeight(height);
    Widget().doItemsLayout();
}

int DropDownList::AddItem(std::string_view text, const void* data) {
    const QSignalBlocker quiet(widget_);
    widget_->addItem(FromUtf8(text), DataVariant(data));
    // addItem files its data under Qt::UserRole, while DataPointer and paintEvent read
    // kItemDataRole, so the pointer is set under that role explicitly.
    widget_->setItemData(widget_->count() - 1, DataVariant(data), kItemDataRole);
    return widget_->count() - 1;
}

void DropDownList::ResetContent() {
    const QSignalBlocker quiet(widget_);
    widget_->clear();
}

// An index outside the list yields an empty variant, and so null.
void* DropDownList::DataPointer(int index) const {
    return widget_->itemData(index, kItemDataRole).value<void*>();
}

int DropDownList::CurrentIndex() const {
    return widget_->currentIndex();
}

void DropDownList::SetCurrentIndex(int index) {
    const QSignalBlocker quiet(widget_);
    widget_->setCurrentIndex(index);
}

void DropDownList::SetBrushes(const ListBrushes* brushes) {
    widget_->Delegate().SetBrushes(brushes);
}

// Setting a painter is what switches the widget to owner drawing, for the opened list and the
// closed field together.
void DropDownList::SetItemPainter(ItemPainter painter) {
    widget_->Delegate().SetItemPainter(std::move(painter));
    widget_->DrawItemsOwnerDrawn();
}

void DropDownList::SetItemHeight(int height) {
    widget_->Delegate().SetItemHeight(height);
}

}  // namespace dravlin::frontend::ui
