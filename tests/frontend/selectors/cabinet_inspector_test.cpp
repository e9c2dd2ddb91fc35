// The cabinet inspector on the real controls, offscreen, on the engine's shared library: the
// sample cabinet's folders and messages, the fields, the viewer following the selection, OK's
// files, the directory chooser and the key file's failures, a failing message list, a folder
// of thousands of messages, its place, help, its drawing, and the main dialog's add button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>

#include "dravlinw.h"
#include "frontend/selectors/dialog_selectors.h"
#include "frontend/selectors/wdv_cabinet_inspector.h"
#include "frontend/shell/settings_file.h"
#include "frontend/shell/source_list_commands.h"
#include "frontend/shell/wdv_appli.h"
#include "frontend/shell/wdv_dlg_main.h"
#include "frontend/ui/beep.h"
#include "frontend/ui/help_window.h"
#include "frontend/ui/qt/dialog_window.h"
#include "frontend/ui/qt/list_widgets.h"
#include "frontend/viewer/viewer_source.h"
#include "platform/windows1252.h"
#include "tests/frontend/ui/gui_test_support.h"
#include "tests/frontend/viewer/viewer_fixtures.h"
#include "tests/support/engine_run.h"
#include "tools/bench_cabinet/bench_cabinet.h"
#include "tools/fixtures/cabinet_fixture.h"

namespace dravlin::frontend {
namespace {

// Drives the cabinet inspector with mouse clicks and checks what its lists, fields, viewer and OK
// give back. The first fixture builds the dialog from its own members, so a test fills in the
// settings, list functions and chooser answers before opening it and reads the outcome from the
// same members afterwards. Tests that look at an open inspector show it through Open; those that
// expect the opening to fail call Execute, with the message box answers queued beforehand. The
// second fixture starts the program from a settings file and reaches the inspector through the add
// button, acting on modal windows from callbacks registered before the click.
const std::string kSampleCabinet = DRAVLIN_SAMPLES_DIR "/cabinet/CABINET";
constexpr int kInBasket = 0, kForums = 3, kNews = 4;
const QString kMissingKeyFile = QStringLiteral(
    "I can't find the File Cabinet database! Please locate the directory containing the CABINET.DAT file...");
const QString kDamagedKeyFile = QStringLiteral(
    "The File Cabinet database is probably corrupted! You'd better first 'rebuild indexes' in CIM program...");

// Fails every message list of a folder named NEWS.003 as a message that cannot be read would.
uint16_t NewsFails(const char* folder, void* block, uint32_t size) {
    // Just the last part of the path is compared. Other folders still go to the engine, so a test
    // can fill the message list from one folder before the failing one is chosen.
    if (std::filesystem::path(folder).filename() == "NEWS.003") return LIST_BAD_MESSAGE;
    return DLL_GETMESSAGELISTEX(folder, block, size);
}

// The Ctrl key as the program's next question about it finds it: the modifiers of the last input
// event, here a click on a window that does nothing with it.
void HoldCtrl(bool held) {
    // Created at the first call, when the application object already exists, and kept for later
    // calls. A widget built during static initialization would come before the QApplication that
    // Qt requires.
    static QWidget* probe = [] {
        auto* widget = new QWidget;
        widget->resize(20, 20);
        widget->show();
        return widget;
    }();
    QTest::mouseClick(probe, Qt::LeftButton, held ? Qt::ControlModifier : Qt::NoModifier);
}

QColor ToQColor(const ui::Color& color) {
    return QColor(color.red, color.green, color.blue);
}

// Empties the chain while collecting its names. Nothing in the loop moves head on: deleting a
// WDVFile advances the head pointer it hangs from. The parameter is therefore a reference to the
// very pointer the inspector was given; with a copy, the loop would go on reading a deleted node.
std::vector<std::string> FilesOf(WDVFile*& head) {
    std::vector<std::string> names;
    while (head != nullptr) {
        names.push_back(head->name);
        delete head;
    }
    return names;
}

class CabinetInspectorTest : public testing::Test {
protected:
    // The engine is started once for the whole suite and ended after its last test, so the tests
    // share one initialized engine.
    static void SetUpTestSuite() { DRAVLININIT(); }
    static void TearDownTestSuite() { DRAVLINEXIT(); }
    // Ctrl-clicks of a test leave the Ctrl key down for the next inspector's set-up.
    void SetUp() override { HoldCtrl(false); }
    void TearDown() override { ui_test::ForgetMessageBoxes(); }

