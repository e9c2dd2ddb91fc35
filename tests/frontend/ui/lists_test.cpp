// Lists: only the user's changes notify; the horizontal extent; owner drawing with the brushes.
#include <gtest/gtest.h>

#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "frontend/ui/dialog.h"
#include "frontend/ui/list_box.h"
#include "frontend/ui/qt/dialog_window.h"
#include "frontend/ui/qt/list_widgets.h"
#include "tests/frontend/ui/gui_test_support.h"

namespace dravlin::frontend::ui {
namespace {

using namespace resources;

// List 11 is given no kExtendedSelection, which makes it the single-selection list of these tests;
// list 10 takes several rows at once.
constexpr ControlTemplate kListControls[] = {
    resources::ListBox(10, {5, 5, 80, 60}, kExtendedSelection | kHorizontalScroll),
    resources::ListBox(11, {90, 5, 80, 60}, kOwnerDrawn | kVerticalScroll),
    resources::DropDownList(12, {5, 70, 80, 60}),
};
// ListDialog finds this template by the string "DLG_LIST_TEST" alone, so the name here and the one
// in its constructor must stay the same.
const DialogRegistration kListDialog{{"DLG_LIST_TEST", "Lists", {0, 0, 180, 90}, kListControls}};

// Counts the selection notifications of lists 10 and 12 in one counter. List 11 is not bound, so
// nothing done to it shows in `changes`.
class ListDialog : public Dialog {
public:
    ListDialog() : Dialog("DLG_LIST_TEST", nullptr) {
        // Static, so that the table outlives the constructor: the span handed to BindMessages only
        // points at it.
        static const Message<ListDialog> table[] = {OnSelectionChanged(10, &ListDialog::Changed),
                                                    OnSelectionChanged(12, &ListDialog::Changed)};
        BindMessages(std::span<const Message<ListDialog>>(table));
    }
    int changes = 0;

private:
    void Changed() { ++changes; }
};

// The point is in the coordinates of the viewport, so clicks at it must be sent to viewport() and
// not to the list widget itself. The row must exist, and the window must be laid out for the
// rectangle to mean anything.
QPoint ItemCentre(ListBox* list, int row) {
    return list->Widget().visualItemRect(list->Widget().item(row)).center();
}

// The alpha is left at its default of 255, which lets the result compare equal to an opaque pixel
// of a grabbed image.
QColor ToQColor(Color color) {
    return QColor(color.red, color.green, color.blue);
}

TEST(ListsTest, OnlyTheUsersChangesNotify) {
    ListDialog dialog;
    dialog.Show();
    // The clicks below aim at item rectangles, which need a window that is really up and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(dialog)));
    auto* list = dialog.Control<ListBox>(10);
    ASSERT_NE(list, nullptr);
    for (const char* text : {"a", "b", "c", "d"}) list->AddItem(text);
    // Selecting, moving the current item and deleting are all done by the program here, so the
    // counter must still be 0 afterwards. Deleting row 3 takes "d" away and leaves "a", "b", "c"
    // at rows 0 to 2.
    list->SetSelected(1, true);
    list->SetCurrentIndex(2);
    list->DeleteItem(3);
    EXPECT_EQ(dialog.changes, 0);
    EXPECT_EQ(list->Count(), 3);

    // A plain click replaces what the program had selected by row 0 alone, and counts as one
    // change. The Ctrl+click that follows adds row 2 to it, giving {0, 2}.
    QTest::mouseClick(list->Widget().viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(list, 0));
    EXPECT_EQ(dialog.changes, 1);
    QTest::mouseClick(list->Widget().viewport(), Qt::LeftButton, Qt::ControlModifier, ItemCentre(list, 2));
    EXPECT_EQ(list->SelectedIndices(), (std::vector<int>{0, 2}));
    EXPECT_EQ(list->SelectionCount(), 2);
    EXPECT_EQ(list->ItemText(2), "c");
}

// A single-selection list keeps one item selected whatever Ctrl asks: a Ctrl+click or
// Ctrl+Space on the selected item leaves it selected, on another item selects that one alone.
TEST(ListsTest, ASingleSelectionListKeepsItsSelectionAgainstCtrl) {
    ListDialog dialog;
    dialog.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(dialog)));
    auto* list = dialog.Control<ListBox>(11);
    ListWidget& widget = list->Widget();
    // Guards the premise: with extended selection Ctrl would rightly toggle rows, and the checks
    // below would mean nothing.
    ASSERT_EQ(widget.selectionMode(), QAbstractItemView::SingleSelection);
    for (const char* text : {"a", "b", "c"}) list->AddItem(text);
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(list, 1));
    ASSERT_EQ(list->SelectedIndices(), std::vector<int>{1});
    // Qt's own single-selection mode would deselect the item on this click, so the list widget has
    // to override that.
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, Qt::ControlModifier, ItemCentre(list, 1));
    EXPECT_EQ(list->SelectedIndices(), std::vector<int>{1});
    // Keys go to the widget, not its viewport, and act on the current item, which the clicks have
    // left at row 1.
    QTest::keyClick(&widget, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(list->SelectedIndices(), std::vector<int>{1});
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, Qt::ControlModifier, ItemCentre(list, 2));
    EXPECT_EQ(list->SelectedIndices(), std::vector<int>{2});
}

