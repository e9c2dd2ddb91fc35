// The viewer and its parameters dialog on the real controls, offscreen, opened by a test opener
// that answers the refill request as a selector does.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStringDecoder>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "frontend/shell/settings_file.h"
#include "frontend/ui/pictures.h"
#include "frontend/ui/qt/dialog_window.h"
#include "frontend/ui/qt/picture_button.h"
#include "frontend/viewer/viewer_source.h"
#include "frontend/viewer/wdv_dlg_param_viewer.h"
#include "frontend/viewer/wdv_dlg_viewer.h"
#include "tests/frontend/ui/gui_test_support.h"
#include "tests/frontend/viewer/viewer_fixtures.h"
#include "tests/support/engine_run.h"

namespace dravlin::frontend {
namespace {

// Opens the viewer and fills it as a selector does: the one selected file with ViewSource, the
// texts 1019 and 1018 for none and for several.
class TestOpener : public WDVViewerOpener {
public:
    TestOpener(AppSettings& settings, const std::string& startDirectory)
        : context_{settings, kFixedFont, kBoldFont, startDirectory} {}
    ~TestOpener() {
        if (viewer) viewer->CloseViewer();
    }

    WDVDlgViewer& Open() {
        if (viewer) {
            viewer->FocusViewer();
        } else {
            viewer = WDVDlgViewer::Create(*this, context_);
        }
        RefillViewer();
        return *viewer.get();
    }

    void Select(std::vector<std::string> files) {
        selection = std::move(files);
        RefillViewer();
    }

    void RefillViewer() override {
        ++refills;
        if (!viewer) return;
        if (selection.empty()) {
            viewer->ShowViewerText("No file to display...");
        } else if (selection.size() > 1) {
            viewer->ShowViewerText("I can display only one file at a time...");
        } else {
            lastViewShown = viewer->ViewSource(selection[0], &statusWindow);
        }
    }

    QPlainTextEdit* Field() const { return ui::ControlOf<QPlainTextEdit>(*viewer.get(), kViewerText); }
    QString Shown() const { return Field()->toPlainText(); }

    // The two fonts as the viewer's window shows them.
    QFont FixedFont() const { return ui::ToQFont(kFixedFont, ui::WidgetOf(*viewer.get()).font()); }
    QFont BoldFont() const { return ui::ToQFont(kBoldFont, ui::WidgetOf(*viewer.get()).font()); }

    ui::Dialog::Watch<WDVDlgViewer> viewer;
    std::vector<std::string> selection;
    DravlinWindow statusWindow{nullptr, nullptr};  // a selector does not handle the status message
    int refills = 0;
    bool lastViewShown = false;

private:
    static constexpr ui::Font kFixedFont{ui::Font::Face::FixedPitch, 0, false};
    static constexpr ui::Font kBoldFont{ui::Font::Face::Dialog, 9, true};
    ViewerContext context_;
};

// The field's font is the given one, whatever it takes over from the dialog's.
bool HasFont(const QWidget* field, const QFont& font) {
    // Compares family, size and weight one by one, because whole QFont objects can also differ in
    // attributes that the field inherits.
    const QFont shown = field->font();
    return shown.family() == font.family() && shown.pointSize() == font.pointSize() && shown.bold() == font.bold();
}

class ViewerDialogTest : public ::testing::Test {
protected:
    // The engine is started once for the whole suite and ended after its last case.
    static void SetUpTestSuite() { DRAVLININIT(); }
    static void TearDownTestSuite() { DRAVLINEXIT(); }
    // The record of boxes outlives a case, and the counts checked in these tests start from 0.
    void TearDown() override { ui_test::ForgetMessageBoxes(); }

    // What the field must show for the source: the command line's text with the same options.
    QString Expected(const std::string& source) const {
        // Reads the settings at the time of the call, so after a parameter change it gives the
        // text for the new options.
        return QString::fromStdString(ViewerDisplayText(CommandLineView(source, settings)));
    }