    // The chooser callback captures the fixture, so an inspector built from this context must not
    // outlive it. What the inspector writes to settings and state is read back through the
    // fixture's own members.
    InspectorContext Context() {
        return {{settings, brushes, fixedFont, boldFont, start.Path(), state, mainDialog},
                [this](ui::Dialog&, std::string_view caption, WDVBuffer& directory) {
                    chooserCaptions.emplace_back(caption);
                    // An empty script means the user cancels. Otherwise the front answer is used
                    // up, so two entries serve two questions in order and a third question would
                    // be cancelled.
                    if (chooserAnswers.empty()) return false;
                    directory.Assign(chooserAnswers.front());
                    chooserAnswers.erase(chooserAnswers.begin());
                    return true;
                },
                lists};
    }

    // The inspector set up and shown as Execute shows it, without its event loop.
    WDVCabinetInspector& Open() {
        // The inspector gets the address of files, not its value: that is where OK stores the head
        // of the chain.
        inspector = std::make_unique<WDVCabinetInspector>(nullptr, Context(), &files);
        // When set-up reports failure the dialog is not shown, but the object is still returned. A
        // caller that expects success has to check something itself, such as the folder count.
        if (inspector->EnsureSetUp()) {
            inspector->Show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&ui::WidgetOf(*inspector)));
        }
        return *inspector;
    }

    ui::OwnerDrawnList& List(int id) { return *inspector->Control<ui::OwnerDrawnList>(id); }
    void ClickItem(int listId, int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ui::ListWidget& list = List(listId).Widget();
        // The click goes to viewport coordinates, so the row has to be scrolled into view first.
        // Without this, the last of 3,000 messages would lie far below the visible area and the
        // click would miss it.
        list.scrollToItem(list.item(index));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, list.visualItemRect(list.item(index)).center());
    }
    std::vector<std::string> Subjects() {
        std::vector<std::string> subjects;
        ui::OwnerDrawnList& list = List(kInspectorMessages);
        for (int i = 0; i < list.Count(); ++i) {
            // The item data are the message nodes themselves, whose text is in Windows-1252.
            // Converting to UTF-8 lets accented subjects be compared with the literals in the
            // tests.
            subjects.push_back(platform::Windows1252ToUtf8(list.Data<WDVMessage>(i)->subject));
        }
        return subjects;
    }
    std::string Field(int id) { return inspector->Text(id); }
    // Owner, date and type in one string, so a single comparison covers all three. "||" means that
    // all of them are empty.
    std::string Fields() { return Field(kInspectorOwner) + "|" + Field(kInspectorDate) + "|" + Field(kInspectorType); }

    test::TempDir start;
    AppSettings settings;
    ui::ListBrushes brushes{{0, 0, 128}, {255, 255, 255}};
    ui::Font fixedFont{ui::Font::Face::FixedPitch, 9, false};
    ui::Font boldFont{ui::Font::Face::Dialog, 9, true};
    ShellState state;
    // The main dialog that the inspector opens help beside.
    ui::Dialog mainDialog{"DLG_MAIN", nullptr};
    // A test that replaces a list function does it before Open, because the context is put
    // together there.
    CabinetLists lists;
    std::vector<std::string> chooserCaptions;
    std::vector<std::string> chooserAnswers;
    WDVFile* files = nullptr;
    // Declared last, so it is destroyed first, while the settings, brushes, state and chain head
    // it was given still exist.
    std::unique_ptr<WDVCabinetInspector> inspector;
};

