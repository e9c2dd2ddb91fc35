// The main dialog offscreen, on the engine's shared library: the defaults, the option rules on
// clicks, the hint line under the mouse, help, the about box, the exit and the closing frame,
// the restored position, and the start-ups that end at the version check or the initialisation.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dravlinw.h"
#include "frontend/shell/settings_file.h"
#include "frontend/shell/wdv_appli.h"
#include "frontend/shell/wdv_dlg_main.h"
#include "frontend/ui/help_window.h"
#include "frontend/ui/list_box.h"
#include "frontend/ui/qt/dialog_window.h"
#include "frontend/ui/strings.h"
#include "tests/frontend/shell/fake_engine.h"
#include "tests/frontend/ui/gui_test_support.h"

namespace dravlin::frontend {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings untranslated, so two reads compare byte for byte. A file that
// cannot be opened reads as empty text instead of ending the test.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the whole program against a temporary start directory that belongs to one test. The
// directory is declared before the application and so is destroyed after it, which leaves the
// program a place to write to until its end. The dialog and frame pointers are borrowed from the
// application: they are set by a successful Start and must not be used once appli_ is reset.
class MainDialogTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a directory for the settings
    // and viewer files.
    void SetUp() override { ASSERT_TRUE(directory_.isValid()); }

    // Starts the program in the temporary start directory; false when its set-up ended it.
    bool Start(EngineEntryPoints engine = WDVAppli::RealEngine()) {
        // A second Start in one test builds the new application before the assignment destroys the
        // old one, so a test that starts repeatedly resets appli_ first.
        appli_ = std::make_unique<WDVAppli>(engine);
        // Must come before the application's own Start, which already loads the settings file from
        // this directory.
        appli_->SetStartDirectory(start());
        // On this path dialog_ and frame_ are not assigned. A test of a failed start has to reach
        // the frame through appli_ instead.
        if (!appli_->Start()) return false;
        dialog_ = appli_->MainDialog();
        frame_ = &ui::WidgetOf(*appli_->FrameWindow());
        // Waits until the window is shown, since focus, mouse and position checks need a live
        // window. A time-out also gives false, so ASSERT_TRUE(Start()) covers both cases.
        return QTest::qWaitForWindowExposed(frame_);
    }
    void Click(int id) { ui_test::Click(*dialog_, id); }
    QWidget* Control(int id) const { return ui::ControlOf(*dialog_, id); }
    bool Checked(int id) const { return dialog_->IsChecked(id); }
    bool Enabled(int id) const { return dialog_->IsControlEnabled(id); }
    std::string start() const { return directory_.path().toStdString(); }
    fs::path file(const char* name) const { return fs::path(start()) / name; }
    // Call this before Start, so that the program finds the file. The assertion inside leaves only
    // this helper, not the calling test.
    void WriteSettings(const AppSettings& settings) {
        bool saved = false;
        ASSERT_TRUE(SaveSettings(SettingsFilePath(start()), settings, saved));
    }

    QTemporaryDir directory_;
    std::unique_ptr<WDVAppli> appli_;
    WDVDlgMain* dialog_ = nullptr;
    QWidget* frame_ = nullptr;
};

