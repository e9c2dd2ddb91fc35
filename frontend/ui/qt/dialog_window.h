// The Qt window of a ui::Dialog: the widgets of its template, its notifications reported to the
// dialog, and the frame of a window whose sizes are its frame's. Programs and tests that stand
// on Qt reach a dialog's widgets through here.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <map>
#include <memory>
#include <set>

#include "frontend/ui/application.h"
#include "frontend/ui/dialog.h"
#include "frontend/ui/qt/dialog_builder.h"

namespace dravlin::frontend::ui {

class DialogWindow : public QDialog {
public:
    DialogWindow(Dialog& owner, QWidget* parent);
    ~DialogWindow() override;

    Dialog& Owner() const { return owner_; }
    BaseUnits Units() const { return units_; }
    QWidget* Control(int id) const { return FindControl(*this, id); }
    ItemList* List(int id) const;
    // A rectangle in this dialog's units, in pixels.
    QRect ToPixels(const resources::DialogRect& rect) const { return DialogUnitsToPixels(rect, units_); }

    void Watch(Notify notify, int id);
    void DeleteOwnerWhenClosed();
    // The sizes of this window are its frame's: the smallest frame, and the frame restored,
    // which the inner area is fitted to once the window system tells the frame.
    void SetMinimumFrameSize(QSize frame);
    void KeepFrameSize(QSize frame);

    // The dialog whose window holds the widget (the window itself or one of its controls), or null.
    static Dialog* DialogOf(const QWidget* widget);

protected:
    void accept() override { owner_.Command(kIdOk); }
    void reject() override { owner_.Command(kIdCancel); }
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchForMouse(QWidget* widget);
    void FollowFocus(QWidget* now);
    void FitToItsFrame();

    Dialog& owner_;
    BaseUnits units_;
    QPushButton* templateDefault_ = nullptr;
    QMetaObject::Connection followFocus_;
    std::map<int, std::unique_ptr<ItemList>> lists_;
    std::map<const QObject*, int> focusWatched_;
    std::map<const QObject*, int> keysWatched_;
    bool mouseWatched_ = false;
    bool deleteOwner_ = false;
    // A window whose sizes are its frame's.
    bool sizedByFrame_ = false;
    QMargins assumedFrame_;  // the frame that the window's sizes were given for
    QSize minimumFrame_;
    QSize restoredFrameSize_;  // the frame size restored, until the window's own frame is known
};

// The widgets of a dialog, for what stands on Qt (the tests, the benchmarks).
QDialog& WidgetOf(const Dialog& dialog);
template <class W = QWidget>
W* ControlOf(const Dialog& dialog, int id) {
    return dynamic_cast<W*>(dialog.Window().Control(id));
}
// The Qt font of a font choice, for a widget of a dialog whose font is `dialogFont`.
QFont ToQFont(const Font& font, const QFont& dialogFont);

// The frame that the window manager puts around the top-level window. Some window systems tell
// it only once the window is on the screen; until then the frame of another shown window
// stands in.
QMargins WindowFrameMargins(const QWidget& window);
// The inner size of a window whose frame has the size given (at least 1 x 1).
QSize WithoutFrame(QSize outer, const QMargins& frame);
// The help window while it is open, else null.
QWidget* HelpWidget();
// The frame window's widget.
QWidget& WidgetOf(const FrameWindow& frame);
// RestoreWindowPosition for a top-level widget of the backend's own (the help window).
void RestoreWidgetPosition(QWidget& window, QPoint topLeft);

}  // namespace dravlin::frontend::ui