TEST_F(CabinetInspectorTest, TheSampleCabinetShowsItsFoldersAndAFoldersMessagesWithTheirFields) {
    settings.cabinetPath = kSampleCabinet;
    WDVCabinetInspector& dialog = Open();
    EXPECT_EQ(ui::WidgetOf(dialog).windowTitle(), "Dravlin for Windows 1.0 - Cabinet inspector");
    ui::OwnerDrawnList& folders = List(kInspectorFolders);
    std::vector<std::string> names;
    for (int i = 0; i < folders.Count(); ++i)
        names.push_back(platform::Windows1252ToUtf8(folders.Data<WDVFolder>(i)->name));
    EXPECT_EQ(names, (std::vector<std::string>{"  In  Basket", "  Out Basket", "Filed mail", "Forum discussions",
                                               "News & caf\u00E9s"}));
    EXPECT_EQ(List(kInspectorMessages).Count(), 0) << "empty until a folder is chosen";

    ClickItem(kInspectorFolders, kForums);
    EXPECT_EQ(Subjects(),
              (std::vector<std::string>{"Re: Fromages pour No\u00EBl", "14400 modem drops carrier",
                                        "Sourdough starter keeps failing", "Blossom end rot on early tomatoes"}));
    // Choosing a folder fills the message list but picks no message, so the fields stay empty.
    EXPECT_EQ(Fields(), "||");
    ClickItem(kInspectorMessages, 0);
    EXPECT_EQ(Fields(), "H\u00E9l\u00E8ne Beaulieu|12/19/97|Forum msg");
    ui_test::SaveScreenshot(ui::WidgetOf(dialog), "cabinet_inspector_folder_open");  // the README's picture
    // Ctrl toggles one row and leaves the others alone. The picked rows go from {0} to {0, 3}
    // here, then to {3} when row 0 is clicked again, and to {1, 3} after row 1.
    ClickItem(kInspectorMessages, 3, Qt::ControlModifier);
    EXPECT_EQ(Fields(), "||") << "two messages picked";
    ClickItem(kInspectorMessages, 0, Qt::ControlModifier);
    EXPECT_EQ(Fields(), "Marguerite Olsson|05/11/96|Forum msg");
    ClickItem(kInspectorMessages, 1, Qt::ControlModifier);
    ui_test::SaveScreenshot(ui::WidgetOf(dialog), "cabinet-inspector");

    files = new WDVFile("stale", nullptr);  // the chain head is overwritten, not added to
    // A second pointer to the node, because OK replaces the value of files and the test must still
    // be able to free it.
    WDVFile* stale = files;
    dialog.Command(ui::kIdOk);
    EXPECT_EQ(ui::WidgetOf(dialog).result(), ui::kIdOk);
    delete stale;
    const std::string folder = kSampleCabinet + "/FORUMS.002/";
    // Row 3 was picked before row 1, yet MODEM.MSG comes first: the chain follows the order of the
    // list, not the order of the clicks.
    EXPECT_EQ(FilesOf(files), (std::vector<std::string>{folder + "MODEM.MSG", folder + "TOMATOES.MSG"}));
}

TEST_F(CabinetInspectorTest, TheTypeAndDateFieldsShowTheShortLabelAndEightCharacters) {
    settings.cabinetPath = kSampleCabinet;
    Open();
    // The first two members are rows to click and the last is the text Fields should give. For
    // example {3, 2} opens the forum folder, picks its third message and expects the label of a
    // thread rather than of a single message.
    struct Case {
        int folder;
        int message;
        const char* fields;
    };
    const Case cases[] = {
        {kInBasket, 0, "Am\u00E9lie C\u00F4t\u00E9|10/04/97|E-Mail"},
        {kForums, 2, "CompuServe|03/14/96|Forum thrd"},
        {kNews, 0, "TRAVEL|11/23/96|Display art."},
        {kNews, 3, "Wirtschaftsdienst|01/02/01|News story"},
    };
    for (const Case& c : cases) {
        // The folder comes first in each round, since choosing it replaces the message list and
        // the message row counts within that folder.
        ClickItem(kInspectorFolders, c.folder);
        ClickItem(kInspectorMessages, c.message);
        EXPECT_EQ(Fields(), c.fields);
    }
}