TEST_F(MainDialogTest, WithoutSettingsFileTheDialogShowsTheDefaults) {
    ASSERT_TRUE(Start());
    ui_test::SaveScreenshot(*frame_, "main-dialog");
    EXPECT_EQ(frame_->windowTitle(), "Dravlin for Windows 1.0");
    EXPECT_EQ(frame_->size(), ui::WidgetOf(*dialog_).size());
    // Equal minimum and maximum sizes mean that the user cannot resize the frame.
    EXPECT_EQ(frame_->minimumSize(), frame_->maximumSize());
    EXPECT_FALSE(frame_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(frame_->windowIcon().isNull());

    EXPECT_EQ(dialog_->Control<ui::ListBox>(kIdSources)->Count(), 0);
    for (int id : {kIdDestination, kIdSingleFileName, kIdExtension, kIdHintLine})
        EXPECT_EQ(dialog_->Text(id), "") << id;
    EXPECT_EQ(dialog_->Text(kIdLeftMargin), "0");
    EXPECT_EQ(dialog_->Text(kIdLineLength), "80");
    for (int id : {kIdIntoMultipleFiles, kIdSameNames, kIdAppend, kIdAnsi, kIdGenerateMessage, kIdGenerateHeader,
                   kIdLineWrap, kIdCabinetSelector}) {
        EXPECT_TRUE(Checked(id)) << id;
    }
    for (int id : {kIdIntoSingleFile, kIdOtherExtension, kIdOem, kIdMaximumHeader, kIdMessageMap, kIdDatabaseExport,
                   kIdClassicSelector}) {
        EXPECT_FALSE(Checked(id)) << id;
    }
    EXPECT_FALSE(Enabled(kIdAppend));  // on, but only for a single file
    for (int id : {kIdSameNames, kIdOtherExtension, kIdExtension, kIdLeftMargin, kIdLineLength})
        EXPECT_TRUE(Enabled(id));
    EXPECT_EQ(dialog_->Control<ui::ListBox>(kIdSources)->HorizontalExtent(), 1000);
    // Every hint fits the hint line.
    const QWidget* hintLine = Control(kIdHintLine);
    // Tries a whole range of control ids instead of a list of known ones, so a hint added for
    // another id below 2000 is measured too. Ids without a string are skipped, and widths are
    // taken in the hint line's own font.
    for (int id = 0; id < 2000; ++id) {
        if (ui::HasString(HintStringId(id))) {
            EXPECT_LE(
                hintLine->fontMetrics().horizontalAdvance(QString::fromStdString(ui::LoadString(HintStringId(id)))),
                hintLine->width())
                << id;
        }
    }

    // The input limits.
    for (auto [id, limit] : {std::pair{kIdDestination, 256},
                             {kIdSingleFileName, 12},
                             {kIdLeftMargin, 2},
                             {kIdLineLength, 3},
                             {kIdExtension, 3}}) {
        dialog_->SetText(id, "");
        // 300 keystrokes exceed even the largest limit, 256, so every field has to cut the input.
        // The limit is one of length only: the margin takes two letters x here, and whether the
        // text is a number is left to the checks before a run.
        QTest::keyClicks(Control(id), QString(300, 'x'));
        EXPECT_EQ(dialog_->Text(id).size(), static_cast<size_t>(limit)) << id;
    }
}

// The clicks build on one another: each block starts from the check marks that the block before it
// left, so steps cannot be reordered or removed on their own.
TEST_F(MainDialogTest, OptionRulesFollowTheClicks) {
    ASSERT_TRUE(Start());
    // From the defaults, where message, header and line wrap are on, the export has to switch off
    // three options at once.
    Click(kIdDatabaseExport);
    ui_test::SaveScreenshot(*frame_, "main-dialog-database-export");
    EXPECT_TRUE(Checked(kIdDatabaseExport));
    for (int id : {kIdGenerateMessage, kIdGenerateHeader, kIdMaximumHeader, kIdMessageMap, kIdLineWrap}) {
        EXPECT_FALSE(Checked(id)) << id;
    }
    // The margin and line length fields follow the line wrap, which the export has just switched
    // off.
    EXPECT_FALSE(Enabled(kIdLeftMargin));
    EXPECT_FALSE(Enabled(kIdLineLength));
    // The exclusion works in both directions: switching the wrap on takes the export away and
    // gives the two number fields back.
    Click(kIdLineWrap);
    EXPECT_TRUE(Checked(kIdLineWrap));
    EXPECT_FALSE(Checked(kIdDatabaseExport));
    EXPECT_TRUE(Enabled(kIdLeftMargin));
    EXPECT_TRUE(Enabled(kIdLineLength));

    // Maximum header info implies the header; the header off takes it away.
    ASSERT_FALSE(Checked(kIdGenerateHeader));
    // The header was cleared by the export and is confirmed to be off above, so its check mark
    // after this click can only come from the maximum option.
    Click(kIdMaximumHeader);
    EXPECT_TRUE(Checked(kIdMaximumHeader));
    EXPECT_TRUE(Checked(kIdGenerateHeader));
    Click(kIdGenerateHeader);
    EXPECT_FALSE(Checked(kIdGenerateHeader));
    EXPECT_FALSE(Checked(kIdMaximumHeader));

    // The message map excludes the message, the headers and the export, not the wrap.
    Click(kIdGenerateMessage);
    Click(kIdGenerateHeader);
    Click(kIdMessageMap);
    EXPECT_TRUE(Checked(kIdMessageMap));
    for (int id : {kIdGenerateMessage, kIdGenerateHeader, kIdMaximumHeader, kIdDatabaseExport})
        EXPECT_FALSE(Checked(id));
    EXPECT_TRUE(Checked(kIdLineWrap));
    // Here too the exclusion works backwards: choosing the message drops the message map.
    Click(kIdGenerateMessage);
    EXPECT_FALSE(Checked(kIdMessageMap));

    // The four radio pairs are independent.
    Click(kIdOem);
    Click(kIdClassicSelector);
    EXPECT_TRUE(Checked(kIdOem) && !Checked(kIdAnsi));
    EXPECT_TRUE(Checked(kIdClassicSelector) && !Checked(kIdCabinetSelector));
    EXPECT_TRUE(Checked(kIdIntoMultipleFiles) && Checked(kIdSameNames));
}

TEST_F(MainDialogTest, OutputModeRulesAndTheirFocus) {
    ASSERT_TRUE(Start());
    Click(kIdIntoSingleFile);
    // Choosing the single file by mouse moves the focus on to the name field, ready for typing.
    EXPECT_EQ(QApplication::focusWidget(), Control(kIdSingleFileName));
    EXPECT_TRUE(Enabled(kIdAppend));
    // The naming controls apply to multiple files only, so all three are disabled in single-file
    // mode.
    for (int id : {kIdSameNames, kIdOtherExtension, kIdExtension}) EXPECT_FALSE(Enabled(id));
    Click(kIdIntoMultipleFiles);
    EXPECT_FALSE(Enabled(kIdAppend));
    EXPECT_TRUE(Enabled(kIdExtension));
    // Into the extension: another extension.
    Click(kIdExtension);
    EXPECT_TRUE(Checked(kIdOtherExtension));
    EXPECT_FALSE(Checked(kIdSameNames));
    // Goes back to the same names first, so that the next click really changes the radio button
    // and its focus move can be seen.
    Click(kIdSameNames);
    Click(kIdOtherExtension);
    EXPECT_EQ(QApplication::focusWidget(), Control(kIdExtension));
    // Into the name field by the keyboard (Append is disabled and passed over): a single file.
    dialog_->FocusControl(kIdIntoMultipleFiles);
    // Shift+Tab walks backwards from the radio button. The key goes to whichever widget has the
    // focus, as real typing would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Control(kIdSingleFileName));
    // Gaining the focus is enough to switch the mode; nothing was clicked or typed in the name
    // field.
    EXPECT_TRUE(Checked(kIdIntoSingleFile));
    EXPECT_FALSE(Checked(kIdIntoMultipleFiles));
    EXPECT_FALSE(Enabled(kIdSameNames));
}

TEST_F(MainDialogTest, TheHintLineFollowsTheMouseAndEmptiesOverAGroupBox) {
    ASSERT_TRUE(Start());
    QTest::mouseMove(Control(kIdGenerateMessage), QPoint(10, 4));
    EXPECT_EQ(dialog_->Text(kIdHintLine), "Extract the message body...");
    ui_test::SaveScreenshot(*frame_, "main-dialog-hint");
    QTest::mouseMove(Control(kIdRun));
    EXPECT_EQ(dialog_->Text(kIdHintLine), "Launch the conversion process...");
    // A Qt scroll area receives the mouse in its viewport child, which Qt gives this object name.
    // The move must be aimed at that child, not at the list box around it.
    QTest::mouseMove(Control(kIdSources)->findChild<QWidget*>("qt_scrollarea_viewport"), QPoint(5, 5));
    EXPECT_EQ(dialog_->Text(kIdHintLine), "The list of source files to convert...");
    // Puts a hint back on the line first, so that the empty text checked next shows a hint being
    // cleared and not one that was never set.
    QTest::mouseMove(Control(kIdGenerateMessage), QPoint(10, 4));
    // The empty area of the group box " &Parameters ", right of the character set buttons.
    QTest::mouseMove(&dialog_->Window(), dialog_->Window().ToPixels({292, 60, 1, 1}).topLeft());
    EXPECT_EQ(dialog_->Text(kIdHintLine), "");
    // The focus does not move the hint.
    QTest::mouseMove(Control(kIdAbout));
    dialog_->FocusControl(kIdDestination);
    // The destination field has the focus now, yet the hint still belongs to the About button
    // under the mouse.
    EXPECT_EQ(dialog_->Text(kIdHintLine), "About Dravlin for Windows 1.0...");
}

TEST_F(MainDialogTest, ExitRecordsThePositionDeletesTheViewerFileSavesClosesHelpAndReleasesTheEngine) {
    ASSERT_TRUE(Start());
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the exit has to delete it.
    std::ofstream(file("viewer.tmp")) << "text of the last view";
    Click(kIdHelp);
    ASSERT_NE(ui::HelpWidget(), nullptr);
    EXPECT_TRUE(ui::HelpWidget()->isVisible());
    EXPECT_TRUE(appli_->State().helpOpened);
    ui_test::SaveScreenshot(*ui::HelpWidget(), "help-contents");
    frame_->move(150, 100);
    // Reads the position back instead of relying on 150, 100, because a platform may place the
    // frame elsewhere. The saved value is compared with this one.
    const QPoint where = frame_->pos();
    EXPECT_EQ(DRAVLININIT(), ENGINE_ALREADY_READY);  // the engine runs with its buffers

    Click(kIdExit);
    EXPECT_FALSE(frame_->isVisible());
    EXPECT_FALSE(fs::exists(file("viewer.tmp")));
    EXPECT_EQ(ui::HelpWidget(), nullptr);
    // Loads the file from disk, so the checks see what was written and not what the program still
    // holds in memory.
    const std::optional<AppSettings> saved = LoadSettings(SettingsFilePath(start()));
    ASSERT_TRUE(saved);
    // The last two numbers, the size, stay 0 for the main window, whose size is fixed.
    EXPECT_EQ(saved->windowPositions[kMainWindowPosition], (WindowPosition{where.x(), where.y(), 0, 0}));
    EXPECT_TRUE(appli_->State().settingsSaved);

    // The application has to be gone before the engine is asked again, since the buffers are held
    // until the main dialog ends.
    appli_.reset();
    EXPECT_EQ(DRAVLINEXIT(), ENGINE_NOT_READY);  // the main dialog's end released the buffers
}

TEST_F(MainDialogTest, AltEExits) {
    ASSERT_TRUE(Start());
    // Qt delivers shortcuts only within the active window, so the frame is activated before Alt+E
    // is sent.
    QApplication::setActiveWindow(frame_);
    QTest::keyClick(frame_, Qt::Key_E, Qt::AltModifier);
    // The exit may finish after the key event has returned, so the test lets events run until the
    // frame is hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame_->isVisible(); }));
    // No settings file was written before the start, so its presence shows that the shortcut takes
    // the saving exit.
    EXPECT_TRUE(fs::exists(file("wdravlin.ini")));
}

TEST_F(MainDialogTest, ASettingsFileReadsBackIdenticallyAndPlacesTheWindow) {
    AppSettings settings;
    settings.sourceList = {"/cim/mail/*.plx", "/cim/forum/0001.thd"};
    settings.destinationPath = "/home/user/Out";
    settings.singleFile = kIntoSingleFile;
    settings.singleFileName = "All.txt";
    settings.extension = "txt";
    settings.naming = kOtherExtension;
    settings.append = false;
    settings.leftMargin = "5";
    settings.lineLength = "72";
    settings.characterSet = kCharacterSetOem;
    settings.generateMessage = false;
    // The header option is left at its default, on, because maximum header info implies it. With
    // the header off, the dialog could not show this combination.
    settings.maximumHeader = true;
    settings.lineWrap = false;
    settings.viewerLineLength = 100;
    settings.viewerFixedFont = true;
    settings.viewerOnTop = true;
    settings.selectorMode = kClassicFileSelector;
    settings.cabinetPath = "/cim";
    // The first entry is the main window's, checked against the frame below. Only the last one
    // carries a size.
    settings.windowPositions = {WindowPosition{120, 80, 0, 0}, {10, 20, 0, 0}, {30, 40, 0, 0}, {40, 30, 600, 420}};
    WriteSettings(settings);
    // The bytes before the start are the measure for the file that the exit writes again.
    const std::string written = ReadFile(file("wdravlin.ini"));

    ASSERT_TRUE(Start());
    EXPECT_EQ(frame_->pos(), QPoint(120, 80));
    // Gathers the settings back from the running dialog, so a value lost on the way into or out of
    // the controls makes the comparison fail.
    EXPECT_EQ(dialog_->CollectSettings(), settings);
    EXPECT_FALSE(Enabled(kIdLeftMargin));  // the start-up rules: no line wrap
    EXPECT_TRUE(Enabled(kIdAppend));       // a single file
    ui_test::SaveScreenshot(*frame_, "main-dialog-loaded");
    Click(kIdExit);
    // The frame was not moved, so the position recorded on exit equals the loaded 120, 80 and the
    // whole file can match byte for byte.
    EXPECT_EQ(ReadFile(file("wdravlin.ini")), written);
}

TEST_F(MainDialogTest, ClosingTheFrameSavesWithoutRecordingThePositionOrDeletingTheViewerFile) {
    AppSettings settings;
    settings.windowPositions[kMainWindowPosition] = {120, 80, 0, 0};
    settings.windowPositions[kViewerPosition] = {40, 30, 600, 420};
    WriteSettings(settings);
    ASSERT_TRUE(Start());
    std::ofstream(file("viewer.tmp")) << "text";
    // Moves the frame away from the stored 120, 80, so that a position recorded by mistake would
    // show up as 300, 250.
    frame_->move(300, 250);
    // A changed destination proves that closing did save; the old position alone could also mean
    // that nothing was written.
    dialog_->SetText(kIdDestination, "/elsewhere");
    frame_->close();
    EXPECT_TRUE(fs::exists(file("viewer.tmp")));
    const std::optional<AppSettings> saved = LoadSettings(SettingsFilePath(start()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->destinationPath, "/elsewhere");
    EXPECT_EQ(saved->windowPositions[kMainWindowPosition], (WindowPosition{120, 80, 0, 0}));
}

TEST_F(MainDialogTest, TheAboutBoxOpensModallyAndClosesWithOkOrEscape) {
    ASSERT_TRUE(Start());
    // Both ways of closing run in one program, which also shows that the box can be opened a
    // second time.
    for (const bool withEscape : {true, false}) {
        bool seen = false;
        // The handler has to be in place before the click on About, because the click returns only
        // when the modal box has closed.
        ui_test::OnNextModal([&](QWidget* modal) {
            seen = true;
            auto* window = dynamic_cast<ui::DialogWindow*>(modal);
            ASSERT_NE(window, nullptr);
            const ui::Dialog& about = window->Owner();
            EXPECT_EQ(window->windowTitle(), "About Dravlin for Windows 1.0");
            EXPECT_EQ(window->parentWidget(), &ui::WidgetOf(*dialog_));
            ui_test::SaveScreenshot(about, "about-box");
            ui_test::Click(about, 261);  // the pictures do nothing
            ui_test::Click(about, 262);
            // The box is still open after the clicks on the pictures, so what closes it is the
            // Escape key or the OK button, control 1.
            EXPECT_TRUE(about.IsVisible());
            if (withEscape) {
                QTest::keyClick(window, Qt::Key_Escape);
            } else {
                ui_test::Click(about, 1);
            }
        });
        Click(kIdAbout);
        // Without this check a box that never opened would pass, since the expectations inside the
        // handler would not have run.
        EXPECT_TRUE(seen);
    }
    EXPECT_TRUE(frame_->isVisible());
}

TEST_F(MainDialogTest, AStartThatEndsAtTheVersionCheckOrTheInitialisationLeavesTheSettingsFile) {
    AppSettings settings;
    settings.destinationPath = "/kept";
    WriteSettings(settings);
    const std::string written = ReadFile(file("wdravlin.ini"));
    // The engine's reported version and its initialisation result go in; the message shown and the
    // number of initialisation calls come out.
    struct Case {
        int16_t major, minor;
        uint16_t init;
        const char* message;
        int inits;
    };
    // Version 2.1 is refused before the engine is initialised, hence 0 calls. Version 1.0 passes,
    // the one initialisation returns 3, and the start ends there.
    const Case cases[] = {
        {2, 1, 0, "Incorrect DRAVLINW.DLL.\nVersion 1.0 expected\nVersion 2.1 found!\n\nPlease re-install...", 0},
        {1, 0, 3, "Not enough memory...", 1},
    };
    for (const Case& c : cases) {
        FakeEngine::Reset(c.major, c.minor, c.init);
        // The answer must be prepared before Start, which shows the message box and waits for it.
        ui_test::AnswerMessageBox(QMessageBox::Ok);
        EXPECT_FALSE(Start(FakeEngine::Entry()));
        EXPECT_EQ(ui_test::LastMessageBox().text, c.message);
        EXPECT_EQ(ui_test::LastMessageBox().title, "WinDravlin 1.0 - Attention !");
        EXPECT_EQ(ui_test::LastMessageBox().icon, QMessageBox::Critical);
        QWidget& frame = ui::WidgetOf(*appli_->FrameWindow());
        EXPECT_FALSE(frame.isVisible());
        frame.close();  // as the system would, once more
        // Destroys the application before the counts are read, so calls made during its
        // destruction are included.
        appli_.reset();
        EXPECT_EQ(FakeEngine::inits, c.inits);
        // The engine's exit is called exactly once in both cases, even where the initialisation
        // was never reached.
        EXPECT_EQ(FakeEngine::exits, 1);
        EXPECT_EQ(ReadFile(file("wdravlin.ini")), written);
    }
}

}  // namespace
}  // namespace dravlin::frontend

