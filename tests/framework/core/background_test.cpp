/*
 * Checks the background of a sheet: loading its picture, scaling it by mode, editing it through
 * the property editor's rows and saving it. The tests change the background through the fixture's
 * helpers and read back two sizes, the wanted one (PicWidth, PicHeight) and the effective one that
 * the mode derives from it and the picture. The listing, the size row and the project path are
 * static and shared by all sheets, so the fixture resets the editor and the path around each test.
 */
#include "support/element_probes.h"

#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEEFileEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTemporaryDir>

namespace {

// The background of sheet 1 with pictures in a temporary directory.
class BackgroundTest : public ElementTest {
protected:
    // ProjectPath is static: a value left by another test would change where bare picture names
    // are looked for.
    void SetUp() override
    {
        ElementTest::SetUp();
        TPropertyEditor::EEInit();
        TFileLoad::ProjectPath.clear();
        ASSERT_TRUE(Dir.isValid());
    }
    void TearDown() override
    {
        TPropertyEditor::EEInit();
        TFileLoad::ProjectPath.clear();
        ElementTest::TearDown();
    }

    // Writes a red picture, in the format its file extension names, and returns the full path. A
    // failed save is reported with EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    std::string Picture(const QString& name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path.toStdString();
    }
    TSheetBckgnd& B() { return Sheet(0)->Background; }
    // The setters take a reference, so a literal cannot be passed to them directly. The by-value
    // parameter here, and the one in File, gives them a variable to bind to.
    void Set(void (TSheetBckgnd::*setter)(int&), int value) { (B().*setter)(value); }
    void File(std::string name) { B().SetPicFile(name); }
    QSize Eff() { return {B().EffWidth, B().EffHeight}; }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(BackgroundTest, FourModesScaleOnceRoundingHalfToEven)
{
    File(Picture("p.png", 400, 200));
    ASSERT_FALSE(B().Picture.isNull());
    // The height follows the width: 200 * 800 / 400 = 400.
    Set(&TSheetBckgnd::SetPicWidth, 800);
    EXPECT_EQ(Eff(), QSize(800, 400));
    EXPECT_EQ(B().Bitmap.size(), QSize(800, 400));
    Set(&TSheetBckgnd::SetPicHeight, 300);
    // Mode 2 starts from the height: 400 * 300 / 200 = 600 wide. Mode 3 below ignores both wanted
    // sizes, and mode 0 takes both, whatever the proportions.
    Set(&TSheetBckgnd::SetPicMode, 2);
    EXPECT_EQ(Eff(), QSize(600, 300));
    Set(&TSheetBckgnd::SetPicMode, 3);
    EXPECT_EQ(Eff(), QSize(400, 200));
    Set(&TSheetBckgnd::SetPicMode, 0);
    EXPECT_EQ(Eff(), QSize(800, 300));
    EXPECT_EQ(B().Bitmap.size(), QSize(800, 300));

    File(Picture("w.png", 200, 100));
    Set(&TSheetBckgnd::SetPicMode, 1);
    // 100 * 805 / 200 = 402.5 goes to the even 402, where rounding half up would give 403.
    Set(&TSheetBckgnd::SetPicWidth, 805);
    EXPECT_EQ(Eff(), QSize(805, 402));
    File(Picture("h.png", 100, 200));
    Set(&TSheetBckgnd::SetPicMode, 2);
    // 100 * 301 / 200 = 150.5 goes down to the even 150. The 303 below must go up, so cutting off
    // the fraction would not pass both.
    Set(&TSheetBckgnd::SetPicHeight, 301);
    EXPECT_EQ(Eff(), QSize(150, 301));
    Set(&TSheetBckgnd::SetPicHeight, 303);
    EXPECT_EQ(Eff(), QSize(152, 303)); // 151.5 -> 152

    // The same mode again, and painting, scale nothing.
    const int scaled = B().ScaleCount;
    Set(&TSheetBckgnd::SetPicMode, 2);
    Sheet(0)->grab();
    Sheet(0)->EditPanel->grab();
    EXPECT_EQ(B().ScaleCount, scaled);
    Set(&TSheetBckgnd::SetPicWidth, 9001); // ignored
    EXPECT_EQ(B().ScaleCount, scaled);
}

TEST_F(BackgroundTest, MissingClearedOrHugePicturesGiveNoPicture)
{
    File(Picture("p.png", 400, 200));
    Set(&TSheetBckgnd::SetPicWidth, 800);
    // Set beforehand to show that dropping the picture leaves the colour alone.
    TColor colour = 0x112233;
    B().SetRunColor(colour);

    File("");
    EXPECT_TRUE(B().Bitmap.isNull());
    EXPECT_EQ(Eff(), QSize(800, 400)); // an empty picture keeps the effective size
    EXPECT_EQ(B().RunColor, 0x112233);
    File(Dir.filePath("missing.png").toStdString());
    EXPECT_TRUE(B().Bitmap.isNull());
    // Unlike the missing file above, this one exists and opens but cannot be decoded as a picture.
    QFile junk(Dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    File(junk.fileName().toStdString());
    EXPECT_TRUE(B().Bitmap.isNull());

    // 10 x 2000 at width 9000 would be 1.8 million pixels high.
    File(Picture("tall.png", 10, 2000));
    Set(&TSheetBckgnd::SetPicWidth, 9000);
    EXPECT_TRUE(B().Bitmap.isNull());
    // The wanted width is kept although no bitmap was made. The loaded picture is kept too: the
    // smaller width below brings the bitmap back without naming the file again.
    EXPECT_EQ(B().PicWidth, 9000);
    Set(&TSheetBckgnd::SetPicWidth, 10);
    EXPECT_EQ(B().Bitmap.size(), QSize(10, 2000));
    // No visible area.
    Set(&TSheetBckgnd::SetPicWidth, 0);
    EXPECT_TRUE(B().Bitmap.isNull());
}

TEST_F(BackgroundTest, BareNamesAreLookedForInTheProjectDirectoryFirst)
{
    Picture("bild.png", 40, 20);
    // QTemporaryDir gives its path without a closing slash, so one is added here.
    TFileLoad::ProjectPath = (Dir.path() + "/").toStdString();
    File("bild.png");
    EXPECT_EQ(B().Picture.size(), QSize(40, 20));
    // The name stays as it was given; the directory where it was found is not written into it.
    EXPECT_EQ(B().PicFile, "bild.png");
}

TEST_F(BackgroundTest, ListingRowsAndSizeFields)
{
    TSheetBckgnd::BuildListing();
    TEEListing* listing = TSheetBckgnd::Listing();
    ASSERT_NE(listing, nullptr);
    ASSERT_EQ(listing->Entries.size(), 11u);
    EXPECT_TRUE(listing->Area()->isHidden());
    auto* title = dynamic_cast<TEEETitel*>(listing->Entries[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Caption, QStringLiteral("Blatthintergrund"));
    for (std::size_t line : {1u, 4u, 8u, 10u})
        EXPECT_NE(dynamic_cast<TEEELinie*>(listing->Entries[line]), nullptr) << line;
    auto* run = dynamic_cast<TEEEFarbe*>(listing->Entries[2]);
    auto* edit = dynamic_cast<TEEEFarbe*>(listing->Entries[3]);
    auto* modeRow = dynamic_cast<TEEEAuswahlbox*>(listing->Entries[5]);
    auto* file = dynamic_cast<TEEEBildDatei*>(listing->Entries[7]);
    auto* text = dynamic_cast<TEEEBeschreibung*>(listing->Entries[9]);
    // A row of another type gives null from its cast, so this must hold before the rows are used.
    ASSERT_TRUE(run && edit && modeRow && file && text);
    EXPECT_EQ(run->Caption, QStringLiteral("Ausführen"));
    EXPECT_EQ(edit->Caption, QStringLiteral("Bearbeiten"));
    EXPECT_EQ(modeRow->Label->text(), QStringLiteral("Bildmodus"));
    EXPECT_EQ(modeRow->ComboBox->count(), 4);
    EXPECT_EQ(file->Caption, QStringLiteral("Bilddatei"));
    EXPECT_TRUE(text->Memo->toPlainText().startsWith(QStringLiteral("Hintergrundfarben und Hintergrundbild.\nDie")));
    EXPECT_EQ(text->height(), 80);
    ASSERT_NE(TSheetBckgnd::SizeEntry(), nullptr);
    EXPECT_EQ(TSheetBckgnd::SizeEntry()->Caption, QStringLiteral("Abmaße"));
    EXPECT_EQ(TSheetBckgnd::SizeEntry()->Caption1, QStringLiteral("Breite"));
    EXPECT_EQ(TSheetBckgnd::SizeEntry()->Caption2, QStringLiteral("Höhe"));
    EXPECT_EQ(listing->Entries[6], TSheetBckgnd::SizeEntry());
    EXPECT_EQ(TSheetBckgnd::ModeWords(), (QStringList{QStringLiteral("Strecken"), QStringLiteral("Feste Breite"),
                                                      QStringLiteral("Feste Höhe"), QStringLiteral("Originalgröße")}));
    // The rows stack without gaps. QRect::bottom() is the last row of pixels inside, hence the +
    // 1.
    for (std::size_t i = 1; i < listing->Entries.size(); ++i)
        EXPECT_EQ(listing->Entries[i]->y(), listing->Entries[i - 1]->geometry().bottom() + 1) << i;
    // A second build runs over the same rows.
    TSheetBckgnd::BuildListing();
    EXPECT_EQ(TSheetBckgnd::Listing(), listing);
    EXPECT_EQ(listing->Entries.size(), 11u);

    File(Picture("p.png", 400, 200));
    Set(&TSheetBckgnd::SetPicWidth, 500);
    Set(&TSheetBckgnd::SetPicHeight, 300);
    TEEListing::ShowListing(listing, &B());
    TEEEIntPaar* size = TSheetBckgnd::SizeEntry();
    struct Row {
        int Mode;
        bool WidthOn;
        QString Width;
        bool HeightOn;
        QString Height;
    };
    // With the 400 x 200 picture and 500 x 300 wanted, mode 1 derives the height 200 * 500 / 400 =
    // 250 and mode 2 the width 400 * 300 / 200 = 600. A derived size is shown but cannot be typed
    // into.
    for (const Row& row : {Row{0, true, "500", true, "300"}, Row{1, true, "500", false, "250"},
                           Row{2, false, "600", true, "300"}, Row{3, false, "400", false, "200"}}) {
        Set(&TSheetBckgnd::SetPicMode, row.Mode);
        EXPECT_EQ(size->Edit1->isEnabled(), row.WidthOn) << row.Mode;
        EXPECT_EQ(size->Edit1->text(), row.Width) << row.Mode;
        EXPECT_EQ(size->Edit2->isEnabled(), row.HeightOn) << row.Mode;
        EXPECT_EQ(size->Edit2->text(), row.Height) << row.Mode;
        int shown = 0;
        B().GetShownWidth(shown);
        EXPECT_EQ(QString::number(shown), row.Width);
    }
    // Another sheet's mode read (as saving does) leaves the fields alone.
    Strip.AddTab();
    int mode = 0;
    Sheet(1)->Background.GetPicMode(mode);
    // 400 and disabled are what mode 3, the last row of the loop, left in the field.
    EXPECT_EQ(size->Edit1->text(), QStringLiteral("400"));
    EXPECT_FALSE(size->Edit1->isEnabled());
    // Typing a width in stretch mode scales and shows it.
    Set(&TSheetBckgnd::SetPicMode, 0);
    // setText does not emit editingFinished, so the test emits it as the end of typing would.
    size->Edit1->setText(QStringLiteral("640"));
    emit size->Edit1->editingFinished();
    EXPECT_EQ(B().PicWidth, 640);
    EXPECT_EQ(B().Bitmap.width(), 640);
}

TEST_F(BackgroundTest, SavedFilesKeepTheWantedSize)
{
    File(Picture("p.png", 400, 200));
    Set(&TSheetBckgnd::SetPicWidth, 777);
    Set(&TSheetBckgnd::SetPicHeight, 555);
    Set(&TSheetBckgnd::SetPicMode, 3);
    TFileLoad::FileName = Dir.filePath("p.brlo").toStdString();
    ASSERT_TRUE(TFileLoad::SaveProject());
    QFile file(QString::fromStdString(TFileLoad::FileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("777"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("555")));
    // Mode 3 shows the picture at 400 x 200, so a 400 here would mean that the effective width was
    // saved instead of the wanted 777.
    EXPECT_FALSE(text.contains(QStringLiteral("400")));
}
