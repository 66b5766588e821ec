// The real file dialogs and message box of the file commands (the default
// chooser): what they are set up with, and that their answers reach the
// commands. A timer acts on each dialog from inside its own event loop.
#include "support/shell_fixture.h"

#include "foundation/uFileLoad.h"
#include "shell/uFileHandling.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace {

// Waits for the next modal widget of type T and hands it to act (once).
template <class T>
void WhenModal(QObject* context, std::function<void(T*)> act)
{
    auto* timer = new QTimer(context);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, context, [timer, act = std::move(act)] {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

class FileDialogsTest : public ShellTest {
protected:
    void TearDown() override
    {
        ShellTest::TearDown();
        TFileLoad::FileName.clear();
        TFileLoad::ProjectPath.clear();
    }
    QString InDir(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

TEST_F(FileDialogsTest, OpenDialogAsksForAnExistingProjectAndCancelsCleanly)
{
    bool seen = false;
    WhenModal<QFileDialog>(form.get(), [&](QFileDialog* d) {
        seen = true;
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(d->windowTitle(), "Öffnen");
        EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(d->nameFilters(), QStringList{"Brenlo Projekt (*.brlo)"});
        EXPECT_EQ(d->directory().absolutePath(), QDir(dir.path()).absolutePath());
        d->reject();
    });
    form->OpenClick();
    EXPECT_TRUE(seen);
    EXPECT_EQ(TFileLoad::FileName, "");
    EXPECT_EQ(form->windowTitle(), "Brenlo");
}

TEST_F(FileDialogsTest, SaveDialogAddsTheSuffixAndAFailedSaveShowsItsMessage)
{
    bool seen = false;
    WhenModal<QFileDialog>(form.get(), [&](QFileDialog* d) {
        seen = true;
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(d->windowTitle(), "Speichern unter");
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(d->defaultSuffix(), "brlo");
        d->selectFile(QStringLiteral("anlage"));
        static_cast<QDialog*>(d)->accept(); // the dialog's own accept, as its button does
    });
    form->SaveAsClick();
    ASSERT_TRUE(seen);
    EXPECT_EQ(TFileLoad::FileName, InDir(QStringLiteral("anlage.brlo")).toStdString());
    EXPECT_TRUE(QFile::exists(InDir(QStringLiteral("anlage.brlo"))));
    EXPECT_EQ(form->windowTitle(), "anlage - Brenlo");

    // A directory in the project file's place: the next save fails and says so.
    ASSERT_TRUE(QFile::remove(InDir(QStringLiteral("anlage.brlo"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("anlage.brlo")));
    QString shown;
    WhenModal<QMessageBox>(form.get(), [&](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    form->SaveClick();
    EXPECT_EQ(shown, "Fehler beim Speichern: Datei kann nicht geöffnet werden.");
}

} // namespace
