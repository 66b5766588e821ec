/*
 * Checks the list of sheets, their backgrounds and their place in project files, using probe
 * elements and a probe tab strip. Commands given to the strip reach TSheet, which adds, shows,
 * moves or frees the sheet at the same index; new probes land on Context->CurrentSheet, so tests
 * switch sheets before they create elements. The file tests save a project, reduce the state to
 * one empty sheet and load again, so that what they compare comes from the file.
 */
#include "support/element_probes.h"

#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// TColor keeps red in its lowest byte: 0xD2EAEC becomes red 0xEC, green 0xEA, blue 0xD2.
QColor Colour(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A file that cannot be opened gives an empty list, which then fails the caller's comparison.
// Trimming removes line ends and indentation, so callers can compare bare text and test prefixes
// at position 0.
std::vector<std::string> ReadLines(const QString& path)
{
    QFile file(path);
    std::vector<std::string> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    while (!file.atEnd())
        lines.push_back(file.readLine().trimmed().toStdString());
    return lines;
}

} // namespace

TEST_F(ElementTest, FirstSheetFillsTheHostAboveTheStripAndFollowsItsSize)
{
    ASSERT_EQ(TSheet::SheetList().size(), 1u);
    TSheet* first = Sheet(0);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 800, 600));
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(TSheet::CurrentSheet(), first);
    EXPECT_EQ(TSheet::NewestSheet(), first);
    EXPECT_TRUE(Context->FirstSheetFree);
    EXPECT_EQ(first->EditPanel->geometry(), first->rect());

    Strip.AddTab();
    TSheet* second = Sheet(1);
    EXPECT_EQ(second->geometry(), QRect(0, 0, 800, 600));
    // A new sheet starts hidden and does not become current; only NewestSheet() moves on to it.
    EXPECT_TRUE(second->isHidden());
    EXPECT_EQ(TSheet::CurrentSheet(), first);
    EXPECT_EQ(TSheet::NewestSheet(), second);

    // The host has to be visible first, because Qt holds back resize events for hidden widgets.
    // The sheets then take the full width and leave 21 pixels at the bottom: 721 - 21 = 700.
    Host->show();
    Host->resize(1000, 721);
    for (TSheet* sheet : TSheet::SheetList()) {
        EXPECT_EQ(sheet->geometry(), QRect(0, 0, 1000, 700));
        EXPECT_EQ(sheet->EditPanel->size(), QSize(1000, 700));
    }
}

TEST_F(ElementTest, ChangingTheSheetSwitchesVisibilityHandlesAndStripColour)
{
    int editorClosed = 0;
    Context->CloseEditor = [&] { ++editorClosed; };
    Strip.AddTab();
    TSheet* second = Sheet(1);
    second->Background.RunColor = 0x010203;
    second->Background.EditColor = 0x040506;
    Context->CurrentSheet = second; // place a probe on the hidden sheet
    TProbeElement* probe = NewProbe();
    Context->CurrentSheet = Sheet(0);
    // Puts the handle out of place on purpose, so the later match with the probe's geometry proves
    // that the switch realigned it.
    probe->EditHandle->setGeometry(1, 1, 1, 1);

    Strip.SetActiveTab(1);
    EXPECT_EQ(editorClosed, 1);
    EXPECT_EQ(TSheet::CurrentSheet(), second);
    EXPECT_TRUE(Sheet(0)->isHidden());
    EXPECT_FALSE(second->isHidden());
    EXPECT_EQ(probe->EditHandle->geometry(), probe->geometry());
    // Outside edit mode the strip takes the shown sheet's RunColor; after EnterEditMode() the same
    // switch gives its EditColor.
    EXPECT_EQ(Strip.Color, 0x010203);

    TSheet::EnterEditMode();
    Strip.SetActiveTab(0);
    Strip.SetActiveTab(1);
    EXPECT_EQ(Strip.Color, 0x040506);
    // Three tab changes, three calls: entering edit mode in between closes no editor.
    EXPECT_EQ(editorClosed, 3);
}

