#include "frontend/ui/help_window.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include "frontend/ui/qt/dialog_window.h"
#include "frontend/ui/strings.h"
#include "resources/resource_ids.h"

namespace dravlin::frontend::ui {
namespace {

// Help pages by context number; the contents page links to every other page.
const char* PageOf(int context) {
    switch (context) {
        case kHelpFileSelector: return "qrc:/help/file-selector.html";
        case kHelpCabinetInspector: return "qrc:/help/cabinet-inspector.html";
        default: return "qrc:/help/index.html";
    }
}

class HelpViewer : public QWidget {
public:
    HelpViewer() : browser_(new QTextBrowser(this)) {
        setObjectName("helpWindow");
        // The title names the help and its page, so that it is never taken for the program's
        // main window.
        connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
            const QString page = browser_->documentTitle();
            setWindowTitle((page.isEmpty() ? QString::fromStdString(LoadString(kProgramCaption)) : page) +
                           QStringLiteral(" - Help"));
        });
        auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
        auto* back = new QPushButton(QStringLiteral("&Back"), this);
        connect(contents, &QPushButton::clicked, this, [this] { browser_->setSource(QUrl(PageOf(kHelpContents))); });
        connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
        connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
        back->setEnabled(false);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(contents);
        buttons->addWidget(back);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(browser_);
        browser_->setOpenExternalLinks(false);
        resize(560, 480);
    }
    void Show(int context) { browser_->setSource(QUrl(PageOf(context))); }

private:
    QTextBrowser* browser_;
};

QPointer<HelpViewer>& TheViewer() {
    static QPointer<HelpViewer> viewer;
    return viewer;
}

}  // namespace

bool HelpWindow::Open(const Dialog* owner, int context) {
    QPointer<HelpViewer>& viewer = TheViewer();
    if (!viewer) {
        // A window of its own, not owned by the dialogs: help stays usable while a modal dialog is open.
        viewer = new HelpViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, viewer, &QWidget::close);
        // Beside the owner's window where there is room, and wholly on a screen in any case.
        if (owner) {
            const QWidget& window = *WidgetOf(*owner).window();
            RestoreWidgetPosition(*viewer, window.frameGeometry().topRight() + QPoint(16, 0));
        }
    }
    viewer->Show(context);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer->isVisible();
}

void HelpWindow::Quit() {
    if (QPointer<HelpViewer>& viewer = TheViewer()) delete viewer.data();
}

bool HelpWindow::IsOpen() {
    return !TheViewer().isNull();
}

QWidget* HelpWidget() {
    return TheViewer().data();
}

}  // namespace dravlin::frontend::ui
