/*
 * Checks the start of the program: where the window first appears, what state it is in and the
 * order in which the start-up steps run. Start-up has two stages: TGlobal::Init does the first
 * directly, and SecondInit follows from the event loop. Tests on the fixture find both stages done
 * and look at the result. The StartupOrder tests build their own TMainForm instead, because they
 * must watch the moment between Init and SecondInit; each calls TGlobal::Release before its form
 * is destroyed.
 */
#include "support/shell_fixture.h"

#include "elements/uElementCatalogue.h"
#include "foundation/uFormatSettings.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uRunSheet.h"
#include "framework/widgets/IconButton.h"
#include "framework/widgets/uRibbonScroller.h"
#include "framework/widgets/uTabBar.h"
#include "ports/uBRPort.h"
#include "shell/uFileHandling.h"
#include "shell/uInit.h"
#include "shell/uLangUpdate.h"
#include "shell/uShellElements.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

using StartupTest = ShellTest;

// The window gets the design size of 974 x 509, cut down to the area where that is smaller, and is
// then centred with integer division. For 1280 x 800 that gives x = (1280 - 974) / 2 = 153 and y =
// (800 - 509) / 2 = 145, the half pixel being dropped. The area's own origin is added, so a second
// screen at x = 1920 keeps its window there.
TEST(FirstPlacement, CentredInTheAreaAndNeverLargerThanIt)
{
    struct Row {
        QRect Area;
        QRect Window;
    };
    // The two dimensions are limited separately: 1024 x 400 cuts the height to 400 but leaves the
    // width at 974, centred at x = 25. An empty area, the last row, counts as no limit and gives
    // the full design size at the origin.
    const Row rows[] = {
        {QRect(0, 0, 1280, 800), QRect(153, 145, 974, 509)},   {QRect(100, 30, 974, 509), QRect(100, 30, 974, 509)},
        {QRect(0, 0, 800, 480), QRect(0, 0, 800, 480)},        // a small board's screen
        {QRect(0, 24, 800, 456), QRect(0, 24, 800, 456)},      // with a panel at the top
        {QRect(1920, 0, 800, 600), QRect(1920, 45, 800, 509)}, // a second screen
        {QRect(0, 0, 1024, 400), QRect(25, 0, 974, 400)},      {QRect(), QRect(0, 0, 974, 509)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TMainForm::FirstGeometry(r.Area), r.Window) << r.Area.width() << "x" << r.Area.height();
}

// Run once more on an 800 x 480 screen (see tests/CMakeLists.txt): the
// window lies in the screen and its right-edge controls are in view.
TEST_F(StartupTest, WindowAndItsRightEdgeControlsLieOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(form->geometry())) << form->width() << "x" << form->height();
    // The list type is spelled out so that pointers to different widget classes can share one
    // loop. Each control's rectangle is mapped into the form's coordinates, since its own position
    // is relative to its parent.
    for (QWidget* control : std::initializer_list<QWidget*>{form->IconButtonExtras, form->StatusLabel})
        EXPECT_TRUE(form->rect().contains(QRect(control->mapTo(form.get(), QPoint(0, 0)), control->size())))
            << control->objectName().toStdString();
    EXPECT_EQ(form->Menue->width(), form->width());

    // Every control of every ribbon page can be scrolled into view with the
    // strip's arrows and then takes a click where it shows; at the design
    // width nothing needs scrolling.
    TRibbonScroller* strip = form->MenueStrip;
    const bool narrow = form->width() < TMainForm::DesignWidth;
    EXPECT_EQ(strip->RightArrow()->isVisible(), narrow);
    for (int page = 0; page < form->MenueBar->count(); ++page) {
        form->MenueBar->setCurrentIndex(page);
        QWidget* shown = form->MenueBar->widget(page);
        for (QWidget* control : shown->findChildren<QWidget*>()) {
            // findChildren also returns containers, labels and hidden parts. What remains after
            // this filter is what a user can click or type into; a control of zero width has no
            // point to click.
            if (!control->isVisibleTo(shown) || control->width() == 0 ||
                !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                  qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control)))
                continue;
            // A lambda rather than a stored point, because each click on an arrow moves the strip
            // and with it the control's place in the form.
            const auto centre = [&] { return control->mapTo(form.get(), control->rect().center()); };
            // The left arrow is tried first and the right one after it, so a control is found
            // whichever way the strip was scrolled before. Clicking ends as soon as the control
            // lies under its own centre point, or when the arrow is hidden or disabled at the end
            // of its way. The limit of 50 clicks keeps a strip that does not move from looping for
            // ever.
            for (QToolButton* arrow : {strip->LeftArrow(), strip->RightArrow()})
                for (int i = 0;
                     i < 50 && form->childAt(centre()) != control && !control->isAncestorOf(form->childAt(centre())) &&
                     arrow->isVisible() && arrow->isEnabled();
                     ++i)
                    arrow->click();
            // childAt returns the innermost widget, which may be a part of the control, such as
            // the edit field inside a combo box. A hit on such a part counts as reaching the
            // control.
            QWidget* hit = form->childAt(centre());
            EXPECT_TRUE(hit == control || control->isAncestorOf(hit))
                << "page " << page << ": " << control->objectName().toStdString() << " cannot be reached";
        }
    }
}