TEST_F(ElementTest, RunAndEditModeSwitchPanelsAndColours)
{
    Strip.AddTab();
    Sheet(0)->Background.RunColor = 0x111111;
    Sheet(0)->Background.EditColor = 0x222222;
    TProbeElement* probe = NewProbe();
    probe->EditHandle->setGeometry(1, 1, 1, 1);

    TSheet::EnterEditMode();
    EXPECT_TRUE(TEditPanel::EditMode());
    // The mode applies to the hidden second sheet too, so a later switch finds its panel in the
    // right state.
    for (TSheet* sheet : TSheet::SheetList())
        EXPECT_FALSE(sheet->EditPanel->isHidden());
    EXPECT_EQ(probe->EditHandle->geometry(), probe->geometry());
    EXPECT_EQ(Host->palette().color(QPalette::Window), Colour(0xD2EAEC));
    EXPECT_EQ(Strip.Color, 0x222222);

    Host->show();
    TSheet::EnterEditMode();
    // focusWidget() names the child that last took the focus inside the host, so the check does
    // not depend on the window being active.
    EXPECT_EQ(Host->focusWidget(), Sheet(0)); // focus within the host form

    TSheet::EnterRunMode();
    EXPECT_FALSE(TEditPanel::EditMode());
    for (TSheet* sheet : TSheet::SheetList())
        EXPECT_TRUE(sheet->EditPanel->isHidden());
    EXPECT_EQ(Host->palette().color(QPalette::Window), Colour(0xE9DCD1));
    EXPECT_EQ(Strip.Color, 0x111111);
}

TEST_F(ElementTest, DeletingASheetFreesOnlyItsOwnElements)
{
    TProbeElement* stays = NewProbe();
    Strip.AddTab();
    Strip.SetActiveTab(1);
    QPointer<TProbeElement> goes = NewProbe();
    auto* owner = new TProbeOwner(Sheet(1));
    // The subs belong to the owner but lie on the same sheet, so deleting the sheet must free them
    // as well.
    QPointer<TAttachedBRElement> sub = owner->Subs[0];
    // Brought to the front: the owner now stands after its own subs.
    auto& list = Sheet(1)->Elements;
    // Rotating the range that starts at the owner by one moves it to the end and keeps the order
    // of the rest. A deletion in list order would now reach the subs before their owner, the order
    // in which an owner could meet subs that are already gone.
    std::rotate(std::find(list.begin(), list.end(), owner),
                std::find(list.begin(), list.end(), owner) + 1, list.end());
    ASSERT_EQ(list.back(), owner);

    Strip.DeleteTab(1);
    ASSERT_EQ(TSheet::SheetList().size(), 1u);
    EXPECT_TRUE(goes.isNull());
    EXPECT_TRUE(sub.isNull());
    EXPECT_EQ(Sheet(0)->Elements, std::vector<TBRElement*>{stays});
    EXPECT_EQ(TSheet::CurrentSheet(), Sheet(0));
    EXPECT_FALSE(Sheet(0)->isHidden());
}

TEST_F(ElementTest, DeletingTheCurrentSheetDirectlyFallsBackToTheFirst)
{
    Strip.AddTab();
    Strip.AddTab();
    Strip.SetActiveTab(2);
    // This bypasses the strip, so no tab change picks a new current sheet and SheetDelete() has to
    // do it itself.
    TSheet::SheetDelete(2);
    EXPECT_EQ(TSheet::SheetList().size(), 2u);
    EXPECT_EQ(TSheet::CurrentSheet(), Sheet(0));
    TSheet::SheetDelete(0);
    // Index 0 can be deleted while it is current: the next sheet moves down to 0 and takes over.
    EXPECT_EQ(TSheet::CurrentSheet(), Sheet(0)); // the former second
    TSheet::SheetDelete(7);                       // no such sheet
    EXPECT_EQ(TSheet::SheetList().size(), 1u);
}

