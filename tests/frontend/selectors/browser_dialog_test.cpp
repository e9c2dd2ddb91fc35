// The classic file selector offscreen, opened by the main dialog's add and destination buttons
// on the engine's shared library, clicked as a user clicks it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "frontend/selectors/dialog_selectors.h"
#include "frontend/selectors/wdv_browser.h"
#include "frontend/shell/wdv_appli.h"
#include "frontend/shell/wdv_dlg_main.h"
#include "frontend/shell/wdv_dlg_status.h"
#include "frontend/ui/help_window.h"
#include "frontend/ui/qt/dialog_window.h"
#include "frontend/ui/qt/list_widgets.h"
#include "frontend/ui/qt/pictures.h"
#include "frontend/viewer/viewer_layout.h"
#include "frontend/viewer/wdv_dlg_param_viewer.h"
#include "tests/frontend/ui/gui_test_support.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/email_fixture.h"

namespace dravlin::frontend {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// An e-mail whose subject names the file, so that the viewer shows which file it converted.
void WriteMail(const std::string& path, const std::string& subject) {
    // The subject goes into the common header, the mail and its only item, and the body repeats
    // it. A test that finds "Body of b." in the viewer thus knows that b.plx was converted, and
    // not a neighbour in the same directory.
    test::EMailFixture mail;
    mail.common.subject = subject;
    mail.subject = subject;
    mail.authorName = "Ann Example";
    test::EMailItem item;
    item.subject = subject;
    item.text = "Body of " + subject + ".\r\n";
    mail.items.push_back(item);
    mail.WriteTo(path);
}

// The start directory holds cim/mail (a.plx, b.plx, c.plx, notes.txt, old/) and cim/forum; the
// selector opens in cim/mail, the process's current directory.
class BrowserDialogTest : public testing::Test {
protected:
    // The directory tree and the current directory are in place before any selector opens. A fatal
    // failure in here makes GoogleTest skip the test body but still run TearDown, so tests may use
    // main_ without checking it.
    void SetUp() override {
        fs::create_directories(dir_.File("cim/mail/old"));
        fs::create_directories(dir_.File("cim/forum"));
        for (const char* name : {"a", "b", "c"}) WriteMail(dir_.File(std::string("cim/mail/") + name + ".plx"), name);
        std::ofstream(dir_.File("cim/mail/notes.txt")) << "notes";
        // Remembered for TearDown, because the current directory belongs to the whole process and
        // would otherwise carry over into the next test.
        before_ = fs::current_path();
        fs::current_path(Mail());
        appli_ = std::make_unique<WDVAppli>();
        appli_->SetStartDirectory(dir_.Path());
        // The application gets only a pointer, so selectors_ has to outlive appli_. The order of
        // the members and the reset in TearDown both ensure that.
        appli_->SetSelectors(&selectors_);
        ASSERT_TRUE(appli_->Start());
        main_ = appli_->MainDialog();
        // Clicks and focus checks need a window that is really shown, so the test waits for the
        // frame window before it touches the dialog.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ui::WidgetOf(*appli_->FrameWindow())));
        // Chooses the classic selector for the add and destination buttons. WithSelector depends
        // on it, since it accepts no dialog but a WDVBrowser.
        main_->SetChecked(kIdClassicSelector, true);
    }
    // The application goes first, while its directories still exist. The process then leaves the
    // temporary tree before dir_, a member destroyed after TearDown, goes away.
    void TearDown() override {
        appli_.reset();
        fs::current_path(before_);
        ui_test::ForgetMessageBoxes();
    }

    std::string Mail() const { return dir_.File("cim/mail"); }
    Names Sources() const { return SourceEntries(*main_); }
    // Replaces the whole list. An empty argument just clears it, which lets a loop over several
    // cases compare the list with what the current case added.
    void SetEntries(const Names& entries) {
        auto* list = main_->Control<ui::ListBox>(kIdSources);
        list->ResetContent();
        for (const std::string& entry : entries) list->AddItem(entry);
    }

