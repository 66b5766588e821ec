// Saves on a full disk, through the window as a user makes them: a project
// and the settings are replaced only by a text that reached the disk whole;
// otherwise the old file stays byte for byte and no temporary file is left.
// The full disk is a small tmpfs in the test's folder, which takes root's
// rights to mount: without them these tests skip.
#include "filecommands_fixture.h"
#include "support/full_disk.h"
#include "support/window_events.h"

#include "framework/core/uSheet.h"
#include "framework/widgets/IconButton.h"

#include <QFile>

#include <memory>

namespace {

const QString SaveError = QStringLiteral("Fehler beim Speichern: Datei kann nicht geöffnet werden.");

QByteArray ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// A project of one sheet with the number of numeric displays.
QByteArray Displays(int count)
{
    QByteArray text = "BRSHEET\nname \"Blatt 1\"\n";
    for (int i = 0; i < count; ++i)
        text += "BRNUMERICDISP\nposition x=" + QByteArray::number(10 + (i % 5) * 130) +
                " y=" + QByteArray::number(10 + (i / 5) * 70) + "\nsize x=120 y=60\n";
    return text;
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
    // Ctrl+S after a click into the sheet's empty part, or a click on the
    // toolbar's save button, delivered to the window as the platform does.
    void Save(bool byKey)
    {
        if (byKey) {
            TSheet* sheet = TSheet::CurrentSheet();
            uWindowEvents::Click(
                form.get(), sheet->mapToGlobal(sheet->visibleRegion().boundingRect().bottomRight() - QPoint(10, 10)));
            uWindowEvents::Key(form.get(), Qt::Key_S, Qt::ControlModifier);
        } else {
            uWindowEvents::Click(form.get(), form->IconButtonSave->mapToGlobal(form->IconButtonSave->rect().center()));
        }
        Settle();
    }

    std::unique_ptr<TFullDisk> disk;
};

TEST_F(FullDiskTest, ASaveThatDoesNotReachTheDiskWholeKeepsTheOldFileAndSaysSo)
{
    // Three displays fit the writer's buffer: all of their text meets the
    // disk only at the end. Twenty-five of them are cut by 4,096 free bytes.
    struct TCase {
        int Displays;
        long Free;
        bool ByKey; // Ctrl+S, else the toolbar's button
    };
    for (const TCase c : {TCase{3, 0, true}, TCase{25, 4096, false}}) {
        SCOPED_TRACE(c.Displays);
        QFile::remove(disk->FilePath(QStringLiteral("filler")));
        const QByteArray old = SavedOnDisk(c.Displays);
        ASSERT_GT(old.size(), c.Free + 1000) << "more text than room";
        ASSERT_TRUE(disk->Fill(c.Free));
        chooser.Messages.clear();

        Save(c.ByKey);
        EXPECT_EQ(chooser.Messages, (std::vector<QString>{SaveError}));
        EXPECT_EQ(ReadAll(Project()), old) << "the old file, byte for byte";
        EXPECT_EQ(disk->Names(), QStringList{QStringLiteral("anlage.brlo")}) << "no temporary file is left";
        EXPECT_EQ(disk->FreeBytes(), c.Free);

        // With room again the same save goes through.
        QFile::remove(disk->FilePath(QStringLiteral("filler")));
        chooser.Messages.clear();
        Save(c.ByKey);
        EXPECT_TRUE(chooser.Messages.empty());
        EXPECT_EQ(ReadAll(Project()), old);
    }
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