TEST_F(ElementTest, MovingLookingUpAndRetranslatingFollowTheListOrder)
{
    TProbeElement* a = NewProbe();
    Strip.AddTab();
    Strip.SetActiveTab(1);
    TProbeElement* b = NewProbe();
    TProbeElement* c = NewProbe();
    TSheet* first = Sheet(0);
    TSheet* second = Sheet(1);

    Strip.MoveTabRight(0);
    EXPECT_EQ(Sheet(0), second);
    EXPECT_EQ(Sheet(1), first);
    // IndexOfElement() gives the position of the element's sheet in the list, not the element's
    // place on the sheet. After the move a's sheet is second and c's is first.
    EXPECT_EQ(TSheet::IndexOfElement(a), 1);
    EXPECT_EQ(TSheet::IndexOfElement(c), 0);

    // The record is shared by all probes, so entries from earlier calls must go before the order
    // is measured.
    TProbeElement::RetranslateOrder().clear();
    TSheet::RetranslateAll();
    // Sheets are visited in list order and the elements of each in their own order: b and c on the
    // moved sheet, then a.
    EXPECT_EQ(TProbeElement::RetranslateOrder(), (std::vector<TProbeElement*>{b, c, a}));

    second->RemoveElement(c);
    EXPECT_EQ(TSheet::IndexOfElement(c), -1);
    // RemoveElement() takes the probe off the list without freeing it, so the test still owns it.
    delete c;
}

TEST_F(ElementTest, BackgroundHoldsItsValuesAndLimits)
{
    TSheetBckgnd& background = Sheet(0)->Background;
    EXPECT_EQ(background.RunColor, 0xE9DCD1);
    EXPECT_EQ(background.EditColor, 0xD2EAEC);
    EXPECT_EQ(background.PicMode, 1);
    EXPECT_EQ(background.Sheet, Sheet(0));
    EXPECT_GT(background.PicWidth, 0);

    int size = 9000;
    background.SetPicWidth(size);
    // 9000 is the largest size accepted. A larger value is refused, not cut down to the limit, so
    // the width stays at 9000 from the call before.
    size = 9001;
    background.SetPicWidth(size);
    background.SetPicHeight(size);
    EXPECT_EQ(background.PicWidth, 9000);
    EXPECT_NE(background.PicHeight, 9001);

    // The effective size differs from the picture size in both directions, so each row below shows
    // which of the two was used.
    background.EffWidth = 400;
    background.EffHeight = 200;
    struct Row {
        int Mode, ShownWidth, ShownHeight;
    };
    // Mode 0 shows the stored width and height, mode 3 the effective ones. Mode 1 takes just the
    // height from the effective size (9000 by 200), mode 2 just the width (400 by the stored
    // height).
    for (const Row& row : {Row{0, 9000, background.PicHeight}, Row{1, 9000, 200},
                           Row{2, 400, background.PicHeight}, Row{3, 400, 200}}) {
        int mode = row.Mode;
        background.SetPicMode(mode);
        int w = 0, h = 0;
        background.GetShownWidth(w);
        background.GetShownHeight(h);
        EXPECT_EQ(w, row.ShownWidth) << row.Mode;
        EXPECT_EQ(h, row.ShownHeight) << row.Mode;
    }

    // The edit colour reaches the strip, the run colour does not.
    TColor colour = 0x0A0B0C;
    background.SetRunColor(colour);
    EXPECT_EQ(Strip.Color, 0xD2EAEC);
    colour = 0x0D0E0F;
    background.SetEditColor(colour);
    EXPECT_EQ(Strip.Color, 0x0D0E0F);

    std::string file = "bild.png";
    background.SetPicFile(file);
    background.Reset();
    EXPECT_EQ(background.PicMode, 1);
    EXPECT_TRUE(background.PicFile.empty());
    EXPECT_EQ(background.RunColor, 0xE9DCD1);
    EXPECT_EQ(background.EditColor, 0xD2EAEC);
    // Reset() passes the default edit colour on to the strip, as SetEditColor() does.
    EXPECT_EQ(Strip.Color, 0xD2EAEC);
    EXPECT_NE(background.PicWidth, 9000);
}

TEST_F(ElementTest, RunModePaintFillsTheRunColourAndCopiesThePictureUnscaled)
{
    TSheet* sheet = Sheet(0);
    sheet->Background.RunColor = 0x00FF00; // green
    // The picture is 100 pixels wider than the sheet and far lower. Copied unscaled, it loses its
    // right end and covers rows 0 to 49, so row 50 is the first in the run colour; a picture
    // stretched to the sheet would be red there.
    QImage picture(900, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Setting the bitmap directly keeps file loading out of this test.
    sheet->Background.Bitmap = picture;
    const QImage shot = sheet->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(800, 600));
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(799, 49), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(799, 50), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(10, 300), QColor(0, 255, 0));
}