TEST_F(StartupTest, StateAfterStartWithoutSettingsOrArguments)
{
    // The test screen holds the design size: centred at it.
    EXPECT_EQ(form->size(), QSize(974, 509));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The centred position below holds for the full design size alone, so a smaller screen ends
    // the test here with a clear message.
    ASSERT_TRUE(area.width() >= 974 && area.height() >= 509) << "the tests' screen is too small";
    EXPECT_EQ(form->x(), area.x() + (area.width() - 974) / 2);
    EXPECT_EQ(form->y(), area.y() + (area.height() - 509) / 2);
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(form->font().family(), "DejaVu Sans");
    EXPECT_EQ(form->font().pointSize(), 10);
    EXPECT_EQ(form->windowTitle(), "Brenlo");
    EXPECT_EQ(TFileHandling::ApplicationTitle(), "Brenlo");

    TTabBar* bar = TGlobal::TabBar();
    EXPECT_EQ(bar->parentWidget(), form->Menue);
    EXPECT_EQ(bar->geometry(), QRect(120, 0, 719, 30));
    const std::vector<QString> captions{"Ausführen", "Bearbeiten", "Konsole", "Terminal", "Schnittstelle"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar->Tab(i)->Caption, captions[static_cast<std::size_t>(i)]);
    // The program starts on tab 1, the edit tab, which is why the edit mode and the tab strip's
    // popup are expected to be on further down.
    EXPECT_EQ(bar->TabIndex(), 1);
    EXPECT_EQ(form->MenueBar->currentIndex(), 1);

    EXPECT_EQ(VisiblePage(), TGlobal::RunSheet());
    EXPECT_EQ(TGlobal::RunSheet()->Color(), 0xD2EAEC);
    EXPECT_TRUE(TShellElements::EditMode());
    EXPECT_TRUE(TShellElements::TabStripPopup());
    EXPECT_TRUE(form->CheckBoxCompileState->isChecked());
    EXPECT_TRUE(TShellElements::CompileStateDisplay());
    EXPECT_EQ(form->StatusLabel->text(), "Getrennt");
    EXPECT_EQ(TBRPort::PortCount(), 1);
    EXPECT_EQ(TLanguage::LangCode, "nn");
    EXPECT_EQ(TFormatSettings::LongTimeFormat, "hh:nn.ss");
    EXPECT_EQ(TFormatSettings::ThousandSeparator, '\'');
}

TEST_F(StartupTest, NoRunPreparationDuringStartUp)
{
    // Selecting the edit tab during the start must not count as preparing a run. The tab tests
    // rely on this zero, as their expected counts begin from it.
    EXPECT_EQ(TShellElements::PrepareRunCount(), 0);
}

TEST_F(StartupTest, AClassListingIsBuiltWhenAnElementOfTheClassIsFirstEdited)
{
    // No listing may exist after a complete start; the first GetEditorListing on an element of a
    // class builds it.
    for (const TElementClass& c : uElementCatalogue::Classes())
        EXPECT_EQ(c.Listing(), nullptr) << c.ClassName;
    const TElementClass& led = *uElementCatalogue::Find("TBRled");
    TEEListing* listing = led.ElemCreate()->GetEditorListing();
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(led.Listing(), listing);
    // A second element of the same class gets the same pointer, so the listing belongs to the
    // class and not to the element. The check after it shows that building one class's listing
    // leaves another class without one.
    EXPECT_EQ(led.ElemCreate()->GetEditorListing(), listing) << "one listing serves the class";
    EXPECT_EQ(uElementCatalogue::Find("TBRBargraph")->Listing(), nullptr);
}

TEST_F(StartupTest, StepsRunInTheirOrder)
{
    // The whole trace is compared, so a step that is added, dropped or moved fails the test and
    // this list has to change with it. The order carries dependencies: the settings are loaded
    // before they are applied, and the command line is evaluated after both.
    const std::vector<std::string> expected{
        "Trace",
        "MainFormFont",
        "UpdateTitle",
        "TVirtualTickcount64",
        "RunSheet",
        "TEditPanel.Init+TSheet.InitSheets",
        "TTabLeiste",
        "Pause",
        "InitMeasureBitmap",
        "TCopyPaste",
        "TSheetSelect",
        "TTabBar",
        "TPropertyEditor.EEInit+CloseEditor",
        "TSheetBckgnd.BuildListing",
        "TChannelTable",
        "InterfaceSheet",
        "TerminalSheet+TTerm",
        "ConsoleSheet+TCons",
        "TEmbeddedModalFormManager",
        "FormAbout",
        "FormGlobalSettings",
        "ProjectFileSets",
        "TComPort.PortCreate",
        "TBRElement.CreateRefreshList",
        "TSettingLoad.Init+TGlobalSettings.Init",
        "FormulaEngine",
        "ElementClasses",
        "TTerminal",
        "TFileHandling",
        "CompileStateDisplay",
        "LangCode",
        "FormatSettings",
        "AddSerialDeviceNames",
        "SelectEditTab",
        "SyncHandles",
        "HookSecondInit",
        "SecondInit",
        "SecondInit.SyncHandles",
        "TFormAbout.FillTexts",
        "TSettingLoad.LoadSettings",
        "TGlobalSettings.ApplyAtStart",
        "TCmdArgs.Evaluate",
        "AdaptFontSizes",
    };
    EXPECT_EQ(TGlobal::StartupTrace(), expected);
}

