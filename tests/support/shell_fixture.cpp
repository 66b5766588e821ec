/*
 * Starts and stops the shell's main window inside one test process and gives tests a way to act on
 * it and look at it. SetUp and Relaunch build the form, hand it to TGlobal and show it; TearDown
 * and Relaunch undo that in reverse. Settle follows each of these steps so that posted work is
 * done before the test goes on.
 */
#include "support/shell_fixture.h"

#include "framework/core/uRunSheet.h"
#include "framework/core/uSendAnim.h"
#include "framework/widgets/uTabBar.h"
#include "shell/uInit.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTextStream>

void ShellTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    oldDir = QDir::currentPath();
    // The working directory belongs to the whole process, so it changes before the form exists and
    // TearDown puts it back.
    QDir::setCurrent(dir.path());
    TGlobal::PauseMs = 0;
    form = std::make_unique<TMainForm>();
    TGlobal::Init(*form);
    form->show();
    Settle();
}

void ShellTest::TearDown()
{
    TGlobal::Release();
    form.reset();
    Settle();
    QDir::setCurrent(oldDir);
}

void ShellTest::Restart()
{
    TGlobal::Shutdown();
    Relaunch();
}

void ShellTest::Relaunch()
{
    // Init received the form by reference, so TGlobal lets go of it before the form is destroyed.
    TGlobal::Release();
    form.reset();
    Settle();
    form = std::make_unique<TMainForm>();
    TGlobal::Init(*form);
    form->show();
    Settle();
}

void ShellTest::Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // processEvents can leave deleteLater requests waiting when no outer event loop runs, so they
    // are delivered explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ShellTest::ClickTab(int index)
{
    QWidget* tab = TGlobal::TabBar()->Tab(index);
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), tab->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tab, &e);
}

QColor ShellTest::AnimColour(QWidget* control)
{
    QColor colour;
    // Children are listed in the order they were added, so the last match wins.
    for (QObject* child : control->children())
        if (auto* anim = dynamic_cast<TAnim*>(child); anim && anim->Shape())
            colour = anim->Shape()->palette().color(QPalette::Window);
    return colour;
}

std::vector<std::string> ShellTest::SettingsLines() const
{
    std::vector<std::string> lines;
    QFile file(QDir(dir.path()).filePath(QStringLiteral("brenlo.settings")));
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines.push_back(in.readLine().toStdString());
    return lines;
}

QWidget* ShellTest::VisiblePage() const
{
    QWidget* shown = nullptr;
    for (QWidget* page : {static_cast<QWidget*>(TGlobal::RunSheet()), TGlobal::InterfaceSheet(),
                          TGlobal::TerminalSheet(), TGlobal::ConsoleSheet()}) {
        // isHidden tells the page's own state, even while a parent is not shown.
        if (!page->isHidden()) {
            if (shown)
                return nullptr;
            shown = page;
        }
    }
    return shown;
}