    // Runs the parameters dialog from the viewer's button, with `act` on it while it is open.
    void WithParameters(WDVDlgViewer& viewer, std::function<void(WDVDlgParamViewer&)> act) {
        bool ran = false;
        ui_test::OnNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<WDVDlgParamViewer*>(ui::DialogWindow::DialogOf(modal));
            ASSERT_NE(dialog, nullptr);
            ran = true;
            act(*dialog);
            if (dialog->IsVisible()) QTest::keyClick(&ui::WidgetOf(*dialog), Qt::Key_Escape);  // left open by act
        });
        ui_test::Click(ui::ControlOf(viewer, kViewerParameters));
        EXPECT_TRUE(ran);
    }

    test::TempDir start;
    AppSettings settings;
    // Declared last and so destroyed first: its destructor closes the viewer, and closing writes
    // the window position into the settings, which must still exist.
    TestOpener opener{settings, start.Path()};
};

TEST_F(ViewerDialogTest, ShowsTheSampleThreadAsTheCommandLineWritesIt) {
    opener.selection = {SampleThread()};
    WDVDlgViewer& viewer = opener.Open();
    EXPECT_TRUE(opener.lastViewShown);
    EXPECT_TRUE(viewer.IsVisible());
    EXPECT_FALSE(ui::WidgetOf(viewer).parentWidget());
    EXPECT_TRUE(ui::WidgetOf(viewer).isWindow());

    const QString shown = opener.Shown();
    EXPECT_EQ(shown, Expected(SampleThread()));
    EXPECT_TRUE(shown.contains(QStringLiteral("H\u00E9l\u00E8ne Martin"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("kitchen at 18\u00B0C."))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
    EXPECT_FALSE(shown.contains(QString(79, '=')));  // no separator lines
    EXPECT_FALSE(shown.contains('\r'));

    // Line by line as a Windows-1252 decoder of the host reads the command line's output.
    QStringDecoder windows1252("windows-1252");
    if (windows1252.isValid()) {
        const std::string written = CommandLineView(SampleThread(), settings);
        QString decoded = windows1252.decode(QByteArray::fromStdString(written));
        decoded.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(shown, decoded);
    }
    // Each line end a line of the field.
    EXPECT_EQ(opener.Field()->document()->blockCount(), shown.count('\n') + 1);
    EXPECT_TRUE(HasFont(opener.Field(), opener.BoldFont()));
}

// The directory that a test works in for the time of a scope.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& path) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~CurrentDirectory() { std::filesystem::current_path(saved_); }

private:
    std::filesystem::path saved_;
};

// The README's picture: the sample thread as the cabinet holds it, named by its path in a copy of
// the CIM directory, so that the picture shows the path a user knows and names nobody's disk.
TEST_F(ViewerDialogTest, TheSampleThreadInACopyOfTheCabinetShowsItsPathInTheCabinet) {
    const std::string inCabinet = "cim/CABINET/FORUMS.002/SOURDOUG.THD";
    std::filesystem::create_directories(std::filesystem::path(start.File(inCabinet)).parent_path());
    std::filesystem::copy_file(std::string(DRAVLIN_SAMPLES_DIR) + "/cabinet/CABINET/FORUMS.002/SOURDOUG.THD",
                               start.File(inCabinet));
    CurrentDirectory inStart(start.Path());
    opener.selection = {inCabinet};
    WDVDlgViewer& viewer = opener.Open();
    EXPECT_TRUE(opener.lastViewShown);
    const QString shown = opener.Shown();
    EXPECT_EQ(shown, Expected(inCabinet));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("\nFile       : 'cim/CABINET/FORUMS.002/SOURDOUG.THD'\n")))
        << shown.toStdString();
    ui_test::SaveScreenshot(ui::WidgetOf(viewer), "viewer");
}