    // Presses the button of the main dialog and runs `act` on the selector it opens.
    void WithSelector(int button, const std::function<void(WDVBrowser&)>& act) {
        // Stays false when the button opens nothing or another kind of dialog. Without the check
        // after the click, the expectations in `act` could be skipped unnoticed.
        bool opened = false;
        // Registered before the click, because the lines after the click already expect the
        // selector to have been opened, used and closed when Click returns.
        ui_test::OnNextModal([&](QWidget* modal) {
            auto* browser = dynamic_cast<WDVBrowser*>(ui::DialogWindow::DialogOf(modal));
            ASSERT_NE(browser, nullptr) << modal->metaObject()->className();
            opened = true;
            EXPECT_EQ(QApplication::activeModalWidget(), &ui::WidgetOf(*browser));
            // Window modality blocks the parent windows only, not the whole application. The
            // viewer opened from the selector relies on this to stay usable.
            EXPECT_EQ(ui::WidgetOf(*browser).windowModality(), Qt::WindowModal);
            act(*browser);
            // Ends the modal dialog for an `act` that only looked at it. A fatal assertion inside
            // `act` returns from `act` alone, so this line still closes the selector; after OK or
            // Escape it is already hidden and gets no second command.
            if (browser->IsVisible()) browser->Command(ui::kIdCancel);
        });
        ui_test::Click(ui::ControlOf(*main_, button));
        EXPECT_TRUE(opened);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    static ui::OwnerDrawnList& List(WDVBrowser& browser, int id) { return *browser.Control<ui::OwnerDrawnList>(id); }
    // Reads the WDVFile attached to each row rather than any drawn text, because the list draws
    // its items itself.
    static Names FileNames(WDVBrowser& browser) {
        Names names;
        ui::OwnerDrawnList& files = List(browser, kBrowserFiles);
        for (int i = 0; i < files.Count(); ++i) names.push_back(files.Data<WDVFile>(i)->name);
        return names;
    }
    // The names come in row order, root first, so an index into the result is also a row of the
    // list. DirectoryRow builds on that.
    static Names DirectoryNames(WDVBrowser& browser) {
        Names names;
        ui::OwnerDrawnList& list = List(browser, kBrowserDirectories);
        for (int i = 0; i < list.Count(); ++i) names.push_back(list.Data<WDVDirectory>(i)->name);
        return names;
    }
    // Gives the first row with this name, or the number of rows when there is none. Callers that
    // cannot be sure of the name compare the result with Count() before they use it as a row.
    static int DirectoryRow(WDVBrowser& browser, const std::string& name) {
        const Names names = DirectoryNames(browser);
        return int(std::find(names.begin(), names.end(), name) - names.begin());
    }
    // A click on the row of the list; with Ctrl it adds the row to the selection.
    static void ClickRow(ui::ListBox& list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The item's rectangle is in viewport coordinates, so the click must go to the viewport
        // and not to the list widget around it.
        ui::ListWidget& widget = list.Widget();
        const QRect place = widget.visualItemRect(widget.item(row));
        QTest::mouseClick(widget.viewport(), Qt::LeftButton, modifiers, place.center());
    }
    static void DoubleClickRow(ui::ListBox& list, int row) {
        ui::ListWidget& widget = list.Widget();
        // The point is taken once, before the first click, so that both clicks land on the same
        // spot even if selecting the row redraws the list.
        const QPoint where = widget.visualItemRect(widget.item(row)).center();
        QTest::mouseClick(widget.viewport(), Qt::LeftButton, Qt::NoModifier, where);
        QTest::mouseDClick(widget.viewport(), Qt::LeftButton, Qt::NoModifier, where);
    }
    static void ChooseFileType(WDVBrowser& browser, int row) {
        // Qt emits activated only for a user's own choice, and setCurrentIndex does not send it.
        // Both steps are needed: the first changes the shown row, the second tells the selector
        // about it.
        auto* types = ui::ControlOf<QComboBox>(browser, kBrowserFileType);
        types->setCurrentIndex(row);
        emit types->activated(row);  // as the user's choice in the list
    }

    // Members are destroyed in reverse order, so the temporary directory goes last and the
    // application before the selectors it points to. main_ is borrowed from appli_ and is invalid
    // once TearDown has reset it.
    test::TempDir dir_;
    fs::path before_;
    DialogSelectors selectors_;
    std::unique_ptr<WDVAppli> appli_;
    WDVDlgMain* main_ = nullptr;
};

TEST_F(BrowserDialogTest, OpensInTheCurrentDirectoryWithItsTreeAndFiles) {
    WithSelector(kIdAddSources, [&](WDVBrowser& browser) {
        EXPECT_EQ(ui::WidgetOf(browser).windowTitle(), "WinDravlin 1.0 - Source files selector");
        EXPECT_EQ(browser.Text(kBrowserPath), Mail());
        EXPECT_EQ(FileNames(browser), (Names{"a.plx", "b.plx", "c.plx"}));
        const Names directories = DirectoryNames(browser);
        // The root, cim, forum and mail make at least four rows; the directories that lead to the
        // temporary directory add more, so the exact number depends on the host.
        ASSERT_GE(directories.size(), 4u);
        EXPECT_EQ(directories.front(), "/");
        ui::OwnerDrawnList& tree = List(browser, kBrowserDirectories);
        const int mail = DirectoryRow(browser, "mail");
        // DirectoryRow returns Count() for a missing name, so this stops the test before the row
        // is used as an index.
        ASSERT_LT(mail, tree.Count());
        EXPECT_EQ(tree.SelectedIndices(), std::vector<int>{mail});
        EXPECT_EQ(directories[size_t(mail) - 1], "forum");  // cim's children, sorted, mail collapsed
        auto* drives = browser.Control<ui::DropDownList>(kBrowserDrives);
        EXPECT_EQ(drives->CurrentIndex(), 0);
        EXPECT_EQ(drives->Data<WDVDrive>(0)->rootName, "/");
        EXPECT_EQ(ui::ControlOf<QComboBox>(browser, kBrowserFileType)->count(), 6);
        EXPECT_EQ(ui::ControlOf<QComboBox>(browser, kBrowserFileType)->currentText(), "E-Mail messages (*.plx)");
        ui_test::SaveScreenshot(ui::WidgetOf(browser), "file-selector");

        // Row 5 is "All files (*.*)". The list then gains notes.txt, while the subdirectory old
        // still stays out of it.
        ChooseFileType(browser, 5);
        EXPECT_EQ(FileNames(browser), (Names{"a.plx", "b.plx", "c.plx", "notes.txt"}));
        ui_test::SaveScreenshot(ui::WidgetOf(browser), "file-selector-all-files");
    });
}

// Some of the three, all of them or none: the two picked files, or the directory's pattern.
TEST_F(BrowserDialogTest, OkAddsThePickedFilesOrTheDirectoryWithItsPattern) {
    // `rows` are the rows to click, in ascending order so that they compare equal to
    // SelectedIndices(), and `added` is what the main dialog's source list must hold afterwards.
    struct Case {
        std::vector<int> rows;
        Names added;
    };
    const Case cases[] = {
        {{0, 2}, {Mail() + "/a.plx", Mail() + "/c.plx"}},
        {{0, 1, 2}, {Mail() + "/*.plx"}},
        {{}, {Mail() + "/*.plx"}},
    };
    for (const Case& c : cases) {
        // Without this the entries of the previous case would still be in the list and the
        // comparison below would fail.
        SetEntries({});
        WithSelector(kIdAddSources, [&](WDVBrowser& browser) {
            ui::OwnerDrawnList& files = List(browser, kBrowserFiles);
            for (size_t i = 0; i < c.rows.size(); ++i) {
                // The plain first click starts a new selection and each Ctrl click extends it. For
                // rows 0 and 2 that leaves row 1 unselected between them.
                ClickRow(files, c.rows[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
            }
            EXPECT_EQ(files.SelectedIndices(), c.rows);
            ui_test::Click(ui::ControlOf(browser, ui::kIdOk));
            EXPECT_FALSE(browser.IsVisible());
        });
        // Two of three files give two full paths. All three give the single entry "*.plx" in
        // cim/mail, the same as picking none.
        EXPECT_EQ(Sources(), c.added);
    }
}

TEST_F(BrowserDialogTest, CancelAddsNothing) {
    WithSelector(kIdAddSources, [&](WDVBrowser& browser) {
        // A file is picked first, so that the empty list at the end shows that Escape dropped a
        // real choice.
        ClickRow(List(browser, kBrowserFiles), 1);
        QTest::keyClick(&ui::WidgetOf(browser), Qt::Key_Escape);
        EXPECT_FALSE(browser.IsVisible());
    });
    EXPECT_TRUE(Sources().empty());
}

TEST_F(BrowserDialogTest, TheTreeOpensAndClosesByDoubleClickPlusAndMinus) {
    WithSelector(kIdAddSources, [&](WDVBrowser& browser) {
        ui::OwnerDrawnList& tree = List(browser, kBrowserDirectories);
        // The number of rows depends on the host's path to the temporary directory, so every later
        // check is relative to it.
        const int count = tree.Count();
        const int mail = DirectoryRow(browser, "mail");
        DoubleClickRow(tree, mail);
        EXPECT_EQ(tree.Count(), count + 1);
        EXPECT_EQ(DirectoryNames(browser)[size_t(mail) + 1], "old");
        QTest::keyClick(&tree.Widget(), Qt::Key_Plus);  // "+" on an expanded directory changes nothing
        EXPECT_EQ(tree.Count(), count + 1);
        ui_test::SaveScreenshot(ui::WidgetOf(browser), "file-selector-expanded");

        // Collapsing cim removes forum, mail and old.
        const int cim = DirectoryRow(browser, "cim");
        // The click selects cim, and the keys that follow act on the selected directory. cim holds
        // directories but no files of its own, hence the empty file list.
        ClickRow(tree, cim);
        EXPECT_EQ(browser.Text(kBrowserPath), dir_.File("cim"));
        EXPECT_TRUE(FileNames(browser).empty());
        QTest::keyClick(&tree.Widget(), Qt::Key_Minus);
        // Opening mail had made count + 1 rows. Closing cim takes away three of them, which leaves
        // count - 2.
        EXPECT_EQ(tree.Count(), count - 2);
        QTest::keyClick(&tree.Widget(), Qt::Key_Plus);
        // Opening cim again brings back its direct children forum and mail only. mail returns
        // collapsed, so old is not shown and the number is the initial one.
        EXPECT_EQ(tree.Count(), count);
    });
}

TEST_F(BrowserDialogTest, TheViewerFollowsTheSelectionAndItsParametersOpenFromIt) {
    WithSelector(kIdAddSources, [&](WDVBrowser& browser) {
        ui_test::Click(ui::ControlOf(browser, kBrowserView));
        WDVDlgViewer* viewer = browser.Viewer();
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ui::WidgetOf(*viewer)));
        // Reads the text anew at each call, since every click on the file list may change what the
        // viewer shows.
        auto shown = [&] { return ui::ControlOf<QPlainTextEdit>(*viewer, kViewerText)->toPlainText(); };
        EXPECT_EQ(shown(), "No file to display...");

        ui::OwnerDrawnList& files = List(browser, kBrowserFiles);
        ClickRow(files, 1);
        EXPECT_TRUE(shown().contains("Body of b.")) << shown().toStdString();
        EXPECT_TRUE(ui::WidgetOf(*viewer).isEnabled());  // the selector is modal to the main dialog only
        ui_test::SaveScreenshot(ui::WidgetOf(*viewer), "file-selector-viewer");
        // The Ctrl click adds c.plx to b.plx, and with two files picked the viewer shows a message
        // instead of a file. The same click again takes c.plx out, and b.plx is converted and
        // shown once more.
        ClickRow(files, 2, Qt::ControlModifier);
        EXPECT_EQ(shown(), "I can display only one file at a time...");
        ClickRow(files, 2, Qt::ControlModifier);
        EXPECT_TRUE(shown().contains("Body of b."));

        // The dialog's type is kept in a flag rather than asserted in the callback, so that Escape
        // is sent and the dialog closes whatever it turns out to be.
        bool parameters = false;
        ui_test::OnNextModal([&](QWidget* modal) {
            parameters = dynamic_cast<WDVDlgParamViewer*>(ui::DialogWindow::DialogOf(modal)) != nullptr;
            ui_test::SaveScreenshot(*modal, "file-selector-viewer-parameters");
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        ui_test::Click(ui::ControlOf(*viewer, kViewerParameters));
        EXPECT_TRUE(parameters);

        // The view button gives the open viewer the focus instead of a second one.
        ui_test::Click(ui::ControlOf(browser, kBrowserView));
        // Comparing the pointers shows that the viewer is the same object and was not closed and
        // created again.
        EXPECT_EQ(browser.Viewer(), viewer);
    });
}

TEST_F(BrowserDialogTest, TheDestinationSelectorChoosesADirectoryAndTheRootAsSlash) {
    // A value that no selector here would give, so the later comparison shows that OK replaced the
    // text.
    main_->SetText(kIdDestination, "/before");
    WithSelector(kIdChooseDestination, [&](WDVBrowser& browser) {
        EXPECT_EQ(ui::WidgetOf(browser).windowTitle(), "WinDravlin 1.0 - Destination path selector");
        // Choosing a destination needs the directory tree and the drives but no files, so the file
        // list, the file types, their group boxes and the view button are all hidden.
        for (int id : {kBrowserFiles, kBrowserFileType, kBrowserView, kBrowserFilesGroup, kBrowserTypeGroup}) {
            EXPECT_FALSE(ui::ControlOf(browser, id)->isVisible()) << id;
        }
        // With the file controls hidden the window is cut off just where they began, 4 pixels past
        // the left edge of the files group.
        EXPECT_EQ(ui::WidgetOf(browser).width(), ui::ControlOf(browser, kBrowserFilesGroup)->x() + 4);
        ui_test::SaveScreenshot(ui::WidgetOf(browser), "destination-selector");
        ui_test::Click(ui::ControlOf(browser, ui::kIdOk));
    });
    // Nothing was clicked in the tree, so OK gives the directory in which the selector opened.
    EXPECT_EQ(main_->Text(kIdDestination), Mail());
    EXPECT_EQ(ui::WidgetOf(*main_).focusWidget(), ui::ControlOf(*main_, kIdDestination));

    WithSelector(kIdChooseDestination, [&](WDVBrowser& browser) {
        // Row 0 is the root, the one directory whose path keeps its closing slash.
        ClickRow(List(browser, kBrowserDirectories), 0);
        EXPECT_EQ(browser.Text(kBrowserPath), "/");
        ui_test::Click(ui::ControlOf(browser, ui::kIdOk));
    });
    EXPECT_EQ(main_->Text(kIdDestination), "/");
    // OK made the chosen directory current for the selectors, not for the process.
    EXPECT_EQ(fs::current_path(), Mail());
    WithSelector(kIdChooseDestination, [&](WDVBrowser& browser) { EXPECT_EQ(browser.Text(kBrowserPath), "/"); });
}

TEST_F(BrowserDialogTest, OkMakesTheDirectoryCurrentSoTheNextSelectorOpensThere) {
    WithSelector(kIdAddSources, [&](WDVBrowser& browser) {
        ClickRow(List(browser, kBrowserDirectories), DirectoryRow(browser, "forum"));
        // forum is empty, so OK has nothing picked out of nothing. That still counts as the whole
        // directory and adds its pattern, as the check below expects.
        EXPECT_TRUE(FileNames(browser).empty());
        ui_test::Click(ui::ControlOf(browser, ui::kIdOk));
    });
    EXPECT_EQ(Sources(), Names{dir_.File("cim/forum") + "/*.plx"});
    WithSelector(kIdAddSources,
                 [&](WDVBrowser& browser) { EXPECT_EQ(browser.Text(kBrowserPath), dir_.File("cim/forum")); });
    // The process stays where it started: a directory browsed holds no mount busy.
    EXPECT_EQ(fs::current_path(), Mail());
}

// Another drive: the selector shows it and OK picks from it, and the next selector opens on it,
// while the process's working directory stays where the program started.
TEST_F(BrowserDialogTest, ChangingTheDriveLeavesTheWorkingDirectoryAlone) {
    // Row 1 of the drive list is used below and exists only on a host with at least two drives.
    if (platform::HostDrives().size() < 2) GTEST_SKIP() << "this host has a single drive";
    WithSelector(kIdAddSources, [&](WDVBrowser& browser) {
        auto* drives = browser.Control<ui::DropDownList>(kBrowserDrives);
        // The drive belongs to this selector's own list, so the pointer is used only while the
        // selector is open.
        const auto* other = drives->Data<WDVDrive>(1);
        drives->Widget().setCurrentIndex(1);
        emit drives->Widget().activated(1);  // as the user's choice in the list
        EXPECT_EQ(browser.Text(kBrowserPath), other->rootName);
        // Choosing a drive replaces the tree: its first row is now the root of the other drive.
        EXPECT_EQ(DirectoryNames(browser).front(), other->rootName);
        EXPECT_EQ(fs::current_path(), Mail());
        ui_test::Click(ui::ControlOf(browser, ui::kIdOk));
    });
    EXPECT_EQ(fs::current_path(), Mail());
    WithSelector(kIdAddSources, [&](WDVBrowser& browser) {
        EXPECT_EQ(browser.Control<ui::DropDownList>(kBrowserDrives)->CurrentIndex(), 1);
    });
}

// A name or a path too long for its control can still be read: each directory's tip is its
// whole path, and the path field shows the end of the path, the directory chosen.
TEST_F(BrowserDialogTest, LongNamesAreReadableAndThePathFieldShowsItsEnd) {
    // 120 characters stay under the usual limit of 255 bytes for a file name.
    const std::string name(120, 'n');
    // Created before the selector opens, because the tree is read at that moment.
    fs::create_directories(dir_.File("cim/" + name));
    WithSelector(kIdAddSources, [&](WDVBrowser& browser) {
        ui::OwnerDrawnList& tree = List(browser, kBrowserDirectories);
        const int row = DirectoryRow(browser, name);
        ASSERT_LT(row, tree.Count());
        EXPECT_EQ(tree.Widget().item(row)->toolTip().toStdString(), dir_.File("cim/" + name));
        EXPECT_EQ(tree.Widget().item(0)->toolTip(), "/");
        ClickRow(tree, row);
        auto* path = ui::ControlOf<QLineEdit>(browser, kBrowserPath);
        EXPECT_EQ(path->text().toStdString(), dir_.File("cim/" + name));
        // A QLineEdit scrolls to keep its cursor visible, so a cursor at the end of the text
        // brings the end of the path into view.
        EXPECT_EQ(path->cursorPosition(), path->text().size());  // scrolled to its end
        // A directory opened in the tree gives its children their tips too.
        DoubleClickRow(tree, DirectoryRow(browser, "mail"));
        EXPECT_EQ(tree.Widget().item(DirectoryRow(browser, "old"))->toolTip().toStdString(), dir_.File("cim/mail/old"));
        ui_test::SaveScreenshot(ui::WidgetOf(browser), "file-selector-long-name");
    });
}

TEST_F(BrowserDialogTest, ThePositionIsSavedAndComesBackOnTheScreen) {
    QPoint left;
    WithSelector(kIdAddSources, [&](WDVBrowser& browser) {
        ui::WidgetOf(browser).move(40, 30);
        // Read back after the move instead of assuming 40 and 30, since a window system may place
        // the window elsewhere.
        left = ui::WidgetOf(browser).pos();
    });
    // WithSelector has closed the selector with Cancel by now, so the position is saved without OK
    // too.
    const WindowPosition saved = main_->Settings().windowPositions[kFileSelectorPosition];
    EXPECT_EQ(QPoint(saved.x, saved.y), left);
    WithSelector(kIdAddSources, [&](WDVBrowser& browser) { EXPECT_EQ(ui::WidgetOf(browser).pos(), left); });

    // Saved far off the screen: it comes back wholly on it.
    main_->Settings().windowPositions[kFileSelectorPosition] = {5000, 4000, 0, 0};
    WithSelector(kIdAddSources, [&](WDVBrowser& dialog) {
        const QDialog& browser = ui::WidgetOf(dialog);
        const QRect screen = browser.screen()->availableGeometry();
        // The frame geometry includes the title bar and borders, and the available geometry leaves
        // out task bars and docks, so the whole window has to fit and not just its contents.
        EXPECT_TRUE(screen.contains(browser.frameGeometry()))
            << browser.x() << "," << browser.y() << " " << browser.width() << "x" << browser.height() << " screen "
            << screen.width() << "x" << screen.height() << " frame " << browser.frameGeometry().width() << "x"
            << browser.frameGeometry().height();
    });
}

TEST_F(BrowserDialogTest, HelpOpensAtTheSelectorsPage) {
    WithSelector(kIdAddSources, [&](WDVBrowser& browser) { ui_test::Click(ui::ControlOf(browser, 998)); });
    // Checked after the selector has closed: the help window outlives the dialog that opened it,
    // and Quit below keeps it from staying open into the next test.
    ASSERT_NE(ui::HelpWidget(), nullptr);
    EXPECT_TRUE(main_->State().helpOpened);
    ui::HelpWindow::Quit();
}

// The pictures of the three lists at the sizes they were drawn for, shown side by side.
TEST(BrowserPictures, DrivesFoldersAndTheDocumentAtTheirSizes) {
    const std::vector<std::pair<int, ui::Size>> pictures = {
        {10, {23, 13}}, {20, {23, 13}}, {30, {23, 13}}, {35, {23, 13}},
        {40, {16, 12}}, {50, {16, 12}}, {60, {16, 12}}, {70, {10, 12}},
    };
    QLabel row;
    // Eight cells of 30 by 20 make 240 by 20 logical pixels, stored as 480 by 40 for a ratio of 2.
    QPixmap strip(QSize(8 * 30, 20) * 2);
    // Set before the painter begins, so that the painter's coordinates are logical pixels and the
    // pictures are drawn at double resolution.
    strip.setDevicePixelRatio(2);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    int x = 4;
    for (const auto& [picture, size] : pictures) {
        EXPECT_EQ(ui::PictureSize(picture), size) << picture;
        ui::DrawPicture(painter, picture, QPoint(x, 4));
        // A picture is at most 23 wide, so a step of 30 leaves a gap of 7. The last one starts at
        // 4 + 7 * 30 = 214 and ends at 224, inside the 240 of the strip.
        x += 30;
    }
    // Painting must be finished before the pixmap is handed to the label.
    painter.end();
    row.setPixmap(strip);
    row.resize(strip.deviceIndependentSize().toSize());
    ui_test::SaveScreenshot(row, "file-selector-pictures");
}

}  // namespace
}  // namespace dravlin::frontend