TEST_F(CabinetInspectorTest, OkWithNothingPickedEndsWithAnEmptyChain) {
    settings.cabinetPath = kSampleCabinet;
    WDVCabinetInspector& dialog = Open();
    ClickItem(kInspectorFolders, kForums);
    WDVFile stale("stale", nullptr);
    // The old head lives on the stack, so OK must neither free it nor leave it in place. With
    // nothing picked the head still has to be written, as null.
    files = &stale;
    ui_test::Click(ui::ControlOf(dialog, ui::kIdOk));
    EXPECT_EQ(ui::WidgetOf(dialog).result(), ui::kIdOk);
    EXPECT_EQ(files, nullptr);
}

TEST_F(CabinetInspectorTest, TheViewerFollowsTheSelectionAndClosesWithTheInspector) {
    settings.cabinetPath = kSampleCabinet;
    WDVCabinetInspector& dialog = Open();
    ClickItem(kInspectorFolders, kForums);
    ui_test::Click(ui::ControlOf(dialog, kInspectorView));
    // A watch rather than a plain pointer, so that the last check can ask whether the viewer still
    // exists without touching a destroyed object.
    ui::Dialog::Watch<WDVDlgViewer> viewer = dialog.Viewer();
    ASSERT_TRUE(viewer);
    // Reads the control anew at every call, so the same lambda shows how the text changes after
    // each click.
    auto shown = [&] { return ui::ControlOf<QPlainTextEdit>(*viewer.get(), kViewerText)->toPlainText(); };
    EXPECT_EQ(shown(), "No file to display...");

    ClickItem(kInspectorMessages, 2);
    const std::string thread = kSampleCabinet + "/FORUMS.002/SOURDOUG.THD";
    // The expected text is built from the same file through the command line's view, so the check
    // holds the inspector's viewer to the same display without repeating the file's contents here.
    EXPECT_EQ(shown(), QString::fromStdString(ViewerDisplayText(CommandLineView(thread, settings))));
    ui_test::SaveScreenshot(ui::WidgetOf(*viewer.get()), "cabinet-inspector-viewer");
    ClickItem(kInspectorMessages, 0, Qt::ControlModifier);
    EXPECT_EQ(shown(), "I can display only one file at a time...");
    // Both clicks take a row away: the picked rows go from {0, 2} to {2} and then to none, which
    // brings back the text for no file.
    ClickItem(kInspectorMessages, 0, Qt::ControlModifier);
    ClickItem(kInspectorMessages, 2, Qt::ControlModifier);
    EXPECT_EQ(shown(), "No file to display...");

    ui_test::Click(ui::ControlOf(dialog, kInspectorView));  // the second time brings the first viewer forward
    EXPECT_EQ(dialog.Viewer(), viewer.get());
    EXPECT_EQ(shown(), "No file to display...");
    inspector.reset();
    // Deferred deletions wait for an event loop, and none runs here. Delivering them by hand lets
    // a viewer that was marked for deletion really go before the watch is asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viewer) << "closing the inspector closes its viewer";
}

TEST_F(CabinetInspectorTest, WithoutACabinetPathTheChooserIsAskedAndCancellingItEndsTheInspector) {
    // Queued before Execute, which does not return until the box has been answered.
    ui_test::AnswerMessageBox(QMessageBox::Ok);
    files = nullptr;
    inspector = std::make_unique<WDVCabinetInspector>(nullptr, Context(), &files);
    EXPECT_EQ(inspector->Execute(), ui::kIdCancel);
    // One box and one chooser question: cancelling the chooser ends the opening instead of
    // starting another round.
    EXPECT_EQ(ui_test::MessageBoxCount(), 1);
    const ui_test::SeenMessageBox box = ui_test::LastMessageBox();
    EXPECT_EQ(box.text, kMissingKeyFile);
    EXPECT_EQ(box.title, "WinDravlin 1.0 - Attention !");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(chooserCaptions, std::vector<std::string>{"WinDravlin 1.0 - CompuServe path?"});
    EXPECT_EQ(files, nullptr);
    EXPECT_EQ(settings.cabinetPath, "");
}

