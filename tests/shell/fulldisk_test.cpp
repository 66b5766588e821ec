// Saves on a full disk, through the window as a user makes them: a project
// and the settings are replaced only by a text that reached the disk whole;
// otherwise the old file stays byte for byte and no temporary file is left.
// The full disk is a small tmpfs in the test's folder, which takes root's
// rights to mount: without them these tests skip.
#include "filecommands_fixture.h"
#include "saved_files.h"
#include "support/full_disk.h"
#include "support/window_events.h"

#include "framework/core/uSheet.h"
#include "framework/widgets/IconButton.h"

#include <QFile>

#include <cerrno>
#include <memory>

namespace {

using uSavedFiles::Displays;
using uSavedFiles::ReadAll;
using uSavedFiles::Said;

const QString OpenForSaveError = QStringLiteral("Fehler beim Speichern: Datei kann nicht geöffnet werden.");

// The file opened; the disk had no room for its text. The reason is the
// system's, in the program's language as far as Qt has it.
std::string FullDiskError()
{
    return "Fehler beim Speichern: Datei kann nicht geschrieben werden: " + qt_error_string(ENOSPC).toStdString();
}

class FullDiskTest : public FileCommandsTest {
protected:
    void SetUp() override
    {
        FileCommandsTest::SetUp();
        disk = std::make_unique<TFullDisk>(dir.path());
        if (!disk->Mounted())
            GTEST_SKIP() << disk->Reason();
    }
    void TearDown() override
    {
        FileCommandsTest::TearDown();
        disk.reset();
    }
    // The project opened from the test's folder and saved under a name on
    // the disk; its saved text.
    QByteArray SavedOnDisk(int displays)
    {
        WriteFile(QStringLiteral("quelle.brlo"), Displays(displays));
        chooser.Answers = {InDir(QStringLiteral("quelle.brlo"))};
        form->OpenClick();
        EXPECT_EQ(TSheet::SheetList()[0]->Elements.size(), static_cast<std::size_t>(displays));
        chooser.Answers = {Project()};
        form->SaveAsClick();
        EXPECT_TRUE(chooser.Messages.empty());
        return ReadAll(Project());
    }
    QString Project() const { return disk->FilePath(QStringLiteral("anlage.brlo")); }
    enum class TSave { Key, Button, SaveAs };
    // Ctrl+S after a click into the sheet's empty part, a click on the
    // toolbar's save button, or one on its save-as button with the file's
    // own name chosen, delivered to the window as the platform does.
    void Save(TSave how)
    {
        if (how == TSave::Key) {
            TSheet* sheet = TSheet::CurrentSheet();
            uWindowEvents::Click(
                form.get(), sheet->mapToGlobal(sheet->visibleRegion().boundingRect().bottomRight() - QPoint(10, 10)));
            uWindowEvents::Key(form.get(), Qt::Key_S, Qt::ControlModifier);
        } else {
            TIconButton* button = how == TSave::Button ? form->IconButtonSave : form->IconButtonSaveAs;
            if (how == TSave::SaveAs)
                chooser.Answers = {Project()};
            uWindowEvents::Click(form.get(), button->mapToGlobal(button->rect().center()));
        }
        Settle();
    }

    std::unique_ptr<TFullDisk> disk;
};

TEST_F(FullDiskTest, ASaveThatDoesNotReachTheDiskWholeKeepsTheOldFileAndSaysSo)
{
    // Three displays fit the writer's buffer: all of their text meets the
    // disk only at the end. Twenty-five of them are cut by 4,096 free bytes.
    // The message names the failed write and the system's reason, not an
    // open that went well.
    struct TCase {
        int Displays;
        long Free;
        TSave How;
    };
    for (const TCase c : {TCase{3, 0, TSave::Key}, TCase{25, 4096, TSave::Button}, TCase{3, 0, TSave::SaveAs},
                          TCase{25, 4096, TSave::SaveAs}}) {
        SCOPED_TRACE(c.Displays);
        QFile::remove(disk->FilePath(QStringLiteral("filler")));
        const QByteArray old = SavedOnDisk(c.Displays);
        ASSERT_GT(old.size(), c.Free + 1000) << "more text than room";
        ASSERT_TRUE(disk->Fill(c.Free));
        chooser.Messages.clear();

        Save(c.How);
        EXPECT_EQ(Said(chooser.Messages), std::vector{FullDiskError()});
        EXPECT_EQ(ReadAll(Project()), old) << "the old file, byte for byte";
        EXPECT_EQ(disk->Names(), QStringList{QStringLiteral("anlage.brlo")}) << "no temporary file is left";
        EXPECT_EQ(disk->FreeBytes(), c.Free);

        // With room again the same save goes through.
        QFile::remove(disk->FilePath(QStringLiteral("filler")));
        chooser.Messages.clear();
        Save(c.How);
        EXPECT_TRUE(chooser.Messages.empty());
        EXPECT_EQ(ReadAll(Project()), old);
    }
}

TEST_F(FullDiskTest, ASaveWhoseFileDoesNotOpenOnAFullDiskSaysItDidNotOpen)
{
    ASSERT_TRUE(QDir(disk->Path()).mkdir(QStringLiteral("ordner.brlo")));
    ASSERT_TRUE(disk->Fill());
    for (const QString& name : {QStringLiteral("ordner.brlo"), QStringLiteral("fehlt/anlage.brlo")}) {
        SCOPED_TRACE(name.toStdString());
        chooser.Messages.clear();
        chooser.Answers = {disk->FilePath(name)};
        uWindowEvents::Click(form.get(), form->IconButtonSaveAs->mapToGlobal(form->IconButtonSaveAs->rect().center()));
        Settle();
        EXPECT_EQ(Said(chooser.Messages), std::vector{OpenForSaveError.toStdString()});
        // Save writes to the same name without a dialog and says the same.
        chooser.Messages.clear();
        Save(TSave::Button);
        EXPECT_EQ(Said(chooser.Messages), std::vector{OpenForSaveError.toStdString()});
    }
    EXPECT_EQ(disk->Names(), QStringList{});
}

TEST_F(FullDiskTest, TheSettingsOfAnEndInAFullFolderStayAsTheyWere)
{
    const QByteArray old = "BRGLOBALGENERAL\nbrVersion \"V1.01\"\nlanguage \"en\"\nprojectPath \"\"\n"
                           "lastProjectFile \"\"\ndecimalSeparator komma\nautoLoadProject false\n"
                           "startInRunMode false\n";
    {
        QFile file(disk->FilePath(QStringLiteral("brenlo.settings")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // The program's end writes the settings into its working directory.
    ASSERT_TRUE(QDir::setCurrent(disk->Path()));
    ASSERT_TRUE(disk->Fill());
    Restart();
    EXPECT_EQ(ReadAll(disk->FilePath(QStringLiteral("brenlo.settings"))), old);
    EXPECT_EQ(disk->Names(), QStringList{QStringLiteral("brenlo.settings")});
}

} // namespace
