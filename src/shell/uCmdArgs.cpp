/*
 * Turns the command line into calls on the shell, in a fixed order: language, view, project, run
 * tab, connection. Evaluate expects the list ProgramParams returns, without the program name.
 * HasParam finds an option at any position, but a project is taken from the first parameter alone.
 * If that one starts with a dash, evaluation ends after the view, so -runmode and -connect count
 * only behind a first parameter that is no option.
 */
#include "shell/uCmdArgs.h"

#include "foundation/uDebugLog.h"
#include "foundation/uFileLoad.h"
#include "foundation/uFileNames.h"
#include "foundation/uRunCycle.h"
#include "framework/widgets/uTabBar.h"
#include "shell/uFileHandling.h"
#include "shell/uInit.h"
#include "shell/uLangUpdate.h"
#include "shell/uMain.h"
#include "shell/uSheetSelect.h"
#include "shell/uViewMode.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Only A to Z: an option never matches through another letter's case.
QString LowerAscii(const QString& text)
{
    QString lowered = text;
    for (QChar& c : lowered)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return lowered;
}

void LoadNamedProject(const QString& param)
{
    uDebugLog::DebugLn("filename:", "\"" + param.toStdString() + "\"");
    // Has to come before the name is set, because New clears TFileLoad::FileName.
    TFileHandling::New();
    const std::string name = param.toStdString();
    const std::string path = uFileNames::ExtractPath(name);
    if (!path.empty()) {
        TFileLoad::FileName = name;
        TFileLoad::ProjectPath = path;
    } else {
        // A bare name is taken from the working directory: plan.brlo started in /data gives
        // /data/plan.brlo and the project path /data/. In the root directory the slash is already
        // there.
        std::string dir = QDir::currentPath().toStdString();
        if (dir.empty() || dir.back() != '/')
            dir += '/';
        TFileLoad::FileName = dir + name;
        TFileLoad::ProjectPath = dir;
    }
    // A failed read leaves the project without a name; the message names
    // the file all the same.
    const QString file = QString::fromStdString(TFileLoad::FileName);
    uDebugLog::DebugLn("TFileLoad.ProjectPath:", TFileLoad::ProjectPath);
    uDebugLog::DebugLn("Load File:", TFileLoad::FileName);
    TFileLoad::ShowBusy(true);
    // A load stopped because the program is asked to end needs no message.
    if (!TFileHandling::ReadProject() && !TFileLoad::LoadStopped())
        TFileHandling::ShowMessage(Tr(ucmdargs::sfileopenerror) + QLatin1Char('"') + file + QLatin1Char('"'));
    TFileLoad::ShowBusy(false);
    TFileHandling::ShowFirstSheet();
    // After a failed read the name is empty, and the title falls back to the plain program name.
    TFileHandling::UpdateTitle(true);
}

void SelectRunTab()
{
    if (TTabBar* bar = TGlobal::TabBar())
        bar->SetTabIndex(TSheetSelect::TabRun);
}

} // namespace

bool TCmdArgs::HasParam(const QStringList& params, const QString& option)
{
    // A matching beginning is enough: -lang=de also accepts -LANG=Deutsch. The option itself is
    // not lowered, so a capital in it would never match.
    for (const QString& param : params)
        if (LowerAscii(param).startsWith(option))
            return true;
    return false;
}

QStringList TCmdArgs::ProgramParams()
{
    QStringList params = QCoreApplication::arguments();
    // removeFirst needs a list that is not empty.
    if (!params.isEmpty())
        params.removeFirst();
    return params;
}

void TCmdArgs::Evaluate(const QStringList& params)
{
    if (params.isEmpty())
        return;
    // There is no break, so with several languages given the last in this list wins, whatever
    // their order on the command line: -lang=zh -lang=de ends in zh.
    for (const char* code : {"de", "en", "zh"})
        if (HasParam(params, QStringLiteral("-lang=") + QLatin1String(code)))
            TLanguage::SetLanguage(code);
    if (HasParam(params, QStringLiteral("-fullscreen")))
        TViewMode::EnterFullScreen();
    if (HasParam(params, QStringLiteral("-fullwindow")))
        TViewMode::EnterFullWindow();
    const QString& first = params.first();
    if (first.startsWith(QLatin1Char('-')))
        return;
    // The suffix is compared with its case: plan.BRLO loads nothing, yet the options below still
    // apply.
    if (first.endsWith(QStringLiteral(".brlo")))
        LoadNamedProject(first);
    // Has to follow the load, which disconnects and ends on the edit tab.
    if (HasParam(params, QStringLiteral("-runmode")))
        SelectRunTab();
    // Selects the run tab itself, so -connect works without -runmode.
    if (HasParam(params, QStringLiteral("-connect"))) {
        SelectRunTab();
        if (TRunCycle* cycle = TGlobal::Cycle())
            cycle->Connect();
    }
}