class SheetFileTest : public ElementTest {
protected:
    // What the new-project command leaves: one empty sheet, filled by the
    // first "BRSHEET" section of the next load.
    void NewProject()
    {
        // Deleting from the end keeps the remaining indexes valid and leaves sheet 0 in place.
        while (TSheet::SheetList().size() > 1)
            TSheet::SheetDelete(static_cast<int>(TSheet::SheetList().size()) - 1);
        TSheet::DeleteElements(Sheet(0));
        Strip.ResetTabs();
        Context->CurrentSheet = Sheet(0);
        // Sheet 0 may have been hidden while another sheet was current.
        Sheet(0)->show();
        Sheet(0)->Background.Reset();
        // Without the flag the first sheet section would add a sheet of its own, and a file with
        // three sections would end in four sheets.
        Context->FirstSheetFree = true;
    }

    // The probe lands on the current sheet, so the caller has to activate the wanted tab first.
    TProbeElement* ProbeNamed(const std::string& name)
    {
        TProbeElement* probe = NewProbe();
        std::string text = name;
        probe->SetDenom(text);
        return probe;
    }

    static std::string NameOf(TBRElement* element)
    {
        std::string name;
        element->GetDenom(name);
        return name;
    }

    // The directory and the files in it are removed when the fixture is destroyed.
    QTemporaryDir Dir;
};

TEST_F(SheetFileTest, ThreeSheetsSaveAndLoadWithTheirOwnElements)
{
    ASSERT_TRUE(Dir.isValid());
    ProbeNamed("a1");
    ProbeNamed("a2");
    Strip.AddTab();
    Strip.SetActiveTab(1);
    ProbeNamed("b1");
    // The owner's subs get no section of their own in the file. It is written as one probe
    // section, so after loading the sheet holds just "b1" and "owner".
    auto* owner = new TProbeOwner(Sheet(1));
    std::string text = "owner";
    owner->SetDenom(text);
    Strip.AddTab();
    Strip.SetActiveTab(2);
    ProbeNamed("c1");
    Strip.SetCaption(0, "Kessel");
    Strip.SetCaption(1, "Pumpe");
    Strip.SetCaption(2, "Tank");
    Sheet(1)->Background.RunColor = 0x123456;
    Sheet(1)->Background.PicMode = 3;
    Sheet(1)->Background.PicWidth = 640;
    Sheet(1)->Background.EffWidth = 77; // the shown size is not what is saved
    Sheet(2)->Background.EditColor = 0x654321;
    Sheet(2)->Background.PicFile = "bild.png";

    TFileLoad::FileName = (Dir.path() + "/p.brlo").toStdString();
    ASSERT_TRUE(TFileLoad::SaveProject());
    const auto lines = ReadLines(QString::fromStdString(TFileLoad::FileName));
    std::vector<std::string> headers;
    for (const std::string& line : lines)
        if (line.rfind("BR", 0) == 0 || line.rfind("denom", 0) == 0 || line.rfind("name", 0) == 0)
            headers.push_back(line);
    // Each sheet header stands directly before its own elements, and that order alone tells the
    // loader where an element belongs.
    EXPECT_EQ(headers, (std::vector<std::string>{
                           "BRSHEET", "name \"Kessel\"", "BRPROBE", "denom \"a1\"", "BRPROBE", "denom \"a2\"",
                           "BRSHEET", "name \"Pumpe\"", "BRPROBE", "denom \"b1\"", "BRPROBE", "denom \"owner\"",
                           "BRSHEET", "name \"Tank\"", "BRPROBE", "denom \"c1\""}));
    const auto sheetHeader = std::find(lines.begin(), lines.end(), "BRSHEET");
    ASSERT_NE(sheetHeader, lines.end());
    std::vector<std::string> keys;
    // Reads the keys of the first sheet section up to the next line that begins with "BR". Each
    // line is cut at its first space, so "picWidth 640" gives "picWidth".
    for (auto it = sheetHeader + 1; it != lines.end() && it->rfind("BR", 0) != 0; ++it)
        keys.push_back(it->substr(0, it->find(' ')));
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "picFile", "picMode", "picWidth", "picHeight",
                                              "bckColor", "editColor"}));
    // The mode is written as a word, not as its number.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "picMode orig"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "picWidth 640"), lines.end());

    NewProject();
    ASSERT_TRUE(TFileLoad::LoadProject());
    ASSERT_EQ(TSheet::SheetList().size(), 3u);
    // After a load the last sheet in the file is the current one.
    EXPECT_EQ(TSheet::CurrentSheet(), Sheet(2));
    // The shown sheet's edit panel lies above all its elements.
    EXPECT_EQ(Sheet(2)->children().last(), Sheet(2)->EditPanel);
    EXPECT_EQ(Strip.Captions, (std::vector<QString>{"Kessel", "Pumpe", "Tank"}));
    const std::vector<std::vector<std::string>> expected{{"a1", "a2"}, {"b1", "owner"}, {"c1"}};
    for (std::size_t i = 0; i < 3; ++i) {
        std::vector<std::string> names;
        for (TBRElement* element : Sheet(static_cast<int>(i))->Elements)
            names.push_back(NameOf(element));
        EXPECT_EQ(names, expected[i]) << i;
    }
    EXPECT_EQ(Sheet(1)->Background.RunColor, 0x123456);
    EXPECT_EQ(Sheet(1)->Background.PicMode, 3);
    EXPECT_EQ(Sheet(1)->Background.PicWidth, 640);
    EXPECT_EQ(Sheet(2)->Background.EditColor, 0x654321);
    EXPECT_EQ(Sheet(2)->Background.PicFile, "bild.png");
    // So does every other sheet's once a switch shows that sheet.
    for (int i : {0, 1}) {
        Strip.SetActiveTab(i);
        EXPECT_EQ(Sheet(i)->children().last(), Sheet(i)->EditPanel) << i;
    }
}

