// The help window: the contents and the pages of contexts 3 and 4, one window, closed on quit.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include "frontend/ui/dialog.h"
#include "frontend/ui/help_window.h"
#include "frontend/ui/qt/dialog_window.h"
#include "tests/frontend/ui/gui_test_support.h"

namespace dravlin::frontend::ui {
namespace {

TEST(HelpTest, OpensAtTheContentsOrAtAContextAndQuits) {
    struct Case {
        int context;
        const char* page;
        const char* heading;
    };
    const Case cases[] = {
        {kHelpContents, "index.html", "Contents"},
        {kHelpFileSelector, "file-selector.html", "The classic file selector"},
        {kHelpCabinetInspector, "cabinet-inspector.html", "The cabinet inspector"},
        {42, "index.html", "Contents"},
    };
    QWidget* first = nullptr;
    for (const Case& c : cases) {
        ASSERT_TRUE(HelpWindow::Open(nullptr, c.context));
        QWidget* window = HelpWidget();
        ASSERT_NE(window, nullptr);
        if (!first) first = window;
        EXPECT_EQ(window, first);  // one help window, whatever is asked
        auto* browser = window->findChild<QTextBrowser*>();
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->source().fileName(), c.page);
        EXPECT_TRUE(browser->toPlainText().contains(c.heading)) << c.page;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravlin for Windows 1.0 - %1 - Help").arg(c.heading));
        // Each page as it shows: screenshots/help-index.png, help-file-selector.png, ...
        ui_test::SaveScreenshot(*window, "help-" + QString(c.page).section('.', 0, 0));
    }
    ui_test::SaveScreenshot(*HelpWidget(), "help-window");
    HelpWindow::Quit();
    EXPECT_EQ(HelpWidget(), nullptr);
    HelpWindow::Quit();  // quitting a closed help window is no error
}

// The owner: a dialog of its own, sized below in pixels.
const resources::DialogRegistration kOwnerDialog{{"DLG_HELP_OWNER", "Owner", {0, 0, 80, 40}, {}}};

// Beside its owner where there is room, else moved wholly onto the screen.
TEST(HelpTest, OpensBesideItsOwnerAndWhollyOnTheScreen) {
    Dialog owner("DLG_HELP_OWNER", nullptr);
    QDialog& window = WidgetOf(owner);
    window.setFixedSize(150, 100);
    const QRect screen = window.screen()->availableGeometry();
    struct Case {
        QPoint ownerAt;
        bool beside;
    };
    const Case cases[] = {{screen.topLeft() + QPoint(10, 10), true}, {QPoint(screen.right() - 160, 40), false}};
    for (const Case& c : cases) {
        window.move(c.ownerAt);
        owner.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(HelpWindow::Open(&owner, kHelpContents));
        const QRect help = HelpWidget()->frameGeometry();
        EXPECT_TRUE(screen.contains(help))
            << help.x() << "," << help.y() << " " << help.width() << "x" << help.height();
        if (c.beside) {
            EXPECT_EQ(help.left(), window.frameGeometry().right() + 16);
        }
        HelpWindow::Quit();
    }
}

}  // namespace
}  // namespace dravlin::frontend::ui