TEST_F(StartupTest, SecondInitRunsOnceAlsoWithNestedLoops)
{
    // The count is already 1 here because the fixture has let the event loop run the second stage.
    EXPECT_EQ(TGlobal::SecondInitCount(), 1);
    // A nested loop, as a modal dialog would run, starts and goes idle once more. Neither that nor
    // the direct call further down may run the second stage again.
    QEventLoop nested;
    QTimer::singleShot(0, &nested, &QEventLoop::quit);
    nested.exec();
    Settle();
    TGlobal::SecondInit();
    EXPECT_EQ(TGlobal::SecondInitCount(), 1);
}

TEST(StartupOrder, SecondInitWaitsForTheEventLoop)
{
    TGlobal::PauseMs = 0;
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    // Relative paths now lead into an empty directory. The old directory is restored after the
    // form is gone and before the destructor of dir deletes the temporary one. The checks are
    // EXPECT and not ASSERT, so a failure still reaches Release and the restore.
    QDir::setCurrent(dir.path());
    {
        TMainForm form;
        TGlobal::Init(form);
        // Init returns with the second stage still pending; the count moves to 1 when events are
        // processed after the window is shown.
        EXPECT_EQ(TGlobal::SecondInitCount(), 0);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(TGlobal::SecondInitCount(), 1);
        TGlobal::Release();
    }
    QDir::setCurrent(old);
}

// The second stage runs when the loop is idle: the window has been shown,
// painted and activated, and the project it loads comes into a window that
// is up (and Qt's walk over a window's widgets on activation does not meet
// the project's elements).
TEST(StartupOrder, TheWindowIsUpBeforeTheSecondStage)
{
    TGlobal::PauseMs = 0;
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        TMainForm form;
        TGlobal::Init(form);
        // Notes the second stage's count at the form's first paint and first activation. The start
        // value -1 means that the event has not come, so the expected 0 proves two things: the
        // event happened, and it happened before the second stage.
        struct TWatch : QObject {
            int AtPaint = -1;
            int AtActivation = -1;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint && AtPaint < 0)
                    AtPaint = TGlobal::SecondInitCount();
                if (event->type() == QEvent::WindowActivate && AtActivation < 0)
                    AtActivation = TGlobal::SecondInitCount();
                // Returning false passes the event on, so the form paints and activates as it
                // would without the filter.
                return false;
            }
        } watch;
        form.installEventFilter(&watch);
        form.show();
        QTimer::singleShot(0, [] {}); // the loop's first turn, as exec starts it
        // The loop stops once the second stage has run. The limit of 100 rounds turns a stage that
        // does not come into a failed count below instead of an endless test.
        for (int i = 0; i < 100 && TGlobal::SecondInitCount() == 0; ++i)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        EXPECT_EQ(TGlobal::SecondInitCount(), 1);
        EXPECT_EQ(watch.AtPaint, 0) << "painted before the second stage";
        EXPECT_EQ(watch.AtActivation, 0) << "activated before the second stage";
        form.removeEventFilter(&watch);
        TGlobal::Release();
    }
    QDir::setCurrent(old);
}

// A close before the loop is idle (a signal, the window manager) shuts the
// program down; the second stage then starts nothing after it (no project,
// no connection).
TEST(StartupOrder, AWindowClosedBeforeTheSecondStageLoadsNothing)
{
    TGlobal::PauseMs = 0;
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        TMainForm form;
        TGlobal::Init(form);
        form.show();
        // The close comes before any events are processed here, so the second stage is still
        // pending when the shutdown happens.
        form.close();
        // Ten rounds give a pending second stage the chance to run; without them a count of 0
        // would prove nothing.
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        EXPECT_EQ(TGlobal::ShutdownCount(), 1);
        EXPECT_EQ(TGlobal::SecondInitCount(), 0) << "nothing started after the shutdown";
        EXPECT_FALSE(TGlobal::Ready());
        TGlobal::Release();
    }
    QDir::setCurrent(old);
}

TEST_F(StartupTest, MissingElementClassesHaveDisabledAddItems)
{
    for (const TElementClass& c : uElementCatalogue::Classes()) {
        // Class numbers start at 1 and the menu items at index 0, so class 1 has item 0. The at
        // call throws if a class number lies outside the list.
        QAction* item = form->AddElementItems.at(static_cast<std::size_t>(c.Number - 1));
        ASSERT_NE(item, nullptr) << c.ClassName;
        EXPECT_EQ(item->isEnabled(), c.Available()) << c.ClassName;
    }
}

} // namespace
