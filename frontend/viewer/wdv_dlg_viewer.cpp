#include "frontend/viewer/wdv_dlg_viewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QWindow>
#include <memory>

#include "frontend/shell/settings_file.h"
#include "frontend/ui/beep.h"
#include "frontend/ui/wait_cursor.h"
#include "frontend/ui/window_placement.h"
#include "frontend/viewer/viewer_source.h"
#include "frontend/viewer/wdv_dlg_param_viewer.h"

namespace dravlin::frontend {
namespace {

QRect ToQRect(const PixelRect& rect) {
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

// The viewer's smallest frame.
constexpr QSize kMinViewerFrame{int(kMinViewerWidth), int(kMinViewerHeight)};
PixelRect ToPixelRect(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

}  // namespace

WDVDlgViewer* WDVDlgViewer::Create(WDVViewerOpener& opener, ViewerContext context) {
    auto* viewer = new WDVDlgViewer(opener, std::move(context));
    // Set up before its native window exists, as every other window: a top-left corner given
    // then is the frame's, which the window manager places there; once the window exists, the
    // toolkit would take it for the inner area's until the frame is known.
    viewer->EnsureSetUp();
    viewer->show();
    return viewer;
}

WDVDlgViewer::WDVDlgViewer(WDVViewerOpener& opener, ViewerContext context)
    : ui::Dialog("DLG_VIEWER", nullptr), opener_(opener), context_(std::move(context)) {
    // A caption bar, a sizing frame and a maximize box, no system menu.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    laidOutFor_ = size();
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto* text = Control<QPlainTextEdit>(kViewerText);
    // The text is never read back: it may be selected and copied, not changed.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    BindMessages(Messages());
}

std::span<const ui::Message<WDVDlgViewer>> WDVDlgViewer::Messages() {
    static const ui::Message<WDVDlgViewer> table[] = {
        ui::OnClicked(kViewerExit, &WDVDlgViewer::CloseViewer),
        ui::OnClicked(kViewerParameters, &WDVDlgViewer::ChangeParameters),
        ui::OnClicked(kViewerOnTop, &WDVDlgViewer::OnTopClicked),
    };
    return table;
}

void WDVDlgViewer::SetupWindow() {
    const AppSettings& settings = context_.settings;
    assumedFrame_ = ui::WindowFrameMargins(*this);
    setMinimumSize(ui::WithoutFrame(kMinViewerFrame, assumedFrame_));
    UseFont(settings.viewerFixedFont);
    SetChecked(kViewerOnTop, settings.viewerOnTop);
    ApplyOnTop(settings.viewerOnTop);
    if (const std::optional<PixelRect> saved = SavedViewerRect(settings)) {
        restoredFrameSize_ = ui::RestoreWindowGeometry(*this, ToQRect(*saved)).size();
    }
}

void WDVDlgViewer::FitToItsFrame() {
    // The frame of this window may differ from the one assumed before it existed (a sizing
    // frame has a handle that a dialog's frame has not): once the window manager has told it,
    // the inner area is sized so that the frame has the size restored, and the smallest size is
    // the frame's again.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull() || frame == assumedFrame_) return;
    assumedFrame_ = frame;
    setMinimumSize(ui::WithoutFrame(kMinViewerFrame, frame));
    if (restoredFrameSize_.isValid()) resize(ui::WithoutFrame(restoredFrameSize_, frame));
    restoredFrameSize_ = QSize();
}

void WDVDlgViewer::moveEvent(QMoveEvent* event) {
    ui::Dialog::moveEvent(event);
    FitToItsFrame();
}

void WDVDlgViewer::FocusViewer() {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void WDVDlgViewer::ShowViewerText(const QString& text) {
    SetText(kViewerText, text);
}

bool WDVDlgViewer::ViewSource(const std::string& sourcePath, DravlinWindow* statusWindow) {
    std::unique_ptr<WDVBuffer> text;
    {
        ui::WaitCursor wait;
        text = ConvertForViewer(context_.settings, context_.startDirectory, sourcePath, statusWindow);
    }
    if (!text) {
        ui::Beep();
        ShowViewerText();
        return false;
    }
    ShowViewerText(QString::fromStdString(ViewerDisplayText(text->View())));
    return true;
}

void WDVDlgViewer::CloseViewer() {
    closing_ = true;
    close();
}

void WDVDlgViewer::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        event->ignore();
        return;
    }
    SaveViewerPlacement(context_.settings, ToPixelRect(frameGeometry()), IsChecked(kViewerOnTop));
    ui::Dialog::closeEvent(event);
}

void WDVDlgViewer::ChangeParameters() {
    const bool fixedFont = context_.settings.viewerFixedFont;
    {
        WDVDlgParamViewer parameters(this, context_.settings);
        parameters.Execute();
    }
    if (context_.settings.viewerFixedFont != fixedFont) UseFont(context_.settings.viewerFixedFont);
    opener_.RefillViewer();
}

void WDVDlgViewer::OnTopClicked() {
    ApplyOnTop(IsChecked(kViewerOnTop));
}

void WDVDlgViewer::ApplyOnTop(bool onTop) {
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (QWindow* window = windowHandle()) {
        // Straight to the window system: changing a shown widget's flags would hide it.
        overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void WDVDlgViewer::UseFont(bool fixed) {
    Control(kViewerText)->setFont(fixed ? context_.fixedFont : context_.boldFont);
}

ViewerLayout WDVDlgViewer::Layout() const {
    return {laidOutFor_.width(),
            laidOutFor_.height(),
            ToPixelRect(Control(kViewerText)->geometry()),
            ToPixelRect(Control(kViewerExit)->geometry()),
            ToPixelRect(Control(kViewerParameters)->geometry()),
            ToPixelRect(Control(kViewerOnTop)->geometry())};
}

void WDVDlgViewer::PlaceControls(const ViewerLayout& layout) {
    laidOutFor_ = QSize(layout.width, layout.height);
    Control(kViewerText)->setGeometry(ToQRect(layout.text));
    Control(kViewerExit)->setGeometry(ToQRect(layout.exitButton));
    Control(kViewerParameters)->setGeometry(ToQRect(layout.parameters));
    Control(kViewerOnTop)->setGeometry(ToQRect(layout.onTop));
}

void WDVDlgViewer::resizeEvent(QResizeEvent* event) {
    ui::Dialog::resizeEvent(event);
    PlaceControls(LayOutViewer(Layout(), event->size().width(), event->size().height()));
    FitToItsFrame();
}

}  // namespace dravlin::frontend
