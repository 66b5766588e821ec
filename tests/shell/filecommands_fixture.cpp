/*
 * Answers file dialogs from a queue and records each request and message, so tests drive the file
 * commands without real dialogs.
 */
#include "filecommands_fixture.h"

#include "foundation/uFileLoad.h"
#include "shell/uGlobalSettingsSection.h"

#include <QFile>

QString TScriptedChooser::Choose(const TFileHandling::TDialog& dialog)
{
    Asked.push_back(dialog);
    // An empty queue counts as a cancelled dialog; front() on it would be undefined.
    if (Answers.empty())
        return {};
    QString answer = Answers.front();
    Answers.pop_front();
    return answer;
}

void TScriptedChooser::Message(const QString& text)
{
    Messages.push_back(text);
}

void FileCommandsTest::SetUp()
{
    ShellTest::SetUp();
    TFileHandling::SetChooser(&chooser);
}

void FileCommandsTest::TearDown()
{
    // The chooser dies with this fixture, but the static pointer to it would outlive it.
    TFileHandling::SetChooser(nullptr);
    ShellTest::TearDown();
    TFileLoad::FileName.clear();
    TFileLoad::ProjectPath.clear();
    // A hook may capture a test's locals by reference, and those are already gone here.
    TFileLoad::BusyHook = nullptr;
}

QString FileCommandsTest::InDir(const QString& name) const
{
    return QDir(dir.path()).filePath(name);
}

void FileCommandsTest::WriteFile(const QString& name, const QByteArray& text) const
{
    QFile file(InDir(name));
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}