TEST_F(CabinetInspectorTest, CtrlHeldWhileItOpensForgetsTheCabinetPath) {
    settings.cabinetPath = kSampleCabinet;
    // Pressed before the inspector is built, because the key is looked at while it opens. The
    // saved path is valid, so the missing key file below can come just from the path having been
    // dropped.
    HoldCtrl(true);
    ui_test::AnswerMessageBox(QMessageBox::Ok);
    inspector = std::make_unique<WDVCabinetInspector>(nullptr, Context(), &files);
    EXPECT_EQ(inspector->Execute(), ui::kIdCancel);
    HoldCtrl(false);
    EXPECT_EQ(ui_test::LastMessageBox().text, kMissingKeyFile);
    EXPECT_EQ(chooserCaptions.size(), 1u);
    EXPECT_EQ(settings.cabinetPath, "");
}

TEST_F(CabinetInspectorTest, TheChosenDirectoryIsTriedAndKept) {
    settings.cabinetPath = start.File("nothing here");
    // Three directories are tried in turn: the saved one fails, the temporary directory fails, the
    // sample cabinet succeeds. That makes two boxes and two chooser questions.
    chooserAnswers = {start.Path(), kSampleCabinet};  // the first holds no key file either
    ui_test::AnswerMessageBox(QMessageBox::Ok);
    ui_test::AnswerMessageBox(QMessageBox::Ok);
    Open();
    EXPECT_EQ(chooserCaptions.size(), 2u);
    EXPECT_EQ(ui_test::MessageBoxCount(), 2);
    EXPECT_FALSE(inspector->HasEnded());
    EXPECT_EQ(List(kInspectorFolders).Count(), 5);
    // The directory that worked is stored, neither the one saved before nor the first answer.
    EXPECT_EQ(settings.cabinetPath, kSampleCabinet);
}

TEST_F(CabinetInspectorTest, ADamagedKeyFileIsSaidAndForgotten) {
    test::CabinetFixture fixture;
    fixture.keyFile = {{"MAIL", "001", "Mail"}};
    fixture.WriteTo(start.Path());
    // Overwrites the key file of a complete cabinet, so the folders are in order and just the key
    // file is refused. The stream is a temporary that closes at the end of the statement, which
    // puts the bytes on disk before the inspector reads them.
    std::ofstream(start.File("CABINET/CABINET.DAT"), std::ios::binary)
        << test::KeyFileBytes(fixture.keyFile, "NO KEYFILE");
    settings.cabinetPath = start.File("CABINET");
    ui_test::AnswerMessageBox(QMessageBox::Ok);
    inspector = std::make_unique<WDVCabinetInspector>(nullptr, Context(), &files);
    EXPECT_EQ(inspector->Execute(), ui::kIdCancel);
    EXPECT_EQ(ui_test::LastMessageBox().text, kDamagedKeyFile);
    EXPECT_EQ(ui_test::LastMessageBox().icon, QMessageBox::Critical);
    // Unlike a missing key file, a damaged one does not lead to the chooser: the inspector ends
    // after the message and the path is cleared.
    EXPECT_TRUE(chooserCaptions.empty());
    EXPECT_EQ(settings.cabinetPath, "");
}

TEST_F(CabinetInspectorTest, AFailingMessageListKeepsThePreviousFoldersMessages) {
    settings.cabinetPath = kSampleCabinet;
    lists.messages = NewsFails;
    Open();
    // A folder that lists correctly comes first, with one message picked, so that there are
    // contents and fields for the failure to preserve.
    ClickItem(kInspectorFolders, kInBasket);
    ClickItem(kInspectorMessages, 0);
    ui_test::AnswerMessageBox(QMessageBox::Ok);
    // The counter is compared with its value before the click, so beeps from earlier tests do not
    // matter.
    const int beeps = ui::BeepsSounded();
    ClickItem(kInspectorFolders, kNews);
    ASSERT_EQ(ui_test::MessageBoxCount(), 1);
    EXPECT_EQ(ui::BeepsSounded(), beeps);  // the one box without the beep
    const ui_test::SeenMessageBox box = ui_test::LastMessageBox();
    EXPECT_EQ(box.text, "Pb DLL_GetMessageList 103");
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    // The selection has moved to the news folder while the messages and fields below still belong
    // to the In Basket. After a failure the two lists do not describe the same folder.
    EXPECT_EQ(List(kInspectorFolders).SelectedIndices(), std::vector<int>{kNews});
    EXPECT_EQ(Subjects(), std::vector<std::string>{"Recette de la tarte aux pommes"});
    EXPECT_EQ(Fields(), "Am\u00E9lie C\u00F4t\u00E9|10/04/97|E-Mail");
}