TEST_F(ViewerDialogTest, EverySampleWithTheDefaults) {
    opener.Open();
    for (const std::string& sample : SampleFiles()) {
        // The same viewer is filled again for each sample, so text left over from the one before
        // would show up as a difference.
        opener.Select({sample});
        EXPECT_TRUE(opener.lastViewShown) << sample;
        EXPECT_EQ(opener.Shown(), Expected(sample)) << sample;
    }
}

TEST_F(ViewerDialogTest, ALongConversionShowsItsBeginningLineByLine) {
    const std::string article = start.File("long.art");
    WriteLongArticle(article, 60000);
    opener.selection = {article};
    opener.Open();
    const QString whole = Expected(article);
    const QString shown = opener.Shown();
    // Makes sure that the conversion is longer than the field's limit; otherwise the checks on the
    // cut text would prove nothing.
    ASSERT_GT(whole.size(), 40000);
    EXPECT_GT(shown.size(), 30000);
    EXPECT_LT(shown.size(), 32766);  // each line end was two of the bytes shown
    // What is shown must be an unchanged beginning of the whole text: cut at the end only, with
    // nothing dropped or altered in between.
    EXPECT_TRUE(whole.startsWith(shown));
    EXPECT_EQ(opener.Field()->document()->blockCount(), shown.count('\n') + 1);
}

TEST_F(ViewerDialogTest, AFileThatIsNoCimFileGivesAnEmptyField) {
    const std::string junk = start.File("notes.plx");
    std::ofstream(junk) << "Shopping list: bread, milk.\n";
    opener.selection = {SampleThread()};
    opener.Open();
    ASSERT_FALSE(opener.Shown().isEmpty());

    opener.Select({junk});
    EXPECT_FALSE(opener.lastViewShown);  // beeped
    EXPECT_EQ(opener.Shown(), QString());
    EXPECT_TRUE(opener.viewer->IsVisible());  // the viewer stays open

    opener.Select({});
    EXPECT_EQ(opener.Shown(), QStringLiteral("No file to display..."));
}

TEST_F(ViewerDialogTest, TheParametersChangeTheViewAndTheOpenerFillsItAgain) {
    opener.selection = {SampleThread()};
    WDVDlgViewer& viewer = opener.Open();
    const int refillsBefore = opener.refills;

    // The message map alone, 72 wide, the fixed font.
    WithParameters(viewer, [](WDVDlgParamViewer& dialog) {
        ui_test::Click(ui::ControlOf(dialog, kParamViewerMessageMap));
        EXPECT_FALSE(dialog.IsChecked(kParamViewerMessage));
        EXPECT_FALSE(dialog.IsChecked(kParamViewerHeader));
        QLineEdit* lineLength = ui::ControlOf<QLineEdit>(dialog, kParamViewerLineLength);
        lineLength->selectAll();
        QTest::keyClicks(lineLength, "72");
        ui_test::Click(ui::ControlOf(dialog, kParamViewerFixedFont));
        ui_test::SaveScreenshot(ui::WidgetOf(dialog), "viewer-parameters");
        ui_test::Click(ui::ControlOf(dialog, ui::kIdOk));
        EXPECT_FALSE(dialog.IsVisible());
    });
    EXPECT_EQ(opener.refills, refillsBefore + 1);
    EXPECT_TRUE(settings.viewerMessageMap);
    EXPECT_FALSE(settings.viewerMessage);
    EXPECT_FALSE(settings.viewerHeader);
    EXPECT_EQ(settings.viewerLineLength, 72);
    EXPECT_EQ(ViewerOptionFlags(settings), OPT_VIEWER | OPT_ANSI | OPT_MSGMAP | OPT_WRAP);
    EXPECT_TRUE(HasFont(opener.Field(), opener.FixedFont()));
    EXPECT_EQ(opener.Shown(), Expected(SampleThread()));
    EXPECT_FALSE(opener.Shown().contains(QStringLiteral("nail polish")));  // no message bodies
    ui_test::SaveScreenshot(ui::WidgetOf(viewer), "viewer-message-map");

    // Only the font: the field switches at once, and the opener refills it.
    WithParameters(viewer, [](WDVDlgParamViewer& dialog) {
        ui_test::Click(ui::ControlOf(dialog, kParamViewerVariableFont));
        ui_test::Click(ui::ControlOf(dialog, ui::kIdOk));
    });
    EXPECT_EQ(opener.refills, refillsBefore + 2);
    EXPECT_FALSE(settings.viewerFixedFont);
    EXPECT_TRUE(HasFont(opener.Field(), opener.BoldFont()));

    // Escape leaves without storing anything; the opener still refills.
    WithParameters(viewer, [](WDVDlgParamViewer& dialog) {
        ui_test::Click(ui::ControlOf(dialog, kParamViewerMessage));
        QTest::keyClick(&ui::WidgetOf(dialog), Qt::Key_Escape);
        EXPECT_FALSE(dialog.IsVisible());
    });
    EXPECT_EQ(opener.refills, refillsBefore + 3);
    EXPECT_FALSE(settings.viewerMessage);
}