TEST(ListsTest, TheHorizontalExtentLetsTheListScrollSideways) {
    ListDialog dialog;
    dialog.Show();
    auto* list = dialog.Control<ListBox>(10);
    ListWidget& widget = list->Widget();
    list->AddItem("short");
    // Qt puts off the layout of the items and with it the scroll bar's range, so pending events
    // must run before the maximum is read, here and after the extent is set.
    QApplication::processEvents();
    EXPECT_EQ(widget.horizontalScrollBar()->maximum(), 0);
    list->SetHorizontalExtent(1000);
    QApplication::processEvents();
    // The range is what does not fit: with a viewport 150 pixels wide, an extent of 1000 would
    // give a maximum of 850.
    EXPECT_EQ(widget.horizontalScrollBar()->maximum(), 1000 - widget.viewport()->width());
}

TEST(ListsTest, OwnerDrawnItemsGetTheBrushesTheFocusAndTheirData) {
    ListDialog dialog;
    dialog.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(dialog)));
    auto* list = dialog.Control<OwnerDrawnList>(11);
    ASSERT_NE(list, nullptr);
    ListWidget& widget = list->Widget();
    const ListBrushes brushes{Color{10, 20, 200}, Color{250, 250, 240}};
    list->SetBrushes(&brushes);
    std::vector<OwnerDrawnItem> drawn;
    // The painter only records the items and draws nothing, so the pixels checked below show the
    // background that the list itself filled in.
    list->SetItemPainter([&](Painter&, const OwnerDrawnItem& item) { drawn.push_back(item); });
    // The addresses of these elements are the item data; the checks compare pointers, not the
    // numbers.
    static const int nodes[2] = {1, 2};
    list->AddItem({}, &nodes[0]);
    list->AddItem({}, &nodes[1]);
    list->SetSelected(1, true);
    list->SetCurrentIndex(1);
    widget.setFocus();
    QApplication::processEvents();
    const QImage image = widget.viewport()->grab().toImage();
    EXPECT_EQ(widget.visualItemRect(widget.item(0)).height(), SystemLineHeight());
    const QRect second = widget.visualItemRect(widget.item(1));
    // Item rectangles are in logical pixels but the grabbed image is in device pixels: at a ratio
    // of 2 the point (70, 24) is read at (140, 48).
    const qreal ratio = image.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(QPoint(second.center().x(), second.center().y()) * ratio), ToQColor(brushes.highlight));
    const QRect first = widget.visualItemRect(widget.item(0));
    EXPECT_EQ(image.pixelColor(first.center() * ratio), ToQColor(brushes.window));
    ASSERT_GE(drawn.size(), 2u);
    // The list may have painted more than once, so only the end of the record counts. If it ends
    // with rows 0, 1 the last entry is taken, if with 1, 0 the one before it; the size check above
    // keeps that index valid.
    const OwnerDrawnItem& last = drawn.back().index == 1 ? drawn.back() : drawn[drawn.size() - 2];
    EXPECT_EQ(last.Data<int>(), &nodes[1]);
    EXPECT_TRUE(last.selected);
    // The text starts two pixels below the top of its row: 18 for a row whose top is at 16.
    EXPECT_EQ(last.textTop, second.top() + 2);
    EXPECT_EQ(list->Data<const int>(0), &nodes[0]);
}

TEST(ListsTest, ADropDownListNotifiesTheUsersChoiceAndDrawsItsFieldThroughThePainter) {
    ListDialog dialog;
    dialog.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(dialog)));
    auto* drives = dialog.Control<DropDownList>(12);
    ASSERT_NE(drives, nullptr);
    DropDownWidget& widget = drives->Widget();
    static const int nodes[3] = {0, 1, 2};
    // Iterates by reference, since a copy would give every item the address of the loop variable
    // instead of its own element.
    for (const int& node : nodes) drives->AddItem({}, &node);
    std::vector<OwnerDrawnItem> drawn;
    drives->SetItemPainter([&](Painter&, const OwnerDrawnItem& item) { drawn.push_back(item); });
    drives->SetCurrentIndex(1);
    // Covers both the filling of the list and SetCurrentIndex: neither is the user's doing.
    EXPECT_EQ(dialog.changes, 0);
    EXPECT_EQ(drives->CurrentIndex(), 1);
    EXPECT_EQ(drives->Data<const int>(2), &nodes[2]);

    // repaint() paints at once, without waiting for the event loop, so the record is filled when
    // the next line reads it.
    widget.repaint();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().Data<int>(), &nodes[1]);  // the selection field shows the current item

    widget.setFocus();
    // The Down key moves the choice from 1 to 2 as a user would, and this time exactly one change
    // is notified.
    QTest::keyClick(&widget, Qt::Key_Down);
    EXPECT_EQ(drives->CurrentIndex(), 2);
    EXPECT_EQ(dialog.changes, 1);
}

}  // namespace
}  // namespace dravlin::frontend::ui