TEST_F(SheetFileTest, MovedSheetsSaveInTheirNewOrder)
{
    ProbeNamed("a");
    Strip.AddTab();
    Strip.SetActiveTab(1);
    ProbeNamed("b");
    Strip.SetCaption(0, "eins");
    Strip.SetCaption(1, "zwei");
    // Captions move with their tabs and elements with their sheets. Saving follows the new list
    // order, so "zwei" with b comes first.
    Strip.MoveTabRight(0);

    TFileLoad::FileName = (Dir.path() + "/m.brlo").toStdString();
    ASSERT_TRUE(TFileLoad::SaveProject());
    std::vector<std::string> order;
    for (const std::string& line : ReadLines(QString::fromStdString(TFileLoad::FileName)))
        if (line.rfind("name", 0) == 0 || line.rfind("denom", 0) == 0)
            order.push_back(line);
    EXPECT_EQ(order, (std::vector<std::string>{"name \"zwei\"", "denom \"b\"", "name \"eins\"", "denom \"a\""}));
}

TEST_F(SheetFileTest, AFileWithoutSheetSectionsFillsTheCurrentSheet)
{
    const QString path = Dir.path() + "/e.brlo";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BRPROBE\ndenom \"x\"\nposition x=5 y=6\nprobeVal2 7\nBRPROBE\ndenom \"y\"\n");
    // Closing writes out the buffered text before the loader opens the same file.
    file.close();
    NewProject();
    TFileLoad::FileName = path.toStdString();
    ASSERT_TRUE(TFileLoad::LoadProject());
    ASSERT_EQ(TSheet::SheetList().size(), 1u);
    ASSERT_EQ(Sheet(0)->Elements.size(), 2u);
    auto* first = dynamic_cast<TProbeElement*>(Sheet(0)->Elements[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NameOf(first), "x");
    EXPECT_EQ(first->pos(), QPoint(5, 6));
    EXPECT_EQ(first->ProbeVal[2], 7);
    // The number at the end of the key selects the slot: probeVal2 sets index 2 and leaves index 1
    // at zero.
    EXPECT_EQ(first->ProbeVal[1], 0);
    EXPECT_TRUE(Context->FirstSheetFree); // no sheet section consumed it
}