TEST_F(CabinetInspectorTest, AFolderOfThousandsOfMessagesListsEveryMessage) {
    constexpr size_t kMessages = 3000;
    const std::string folder = tools::WriteLargeFolderCabinet(start.Path(), kMessages);
    settings.cabinetPath = start.File("CABINET");
    WDVCabinetInspector& dialog = Open();
    // Row 2 is the first folder from the key file, after the two baskets.
    ClickItem(kInspectorFolders, 2);
    // Stops the test on a wrong count, because the lines below click and read the last row by its
    // index.
    ASSERT_EQ(List(kInspectorMessages).Count(), int(kMessages));
    EXPECT_EQ(dialog.Messages().Size(), kMessages);
    // The last in the engine's order, which sorts the names: "999.msg" after "2999.msg".
    ClickItem(kInspectorMessages, int(kMessages) - 1);
    EXPECT_EQ(List(kInspectorMessages).Data<WDVMessage>(int(kMessages) - 1)->fileName, folder + "/999.msg");
    EXPECT_NE(Field(kInspectorType), "");
    ui_test::SaveScreenshot(ui::WidgetOf(dialog), "cabinet-inspector-large-folder");
}

TEST_F(CabinetInspectorTest, ACabinetOfThousandsOfFoldersOpensWhole) {
    test::CabinetFixture fixture;  // about 1,500 folders fill the 16-bit block
    for (int i = 0; i < 3000; ++i)
        fixture.keyFile.push_back({"F" + std::to_string(i), "001", "Folder " + std::to_string(i)});
    fixture.WriteTo(start.Path());
    settings.cabinetPath = start.File("CABINET");
    Open();
    EXPECT_EQ(ui_test::MessageBoxCount(), 0);
    // 3,000 folders from the key file and the two baskets make 3,002 rows. The last row is 3001
    // and holds the folder numbered 2999, so neither end of the list was lost.
    ASSERT_EQ(List(kInspectorFolders).Count(), 3002);
    EXPECT_EQ(List(kInspectorFolders).Data<WDVFolder>(3001)->name, "Folder 2999");
}

TEST_F(CabinetInspectorTest, ItOpensWhereItWasAndRecordsWhereItEnds) {
    settings.cabinetPath = kSampleCabinet;
    settings.windowPositions[kCabinetInspectorPosition] = {140, 60, 0, 0};
    WDVCabinetInspector& dialog = Open();
    EXPECT_EQ(ui::WidgetOf(dialog).pos(), QPoint(140, 60));
    // Moved away from the opening place, so the position checked at the end must have been
    // recorded on closing and cannot be the one set at the start. Cancel records it too.
    ui::WidgetOf(dialog).move(90, 110);
    ui_test::Click(ui::ControlOf(dialog, ui::kIdCancel));
    EXPECT_EQ(ui::WidgetOf(dialog).result(), ui::kIdCancel);
    EXPECT_EQ(settings.windowPositions[kCabinetInspectorPosition], (WindowPosition{90, 110, 0, 0}));
}

