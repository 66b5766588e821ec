/*
 * Checks the picture element, which shows one of up to ten pictures chosen by its value, or hides
 * when the value is 0 or less. The tests cover the choice, the element's size in each view mode,
 * where the files are looked for, and the initial value. Each test runs with two temporary
 * directories, one as the project and one as the working directory. Those paths and the edit mode
 * are global state, set up before the element is made and put back afterwards.
 */
#include "support/element_fixture.h"

#include "elements/indicators/uBRPicture.h"
#include "framework/core/uEditMode.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <limits>

namespace {

class PictureTest : public ElementClassTest {
protected:
    void SetUp() override
    {
        ElementClassTest::SetUp();
        TBRPicture::BuildFLSet();
        TBRPicture::BuildListing();
        ASSERT_TRUE(Project.isValid() && Work.isValid());
        // The working directory belongs to the whole process, so the old one is kept for TearDown;
        // later tests would otherwise start in a directory that has been deleted.
        OldDir = QDir::currentPath();
        QDir::setCurrent(Work.path());
        TFileLoad::ProjectPath = Project.path().toStdString() + "/";
        Host->show(); // resizes reach the element at once
        TEditPanel::SetEditMode(false);
        Pic = static_cast<TBRPicture*>(TBRPicture::ElemCreate());
        Pic->show();
    }
    void TearDown() override
    {
        TEditPanel::SetEditMode(false);
        TFileLoad::ProjectPath.clear();
        QDir::setCurrent(OldDir);
        ElementClassTest::TearDown();
    }
    // The two test directories get pictures of different sizes, so the size of a loaded picture
    // tells which file it came from.
    static void WritePng(const QString& dir, const char* name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(QDir(dir).filePath(QString::fromLatin1(name))));
    }
    // SetPicFile has no index parameter. It takes the number of the picture, counted from 1, from
    // the static EntryIndex, which must therefore be set first.
    void SetFile(int index, const std::string& name)
    {
        TFileLoad::EntryIndex = index;
        std::string value = name;
        Pic->SetPicFile(value);
    }
    // The setters take int&, so the parameter serves as the variable and tests can pass plain
    // numbers. A value changed by the setter is not handed back; read it with the getter.
    void SetInt(void (TBRPicture::*setter)(int&), int value) { (Pic->*setter)(value); }

    QTemporaryDir Project;
    QTemporaryDir Work;
    QString OldDir;
    TBRPicture* Pic = nullptr;
};

TEST_F(PictureTest, NewPictureSectionAndKeys)
{
    EXPECT_EQ(Pic->Kind, 11);
    EXPECT_EQ(Pic->TypeName, "BRPicture");
    EXPECT_EQ(Pic->size(), QSize(200, 200));
    EXPECT_EQ(Pic->PicturePanel->geometry(), QRect(6, 6, 188, 188));
    EXPECT_EQ(Pic->InitialValue, 1.0);
    EXPECT_FALSE(Pic->HideInRun);
    EXPECT_EQ(KeysOf(SaveSection(Pic)),
              (std::vector<std::string>{"BRPICTURE", "disabled", "denom", "source", "showDenom", "showSource",
                                        "viewMode", "position", "size", "picQty", "picFile1", "init", "font",
                                        "frameColor", "framewidth"}));
    // The quantity is held between 1 and 10: 15 becomes 10 and 0 becomes 1.
    SetInt(&TBRPicture::SetPicQty, 15);
    int qty = 0;
    Pic->GetPicQty(qty);
    EXPECT_EQ(qty, 10);
    SetInt(&TBRPicture::SetPicQty, 0);
    Pic->GetPicQty(qty);
    EXPECT_EQ(qty, 1);
    SetInt(&TBRPicture::SetPicQty, 3);
    // The section has one picFile key for each picture in use, so with three pictures picFile4
    // must be absent.
    auto keys = KeysOf(SaveSection(Pic));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "picFile3"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "picFile4"), 0);
    EXPECT_EQ(TBRPicture::Listing()->Entries.size(), 30u);
}

TEST_F(PictureTest, ValueSelectsOrHidesAndHiddenStaysHiddenUntilAnIndex)
{
    SetInt(&TBRPicture::SetPicQty, 3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double value;
        int shown; // 0: hidden
    };
    // A value is rounded up to the picture number, so 0.3 gives 1 and 2.5 gives 3. Too large a
    // value and NaN give the last picture. Zero, negatives and a tiny 0.0000005 hide the element.
    // The rows share one element, so the 1.5 after -3 also shows that a hidden element comes back.
    const Row rows[] = {{0.3, 1}, {1, 1}, {1.2, 2}, {2, 2},   {2.5, 3},       {1000, 3},
                        {nan, 3}, {0, 0}, {-3, 0},  {1.5, 2}, {0.0000005, 0}, {3, 3}};
    for (const Row& row : rows) {
        Pic->SetValue(row.value);
        Pic->UpdateDisplay();
        EXPECT_EQ(Pic->isHidden(), row.shown == 0) << row.value;
        if (row.shown != 0) {
            EXPECT_EQ(Pic->CurrentPicture(), row.shown) << row.value;
            EXPECT_TRUE(Pic->Image(row.shown)->isVisibleTo(Pic));
        }
    }
    Pic->SetValue(0);
    Pic->UpdateDisplay();
    ASSERT_TRUE(Pic->isHidden());
    TBRElement::SetHiddenElementsVisible(true); // edit mode shows it
    TEditPanel::SetEditMode(true);
    EXPECT_FALSE(Pic->isHidden());
    TEditPanel::SetEditMode(false);
    TBRElement::SetHiddenElementsVisible(false); // the next run hides it again
    EXPECT_TRUE(Pic->isHidden());
    Pic->SetValue(1);
    Pic->UpdateDisplay();
    EXPECT_FALSE(Pic->isHidden());
    // Hiding by value is a passing state and must not turn on the HideInRun setting.
    EXPECT_FALSE(Pic->HideInRun);

    TEditPanel::SetEditMode(true); // in edit mode a 0 leaves it visible on picture 1
    Pic->SetValue(2);
    Pic->UpdateDisplay();
    Pic->SetValue(0);
    Pic->UpdateDisplay();
    EXPECT_FALSE(Pic->isHidden());
    EXPECT_EQ(Pic->CurrentPicture(), 1);
}

