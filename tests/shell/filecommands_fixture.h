#pragma once
// The shell with a scripted file chooser in place of the real dialogs: each
// Choose takes the next scripted answer (empty = cancelled) and records the
// dialog it was asked for; messages are recorded, not shown.
#include "shell/uFileHandling.h"
#include "support/shell_fixture.h"

#include <deque>
#include <string>
#include <vector>

class TScriptedChooser final : public TFileHandling::TChooser {
public:
    QString Choose(const TFileHandling::TDialog& dialog) override;
    void Message(const QString& text) override;

    std::deque<QString> Answers;
    std::vector<TFileHandling::TDialog> Asked;
    std::vector<QString> Messages;
};

class FileCommandsTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file name in the working directory.
    QString InDir(const QString& name) const;
    static std::string Std(const QString& text) { return text.toStdString(); }
    // Writes text to a file of the working directory.
    void WriteFile(const QString& name, const QByteArray& text) const;

    TScriptedChooser chooser;
};
