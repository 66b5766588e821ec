#pragma once
// A fresh shell per test: a temporary working directory, the main window and
// the whole start-up (with the start-up pause set to 0), torn down again
// after the test.
#include "shell/uMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TAnim;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shuts the program down as a user's close would (writing the settings
    // file) and starts it again in the same working directory.
    void Restart();
    // Starts the program again without a close: what the settings file
    // holds now is what the start reads.
    void Relaunch();
    // Runs the event loop until nothing is pending.
    static void Settle();
    // Selects a main tab as a click on it would.
    void ClickTab(int index);
    // The colour of the newest send animation on the control; invalid when
    // none runs.
    static QColor AnimColour(QWidget* control);
    // The lines of the settings file in the working directory.
    std::vector<std::string> SettingsLines() const;
    // The one page of the page area that is not hidden; null when there are
    // none or several.
    QWidget* VisiblePage() const;

    std::unique_ptr<TMainForm> form;
    QTemporaryDir dir;
    QString oldDir;
};