namespace dravlin::frontend {
namespace {

// As the platform's dialogs do: the default frame follows the push button that has the focus
// and comes back to Run when the focus leaves the push buttons; tabbing into a radio pair
// focuses its checked button.
TEST_F(MainDialogTest, TheDefaultFrameFollowsTheFocusedButtonAndTabFindsTheCheckedRadio) {
    ASSERT_TRUE(Start());
    auto* run = ui::ControlOf<QPushButton>(*dialog_, kIdRun);
    auto* exit = ui::ControlOf<QPushButton>(*dialog_, kIdExit);
    EXPECT_TRUE(run->isDefault());
    // Given as a Tab focus change, the way a keyboard user would reach the button.
    exit->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(exit->isDefault());
    EXPECT_FALSE(run->isDefault());
    ui_test::SaveScreenshot(*frame_, "main-dialog-exit-focused");
    Control(kIdLeftMargin)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(run->isDefault());
    EXPECT_FALSE(exit->isDefault());

    // Into the ANSI/OEM pair from the line length, with OEM checked.
    dialog_->SetChecked(kIdOem, true);
    // ANSI is the default of the pair, so checking OEM first shows that Tab looks for the checked
    // button and does not simply take the default one.
    Control(kIdLineLength)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Control(kIdOem));
    // One more Tab leaves the pair without stopping at ANSI: the two radio buttons are a single
    // tab stop, entered the same way from behind by Shift+Tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Control(kIdGenerateMessage));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Control(kIdOem));
}

}  // namespace
}  // namespace dravlin::frontend