TEST_F(PictureTest, ModesGiveTheElementSize)
{
    WritePng(Work.path(), "wide.png", 400, 100);
    struct Row {
        int mode;
        QSize element;
    };
    // Each mode starts from the size that the row before it left, so the order of the rows
    // matters: vmStretch keeps the 412 x 112 of vmOrig.
    const Row rows[] = {
        {TBRPicture::vmFixWidth, QSize(200, 59)},  // Round(188 / 4) + 12
        {TBRPicture::vmFixHeight, QSize(200, 59)}, // Round(47 * 4) + 12 = 200
        {TBRPicture::vmOrig, QSize(412, 112)},
        {TBRPicture::vmStretch, QSize(412, 112)},
    };
    SetFile(1, "wide.png");
    for (const Row& row : rows) {
        SetInt(&TBRPicture::SetViewMode, row.mode);
        EXPECT_EQ(Pic->size(), row.element) << row.mode;
    }
    // Fit covers the panel and cuts the rest off.
    Pic->resize(112, 112);
    SetInt(&TBRPicture::SetViewMode, TBRPicture::vmFit);
    // The panel is 112 - 12 = 100 pixels square. The picture is already 100 high and so needs no
    // scaling, and 300 of its 400 columns fall outside.
    EXPECT_EQ(Pic->Image(1)->size(), QSize(400, 100));
    // With the first flag a picture too large is shrunk in proportion, here by half, and a smaller
    // one keeps its size. With the second flag it fills the area without regard to its
    // proportions.
    EXPECT_EQ(TImageView::DrawRect(QSize(400, 100), QSize(200, 200), true, false), QRect(0, 0, 200, 50));
    EXPECT_EQ(TImageView::DrawRect(QSize(100, 400), QSize(200, 200), true, false), QRect(0, 0, 50, 200));
    EXPECT_EQ(TImageView::DrawRect(QSize(40, 10), QSize(200, 200), true, false), QRect(0, 0, 40, 10));
    EXPECT_EQ(TImageView::DrawRect(QSize(40, 10), QSize(200, 100), false, true), QRect(0, 0, 200, 100));
}

TEST_F(PictureTest, FilesFromTheProjectDirectoryFirstAndAMissingOneIsGrey)
{
    WritePng(Project.path(), "p.png", 10, 20);
    WritePng(Work.path(), "p.png", 30, 40);
    WritePng(Work.path(), "w.png", 50, 60);
    SetInt(&TBRPicture::SetPicQty, 3);
    SetFile(1, "p.png");
    SetFile(2, "w.png");
    // This name exists in neither directory, so the third picture stays empty but can still be
    // selected.
    SetFile(3, "fehlt.png");
    EXPECT_EQ(Pic->Image(1)->Picture.size(), QSize(10, 20)) << "a bare name: the project directory first";
    EXPECT_EQ(Pic->Image(2)->Picture.size(), QSize(50, 60));
    EXPECT_TRUE(Pic->Image(3)->Picture.isNull());
    const QSize before = Pic->size();
    Pic->SetValue(3);
    Pic->UpdateDisplay();
    EXPECT_EQ(Pic->CurrentPicture(), 3);
    EXPECT_EQ(Pic->size(), before) << "an empty picture changes no size";
}

TEST_F(PictureTest, InitSelectsItsPictureAtOnceAndResetReturnsToIt)
{
    SetInt(&TBRPicture::SetPicQty, 3);
    double init = 2;
    Pic->SetInitialValue(init);
    // No UpdateDisplay is needed here, unlike after SetValue.
    EXPECT_EQ(Pic->CurrentPicture(), 2);
    Pic->SetValue(3);
    Pic->UpdateDisplay();
    Pic->ResetValue();
    EXPECT_EQ(Pic->CurrentPicture(), 2);
    // A new element has one picture, so init 3 can only take effect together with the picQty of
    // the same section.
    auto* loaded = static_cast<TBRPicture*>(LoadSection("BRPICTURE\npicQty 3\ninit 3\n"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->CurrentPicture(), 3);
}

} // namespace