TEST_F(CabinetInspectorTest, HelpOpensAtTheInspectorsPage) {
    settings.cabinetPath = kSampleCabinet;
    WDVCabinetInspector& dialog = Open();
    ui_test::Click(ui::ControlOf(dialog, kIdHelp));
    EXPECT_TRUE(state.helpOpened);
    ASSERT_NE(ui::HelpWidget(), nullptr);
    EXPECT_TRUE(ui::HelpWidget()->findChild<QTextBrowser*>()->source().fileName() == "cabinet-inspector.html");
    // The help window is reached through static functions and not through the inspector, so it is
    // closed here rather than left open for the tests that follow.
    ui::HelpWindow::Quit();
}

TEST_F(CabinetInspectorTest, ListsDrawTheFolderPictureAndTheSelectionInTheMainDialogsBrushes) {
    settings.cabinetPath = kSampleCabinet;
    Open();
    ClickItem(kInspectorFolders, kForums);
    ClickItem(kInspectorMessages, 1);
    for (const int id : {kInspectorFolders, kInspectorMessages}) {
        ui::ListWidget& list = List(id).Widget();
        const QImage image = list.viewport()->grab().toImage();
        const int selected = id == kInspectorFolders ? kForums : 1;
        const QRect item = list.visualItemRect(list.item(selected));
        // A row that is not selected, for comparison: row 1 when folder 3 is selected, row 0 when
        // message 1 is.
        const QRect other = list.visualItemRect(list.item(selected == 1 ? 0 : 1));
        // Sampled two pixels from the right edge at mid-height, to get the row's background and
        // not its text or picture.
        EXPECT_EQ(image.pixelColor(item.right() - 2, item.center().y()), ToQColor(brushes.highlight)) << id;
        EXPECT_EQ(image.pixelColor(other.right() - 2, other.center().y()), ToQColor(brushes.window)) << id;
        if (id == kInspectorFolders) {
            // The yellow of the folder picture, inside it at (left + 2, top + 2).
            const QColor folder = image.pixelColor(other.left() + 2 + 8, other.top() + 2 + 8);
            // Limits rather than one exact colour: strong red and green with clearly weaker blue
            // is yellow, whichever shade the picture has at that point.
            EXPECT_TRUE(folder.red() > 200 && folder.green() > 200 && folder.blue() < 160)
                << folder.name().toStdString();
        }
    }
}

// The main dialog's add button in cabinet mode, with the program's own selectors: the inspector,
// and the classic selector in directory mode as its directory chooser.
class AddFromCabinetTest : public testing::Test {
protected:
    // Writes the cabinet path to the settings file in the temporary directory, then starts a new
    // program there, so the path arrives the way a saved one does. The start directory and the
    // selectors have to be set before the program starts. False means that saving, starting or
    // showing the main window failed.
    bool Start(const std::string& cabinetPath) {
        AppSettings saved;
        saved.cabinetPath = cabinetPath;
        bool written = false;
        if (!SaveSettings(SettingsFilePath(start.Path()), saved, written)) return false;
        appli = std::make_unique<WDVAppli>();
        appli->SetStartDirectory(start.Path());
        appli->SetSelectors(&selectors);
        if (!appli->Start()) return false;
        return QTest::qWaitForWindowExposed(&ui::WidgetOf(*appli->FrameWindow()));
    }
    void TearDown() override { ui_test::ForgetMessageBoxes(); }

    test::TempDir start;
    // The program keeps a pointer to the selectors, so they are declared before it and destroyed
    // after it.
    DialogSelectors selectors;
    std::unique_ptr<WDVAppli> appli;
};