TEST_F(ViewerDialogTest, TheRulesOfTheParametersDialog) {
    settings.viewerWrap = false;
    WDVDlgViewer& viewer = opener.Open();
    WithParameters(viewer, [this](WDVDlgParamViewer& dialog) {
        // As the settings are; the field's enabled state is left alone at setup.
        EXPECT_EQ(dialog.Text(kParamViewerLineLength), "80");
        EXPECT_TRUE(dialog.IsChecked(kParamViewerVariableFont));
        EXPECT_FALSE(dialog.IsChecked(kParamViewerFixedFont));
        EXPECT_TRUE(dialog.IsChecked(kParamViewerMessage));
        EXPECT_TRUE(dialog.IsChecked(kParamViewerHeader));
        EXPECT_FALSE(dialog.IsChecked(kParamViewerWrap));
        EXPECT_TRUE(dialog.IsControlEnabled(kParamViewerLineLength));

        ui_test::Click(ui::ControlOf(dialog, kParamViewerMessageMap));
        EXPECT_TRUE(dialog.IsChecked(kParamViewerMessageMap));
        EXPECT_FALSE(dialog.IsChecked(kParamViewerMessage));
        EXPECT_FALSE(dialog.IsChecked(kParamViewerHeader));
        EXPECT_FALSE(dialog.IsChecked(kParamViewerMaxHeader));
        ui_test::Click(ui::ControlOf(dialog, kParamViewerMaxHeader));
        EXPECT_TRUE(dialog.IsChecked(kParamViewerMaxHeader));
        EXPECT_TRUE(dialog.IsChecked(kParamViewerHeader));
        EXPECT_FALSE(dialog.IsChecked(kParamViewerMessageMap));
        ui_test::Click(ui::ControlOf(dialog, kParamViewerHeader));
        EXPECT_FALSE(dialog.IsChecked(kParamViewerHeader));
        EXPECT_FALSE(dialog.IsChecked(kParamViewerMaxHeader));

        // Refused whether or not wrapping is on: the message, the focus back on the field when it
        // takes it, the dialog open and nothing stored.
        QLineEdit* lineLength = ui::ControlOf<QLineEdit>(dialog, kParamViewerLineLength);
        auto refuses = [&](const char* text) {
            lineLength->setText(QString::fromLatin1(text));
            ui_test::AnswerMessageBox(QMessageBox::Ok);
            ui_test::Click(ui::ControlOf(dialog, ui::kIdOk));
            EXPECT_TRUE(dialog.IsVisible()) << text;
            EXPECT_EQ(ui_test::LastMessageBox().text,
                      QStringLiteral("The line length must be between 65 and 255! Please re-enter a valid number..."));
            EXPECT_EQ(ui_test::LastMessageBox().title, QStringLiteral("WinDravlin 1.0 - Attention !"));
            EXPECT_EQ(ui_test::LastMessageBox().icon, QMessageBox::Critical);
            EXPECT_EQ(ui_test::LastMessageBox().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            if (lineLength->isEnabled()) {
                EXPECT_EQ(ui::WidgetOf(dialog).focusWidget(), lineLength) << text;
            }
            EXPECT_EQ(settings.viewerLineLength, 80);
            EXPECT_FALSE(settings.viewerMaxHeader);
        };
        ui_test::Click(ui::ControlOf(dialog, kParamViewerWrap));
        EXPECT_TRUE(dialog.IsControlEnabled(kParamViewerLineLength));
        for (const char* text : {"64", "256", "", "7x"}) refuses(text);
        ui_test::Click(ui::ControlOf(dialog, kParamViewerWrap));
        EXPECT_FALSE(dialog.IsControlEnabled(kParamViewerLineLength));
        for (const char* text : {"64", "256"}) refuses(text);
        EXPECT_EQ(ui_test::MessageBoxCount(), 6);
        lineLength->setText(QStringLiteral("65"));
        ui_test::Click(ui::ControlOf(dialog, ui::kIdOk));
        EXPECT_FALSE(dialog.IsVisible());
    });
    EXPECT_EQ(settings.viewerLineLength, 65);
    EXPECT_FALSE(settings.viewerWrap);
    EXPECT_FALSE(settings.viewerHeader);
    EXPECT_FALSE(settings.viewerMessageMap);

    WithParameters(viewer, [](WDVDlgParamViewer& dialog) {
        EXPECT_EQ(dialog.Text(kParamViewerLineLength), "65");
        dialog.SetText(kParamViewerLineLength, "255");
        ui_test::Click(ui::ControlOf(dialog, ui::kIdOk));
        EXPECT_FALSE(dialog.IsVisible());
    });
    EXPECT_EQ(settings.viewerLineLength, 255);
    EXPECT_EQ(ui_test::MessageBoxCount(), 6);
}

TEST_F(ViewerDialogTest, ResizingMovesTheRowBelowAndGrowsTheField) {
    WDVDlgViewer& viewer = opener.Open();
    const QRect field = ui::ControlOf(viewer, kViewerText)->geometry();
    const QRect exitButton = ui::ControlOf(viewer, kViewerExit)->geometry();
    const QRect parameters = ui::ControlOf(viewer, kViewerParameters)->geometry();
    const QRect onTop = ui::ControlOf(viewer, kViewerOnTop)->geometry();
    // The row below the field, inside the window.
    EXPECT_LT(field.bottom(), exitButton.top());
    EXPECT_LE(exitButton.bottom(), ui::WidgetOf(viewer).height());

    ui::WidgetOf(viewer).resize(ui::WidgetOf(viewer).width(), ui::WidgetOf(viewer).height() + 100);
    QTest::qWait(20);
    EXPECT_EQ(ui::ControlOf(viewer, kViewerText)->geometry(), field.adjusted(0, 0, 0, 100));
    EXPECT_EQ(ui::ControlOf(viewer, kViewerExit)->geometry(), exitButton.translated(0, 100));
    EXPECT_EQ(ui::ControlOf(viewer, kViewerParameters)->geometry(), parameters.translated(0, 100));
    EXPECT_EQ(ui::ControlOf(viewer, kViewerOnTop)->geometry(), onTop.translated(0, 100));

    ui::WidgetOf(viewer).resize(ui::WidgetOf(viewer).width() + 50, ui::WidgetOf(viewer).height() - 100);
    QTest::qWait(20);
    EXPECT_EQ(ui::ControlOf(viewer, kViewerText)->geometry(), field.adjusted(0, 0, 50, 0));
    EXPECT_EQ(ui::ControlOf(viewer, kViewerExit)->geometry(), exitButton);

    // Not smaller than 300 x 150.
    ui::WidgetOf(viewer).resize(120, 60);
    QTest::qWait(20);
    EXPECT_EQ(ui::WidgetOf(viewer).frameGeometry().size(), QSize(300, 150));
    EXPECT_EQ(ui::ControlOf(viewer, kViewerExit)->geometry().left(), exitButton.left());
    ui_test::SaveScreenshot(ui::WidgetOf(viewer), "viewer-smallest");
}

TEST_F(ViewerDialogTest, ClosesOnlyThroughItsExitButtonOrItsOpener) {
    WDVDlgViewer& viewer = opener.Open();
    ui::WidgetOf(viewer).close();
    QTest::keyClick(&ui::WidgetOf(viewer), Qt::Key_Escape);
    QTest::qWait(20);
    ASSERT_TRUE(opener.viewer);
    EXPECT_TRUE(viewer.IsVisible());

    ui_test::Click(ui::ControlOf(viewer, kViewerExit));
    QTest::qWait(20);
    EXPECT_FALSE(opener.viewer);  // gone: the opener builds a new one next time
    EXPECT_TRUE(settings.windowPositions[kViewerPosition].HasPosition());
}

// The view button of the selectors and the viewer's parameters button, normal and pressed, to
// look at in screenshots/viewer-buttons.png (and @2x).
TEST(ViewerButtonPictures, ViewAndParameters) {
    EXPECT_EQ(ui::PictureSize(1265), (ui::Size{26, 44}));
    EXPECT_EQ(ui::PictureSize(1266), (ui::Size{63, 39}));
    QWidget row;
    row.setFixedSize(270, 60);
    int x = 5;
    for (const auto& [id, size] : {std::pair{265, QSize(34, 50)}, std::pair{266, QSize(71, 47)}}) {
        for (const bool pressed : {false, true}) {
            auto* button = new ui::PictureButton(id, QStringLiteral("&V"), false, &row);
            button->setGeometry(x, 5, size.width(), size.height());
            button->setDown(pressed);
            x += size.width() + 5;
        }
    }
    row.show();
    ui_test::SaveScreenshot(row, "viewer-buttons");
}

TEST_F(ViewerDialogTest, TheRectangleAndTheOnTopStateComeBack) {
    int belowRow = 0;
    QRect placed;
    {
        WDVDlgViewer& viewer = opener.Open();
        belowRow = ui::WidgetOf(viewer).height() - ui::ControlOf(viewer, kViewerExit)->geometry().top();
        EXPECT_FALSE(viewer.IsChecked(kViewerOnTop));
        EXPECT_FALSE(ui::WidgetOf(viewer).windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        ui::WidgetOf(viewer).move(40, 30);
        ui::WidgetOf(viewer).resize(600, 420);
        placed = ui::WidgetOf(viewer).frameGeometry();
        ui_test::Click(ui::ControlOf(viewer, kViewerOnTop));
        EXPECT_TRUE(ui::WidgetOf(viewer).windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(viewer.IsVisible());
        EXPECT_EQ(ui::WidgetOf(viewer).frameGeometry(), placed);  // put on top where it stood
        ui_test::Click(ui::ControlOf(viewer, kViewerExit));
        QTest::qWait(20);
    }
    ASSERT_FALSE(opener.viewer);
    // The window rectangle, its frame included.
    EXPECT_EQ(placed.topLeft(), QPoint(40, 30));
    EXPECT_EQ(settings.windowPositions[kViewerPosition], (WindowPosition{40, 30, placed.width(), placed.height()}));
    EXPECT_TRUE(settings.viewerOnTop);

    // Reopened in the same run, and again: the same rectangle each time, not a frame larger.
    for (int reopening = 0; reopening < 2; ++reopening) {
        WDVDlgViewer& viewer = opener.Open();
        EXPECT_EQ(ui::WidgetOf(viewer).frameGeometry(), placed);
        EXPECT_TRUE(viewer.IsChecked(kViewerOnTop));
        EXPECT_TRUE(ui::WidgetOf(viewer).windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        // Laid out for the restored size: the row keeps its distance from the bottom.
        EXPECT_EQ(ui::WidgetOf(viewer).height() - ui::ControlOf(viewer, kViewerExit)->geometry().top(), belowRow);
        viewer.CloseViewer();  // closed by its opener
        QTest::qWait(20);
        ASSERT_FALSE(opener.viewer);
    }

    WDVDlgViewer& viewer = opener.Open();
    ui::WidgetOf(viewer).move(60, 50);
    ui::WidgetOf(viewer).resize(500, 300);
    placed = ui::WidgetOf(viewer).frameGeometry();
    ui_test::Click(ui::ControlOf(viewer, kViewerOnTop));
    EXPECT_FALSE(ui::WidgetOf(viewer).windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    viewer.CloseViewer();
    QTest::qWait(20);
    EXPECT_EQ(settings.windowPositions[kViewerPosition], (WindowPosition{60, 50, placed.width(), placed.height()}));
    EXPECT_FALSE(settings.viewerOnTop);
}

// Saved on a larger screen or at another scale: the viewer comes back made to fit the screen.
TEST_F(ViewerDialogTest, ASavedRectangleLargerThanTheScreenIsMadeToFit) {
    settings.windowPositions[kViewerPosition] = {200, 100, 5000, 4000};
    WDVDlgViewer& viewer = opener.Open();
    const QRect screen = ui::WidgetOf(viewer).screen()->availableGeometry();
    EXPECT_EQ(ui::WidgetOf(viewer).frameGeometry(), screen);
    // Laid out for that size: the row below the field stays inside the window.
    EXPECT_LE(ui::ControlOf(viewer, kViewerExit)->geometry().bottom(), ui::WidgetOf(viewer).height());
    EXPECT_LE(ui::ControlOf(viewer, kViewerText)->geometry().right(), ui::WidgetOf(viewer).width());
}

TEST_F(ViewerDialogTest, TheRectangleAndTheOnTopStateSurviveARestart) {
    QRect placed;
    {
        WDVDlgViewer& viewer = opener.Open();
        ui::WidgetOf(viewer).move(70, 40);
        ui::WidgetOf(viewer).resize(640, 360);
        placed = ui::WidgetOf(viewer).frameGeometry();
        ui_test::Click(ui::ControlOf(viewer, kViewerOnTop));
        ui_test::Click(ui::ControlOf(viewer, kViewerExit));
        QTest::qWait(20);
    }
    // The program ends: the settings file is written; the next run reads it.
    bool settingsSaved = false;
    const std::string file = SettingsFilePath(start.Path());
    ASSERT_TRUE(SaveSettings(file, settings, settingsSaved));
    const std::optional<AppSettings> loaded = LoadSettings(file);
    ASSERT_TRUE(loaded.has_value()) << test::ReadFile(file);
    AppSettings nextRun = *loaded;
    EXPECT_TRUE(nextRun.viewerOnTop);

    TestOpener nextOpener(nextRun, start.Path());
    WDVDlgViewer& viewer = nextOpener.Open();
    EXPECT_EQ(ui::WidgetOf(viewer).frameGeometry(), placed);
    EXPECT_TRUE(viewer.IsChecked(kViewerOnTop));
    EXPECT_TRUE(ui::WidgetOf(viewer).windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    const QRect exitButton = ui::ControlOf(viewer, kViewerExit)->geometry();
    EXPECT_LE(exitButton.bottom(), ui::WidgetOf(viewer).height());
    EXPECT_GT(exitButton.top(), ui::ControlOf(viewer, kViewerText)->geometry().bottom());
    ui_test::SaveScreenshot(ui::WidgetOf(viewer), "viewer-restored");
}

}  // namespace
}  // namespace dravlin::frontend