TEST_F(AddFromCabinetTest, ThePickedMessagesJoinTheSourceList) {
    ASSERT_TRUE(Start(kSampleCabinet));
    WDVDlgMain& main = *appli->MainDialog();
    bool opened = false;
    // Registered before the click on the add button, which does not return until the modal
    // inspector has ended. The callback has to do all the picking and close the dialog itself.
    ui_test::OnNextModal([&](QWidget* modal) {
        auto* inspector = dynamic_cast<WDVCabinetInspector*>(ui::DialogWindow::DialogOf(modal));
        ASSERT_NE(inspector, nullptr);
        opened = QApplication::activeModalWidget() == &ui::WidgetOf(*inspector);
        ui::ListWidget* folders = &inspector->Control<ui::OwnerDrawnList>(kInspectorFolders)->Widget();
        // Row 2 is the filed mail, the folder MAIL.001 that the source path below starts from.
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, folders->visualItemRect(folders->item(2)).center());
        ui::ListWidget* messages = &inspector->Control<ui::OwnerDrawnList>(kInspectorMessages)->Widget();
        QTest::mouseClick(messages->viewport(), Qt::LeftButton, {},
                          messages->visualItemRect(messages->item(0)).center());
        ui_test::Click(ui::ControlOf(*inspector, ui::kIdOk));
    });
    ui_test::Click(ui::ControlOf(main, kIdAddSources));
    EXPECT_TRUE(opened);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* sources = main.Control<ui::ListBox>(kIdSources);
    ASSERT_EQ(sources->Count(), 1);
    EXPECT_EQ(sources->ItemText(0), kSampleCabinet + "/MAIL.001/REPLY.PLX");
    // Ending with OK records the window's place in the main dialog's settings, as Cancel does in
    // the test of the inspector alone.
    EXPECT_TRUE(main.Settings().windowPositions[kCabinetInspectorPosition].HasPosition());
}

// The directory chooser starts in the current directory, which its OK chooses.
class CurrentDirectory {
public:
    // The old directory is saved in the initializer list, before the body changes it. The
    // destructor brings it back at the end of the scope, even when a failed assertion leaves the
    // test early.
    explicit CurrentDirectory(const std::string& path) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~CurrentDirectory() { std::filesystem::current_path(saved_); }

private:
    std::filesystem::path saved_;
};

TEST_F(AddFromCabinetTest, WithoutACabinetPathTheClassicSelectorChoosesTheDirectory) {
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "chosen" : "cancelled");
        ASSERT_TRUE(Start(""));
        const CurrentDirectory current(kSampleCabinet);
        WDVDlgMain& main = *appli->MainDialog();
        ui_test::AnswerMessageBox(QMessageBox::Ok);  // 1021
        QString chooserTitle;
        // Stays -1 if the inspector never gets to its callback, which tells a cancelled chooser
        // apart from an inspector with an empty folder list.
        int folders = -1;
        ui_test::OnNextModal([&](QWidget* chooser) {
            chooserTitle = chooser->windowTitle();
            const ui::Dialog* dialog = ui::DialogWindow::DialogOf(chooser);
            ASSERT_NE(dialog, nullptr) << chooser->metaObject()->className();
            ui_test::Click(ui::ControlOf(*dialog, choose ? ui::kIdOk : ui::kIdCancel));
        });
        // The second callback is registered just for the round that chooses a directory. After a
        // cancelled chooser no inspector appears, and the callback would be left waiting for a
        // later window.
        if (choose) {
            ui_test::OnNextModal([&](QWidget* modal) {
                auto* inspector = dynamic_cast<WDVCabinetInspector*>(ui::DialogWindow::DialogOf(modal));
                ASSERT_NE(inspector, nullptr) << modal->metaObject()->className();
                folders = inspector->Control<ui::OwnerDrawnList>(kInspectorFolders)->Count();
                ui_test::Click(ui::ControlOf(*inspector, ui::kIdCancel));
            });
        }
        ui_test::Click(ui::ControlOf(main, kIdAddSources));
        EXPECT_EQ(ui_test::LastMessageBox().text, kMissingKeyFile);
        EXPECT_EQ(chooserTitle, "WinDravlin 1.0 - CompuServe path?");
        EXPECT_EQ(folders, choose ? 5 : -1);
        // The chosen directory is kept even though the inspector itself is then cancelled.
        EXPECT_EQ(main.Settings().cabinetPath, choose ? kSampleCabinet : "");
        EXPECT_EQ(main.Control<ui::ListBox>(kIdSources)->Count(), 0) << "nothing added";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The next round starts another program, so this one goes first, and the recorded boxes go
        // with it so that the last box seen belongs to its own round.
        appli.reset();
        ui_test::ForgetMessageBoxes();
    }
}

}  // namespace
}  // namespace dravlin::frontend
