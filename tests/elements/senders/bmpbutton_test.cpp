/*
 * Drives a picture push button with synthetic mouse events and checks the outcome: the frames that
 * reach a UDP peer, the picture on show, the element's size, its saved section and its property
 * listing. A test creates a button, gives it a source or picture files, acts on its caption label
 * and reads the result from the button or the device. Frames are expected once the source is set,
 * PrepareRun has run and the peer is connected, in that order. Picture names are resolved through
 * static TFileLoad state, which the fixture sets before a test and clears after it.
 */
#include "support/mouse_events.h"
#include "support/picture_files.h"
#include "support/test_catalogue.h"
#include "support/udp_peer_fixture.h"

#include "elements/senders/uBRBmpButton.h"
#include "foundation/uGlobalSettings.h"

#include <QTemporaryDir>

namespace {

namespace m = uMouseEvents;

class BmpButtonTest : public UdpPeerTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first here and torn down last, so the state added by this
        // class is set and cleared while the base is up.
        UdpPeerTest::SetUp();
        TBRBmpButton::BuildFLSet();
        TBRBmpButton::BuildListing();
        ASSERT_TRUE(Project.isValid());
        // QTemporaryDir::path() has no trailing slash, so one is added. The string is static and
        // would outlive the directory if TearDown did not clear it.
        TFileLoad::ProjectPath = Project.path().toStdString() + "/";
    }
    void TearDown() override
    {
        TFileLoad::ProjectPath.clear();
        // The separator is a global setting that some rows change; left as it is, it would alter
        // the numbers sent in later tests.
        TGlobalSettings::SetDecimalSeparator(dsSystem);
        UdpPeerTest::TearDown();
    }
    TBRBmpButton* NewButton(std::string source = "")
    {
        auto* b = static_cast<TBRBmpButton*>(TBRBmpButton::ElemCreate());
        b->SetSource(source);
        return b;
    }
    static void SetFile(TBRBmpButton* b, int i, const std::string& name)
    {
        // EntryIndex is static and tells SetFileImage which picture the name is for, so it has to
        // be set before the call.
        TFileLoad::EntryIndex = i;
        std::string value = name;
        b->SetFileImage(value);
    }
    // Which of up (1), down (2) and over (3) shows; 0 when not exactly one.
    static int Shown(const TBRBmpButton* b)
    {
        // Two or more visible pictures end as -1: with 1 and 2 on show the value goes to 1, then
        // to -1, and stays there because it is no longer 0. The max at the end turns that into 0.
        // isHidden reads the picture's own flag, so the result does not need a visible host
        // window.
        int shown = 0;
        for (int i = 1; i <= 3; ++i)
            if (!b->Image(i)->isHidden())
                shown = shown == 0 ? i : -1;
        return std::max(shown, 0);
    }

    QTemporaryDir Project;
};

TEST_F(BmpButtonTest, NewButtonHasTheClassDefaults)
{
    TBRBmpButton* b = NewButton();
    EXPECT_EQ(b->Kind, 19);
    EXPECT_EQ(b->TypeName, "BRBmpButton");
    EXPECT_EQ(b->Direction, fdOut);
    EXPECT_EQ(b->size(), QSize(98, 40));
    EXPECT_EQ(b->Frame.BrushColor, 0x707070u);
    EXPECT_FALSE(b->Refresh);
    EXPECT_EQ(b->Denom, "Taster");
    EXPECT_EQ(b->Caption->text(), "Taster");
    // The 98 by 40 element less a frame of 6 on both sides leaves 86 by 28.
    EXPECT_EQ(b->Caption->geometry(), QRect(6, 6, 86, 28));
    EXPECT_EQ(Shown(b), 1);
    // No size key is expected, because loading gets the size back from the picture.
    EXPECT_EQ(KeysOf(SaveSection(b)),
              (std::vector<std::string>{"BRBMPBUTTON", "disabled", "denom", "source", "showDenom", "showSource",
                                        "position", "mode", "fileImageUp", "fileImageDown", "fileImageOver", "font",
                                        "frameColor", "framewidth", "showAnim"}));
    bool source = true;
    std::string channel = "#5";
    b->SetSource(channel);
    b->SetShowSource(source);
    EXPECT_EQ(b->Caption->text(), "Taster =>#5");
}

// mode x event x separator -> the frames at the device and what shows.
TEST_F(BmpButtonTest, FramesByModeAndEvent)
{
    TBRBmpButton* b = NewButton("#5");
    PrepareRun();
    ASSERT_TRUE(Connect());
    using V = std::vector<std::string>;
    enum TStep { LeftClick, RightPress, RightRelease, RightClick };
    struct Row {
        int mode;
        TStep step;
        TDecimalSeparator separator;
        V frames;
        int shown; // the picture after the step
    };
    // The rows share one button and run in order. The RightPress row leaves the button down with
    // picture 2 on show, and the RightRelease row after it completes that press, sending #5F0; and
    // going back to picture 1. Keep the two together.
    const Row rows[] = {
        {0, LeftClick, dsSystem, V{"#5F1;"}, 1},          {0, RightClick, dsSystem, V{}, 1},
        {1, RightPress, dsSystem, V{"#5F1;"}, 2},         {1, RightRelease, dsSystem, V{"#5F0;"}, 1},
        {1, LeftClick, dsSystem, V{"#5F1;", "#5F0;"}, 1}, {2, LeftClick, dsSystem, V{"#5SHallo;"}, 1},
        {3, LeftClick, dsKomma, V{"#5F2,5;"}, 1},         {3, LeftClick, dsPoint, V{"#5F2.5;"}, 1},
    };
    // Both payloads are set once and the mode picks the one to send: the text after S in mode 2,
    // the number after F in mode 3, where 2.5 becomes 2,5 under dsKomma.
    std::string text = "Hallo";
    b->SetFreeText(text);
    double number = 2.5;
    b->SetFreeNumber(number);
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "mode " << r.mode << " step " << r.step);
        int mode = r.mode;
        b->SetMode(mode);
        TGlobalSettings::SetDecimalSeparator(r.separator);
        const QPoint at = b->Caption->rect().center();
        if (r.step == LeftClick)
            m::Click(b->Caption);
        else if (r.step == RightClick)
            m::Click(b->Caption, Qt::RightButton);
        else if (r.step == RightPress)
            m::Press(b->Caption, Qt::RightButton, at);
        else
            m::Release(b->Caption, Qt::RightButton, at);
        // Each row expects just its own frames, so this relies on FramesAtDevice leaving out those
        // already read by earlier rows.
        EXPECT_EQ(FramesAtDevice(), r.frames);
        EXPECT_EQ(Shown(b), r.shown);
    }
    // Disconnected: nothing goes out, yellow; unbound: red.
    Terminal.Disconnect();
    int standard = 0;
    b->SetMode(standard);
    b->B1MouseClick();
    EXPECT_EQ(b->LastSend.Kind, skNotAccepted);
    // The connection has to be back before the unbound case: without it the result would be
    // skNotAccepted, as the plain button's outcome test shows for an unbound button.
    ASSERT_TRUE(Connect());
    TBRBmpButton* unbound = NewButton();
    unbound->B1MouseClick();
    EXPECT_EQ(unbound->LastSend.Kind, skUnbound);
}

TEST_F(BmpButtonTest, PicturesFollowTheFilesAndTheState)
{
    ASSERT_TRUE(uPictureFiles::Write(Project.path(), "up.png", 120, 60));
    ASSERT_TRUE(uPictureFiles::Write(Project.path(), "down.png", 140, 70));
    struct Row {
        const char* up;
        const char* down;
        const char* over;
        int frame;
        QSize size;
        int pressed;
        int hovered;
    };
    // The size is the up picture plus the frame on both sides: 120 + 2 * 6 = 132 and 60 + 2 * 6 =
    // 72, or 124 by 64 with a frame of 2. The 140 by 70 down picture does not change it. With an
    // own up picture, a state that has no picture of its own shows picture 1.
    const Row rows[] = {
        {"", "", "", 6, {98, 40}, 2, 3},
        {"up.png", "", "", 6, {132, 72}, 1, 1},
        {"up.png", "", "", 2, {124, 64}, 1, 1},
        {"up.png", "down.png", "", 6, {132, 72}, 2, 1},
        {"up.png", "", "down.png", 6, {132, 72}, 1, 3},
        {"missing.png", "", "", 6, {98, 40}, 1, 1}, // the built-in picture stays; no own down or over
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.up << "/" << r.down << "/" << r.over << " fw " << r.frame);
        TBRBmpButton* b = NewButton();
        int fw = r.frame;
        b->SetFrameWidth(fw);
        SetFile(b, 1, r.up);
        SetFile(b, 2, r.down);
        SetFile(b, 3, r.over);
        EXPECT_EQ(b->size(), r.size);
        EXPECT_EQ(b->Image(1)->geometry(), QRect(fw, fw, r.size.width() - 2 * fw, r.size.height() - 2 * fw));
        m::Press(b->Caption, Qt::LeftButton, {2, 2});
        EXPECT_EQ(Shown(b), r.pressed);
        m::Release(b->Caption, Qt::LeftButton, {2, 2});
        m::Hover(b->Caption, true);
        EXPECT_EQ(Shown(b), r.hovered);
        m::Press(b->Caption, Qt::LeftButton, {2, 2});
        // When there is no down picture to show, pressing leaves the hover picture in place: the
        // row with 1 pressed and 3 hovered expects 3 here.
        EXPECT_EQ(Shown(b), r.pressed == 2 ? 2 : r.hovered) << "pressed beats hovered";
        m::Release(b->Caption, Qt::LeftButton, {2, 2});
        m::Hover(b->Caption, false);
        EXPECT_EQ(Shown(b), 1);
    }
    // A file that does not read keeps the picture and size shown so far.
    TBRBmpButton* b = NewButton();
    SetFile(b, 1, "up.png");
    SetFile(b, 1, "missing.png");
    EXPECT_EQ(b->size(), QSize(132, 72));
}

TEST_F(BmpButtonTest, BareNamesAreFoundInTheProjectThenTheWorkingDirectory)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The working directory belongs to the whole process, so the old one is kept and put back at
    // the end.
    const QString before = QDir::currentPath();
    QDir::setCurrent(work.path());
    ASSERT_TRUE(uPictureFiles::Write(Project.path(), "project.png", 50, 20));
    ASSERT_TRUE(uPictureFiles::Write(work.path(), "work.png", 60, 30));
    TBRBmpButton* b = NewButton();
    // Each name exists in just one of the two directories, and the sizes differ, so the size tells
    // which file was read: 50 + 12 by 20 + 12 here, 60 + 12 by 30 + 12 below.
    SetFile(b, 1, "project.png");
    EXPECT_EQ(b->size(), QSize(62, 32));
    SetFile(b, 1, "work.png");
    EXPECT_EQ(b->size(), QSize(72, 42));
    QDir::setCurrent(before);
}

TEST_F(BmpButtonTest, SectionRoundTripAndClone)
{
    ASSERT_TRUE(uPictureFiles::Write(Project.path(), "up.png", 120, 60));
    TBRBmpButton* b = NewButton("#5");
    int mode = 2;
    b->SetMode(mode);
    std::string text = "Hallo";
    b->SetFreeText(text);
    SetFile(b, 1, "up.png");
    uDrawHelpers::TBRFont font;
    // The current font is read first so that the fields not set below keep valid values.
    b->GetFont(font);
    font.Name = "Serif";
    font.Size = 14;
    b->SetFont(font);
    const std::string section = SaveSection(b);
    const auto keys = KeysOf(section);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "freeText"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "freeNumber"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "size"), keys.end());
    auto* loaded = static_cast<TBRBmpButton*>(LoadSection(section));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(SaveSection(loaded), section);
    // The section holds no size, so 132 by 72 shows that loading read up.png again through
    // ProjectPath.
    EXPECT_EQ(loaded->size(), QSize(132, 72));
    b->Clone();
    ASSERT_NE(b->LastClone, nullptr);
    EXPECT_EQ(SaveSection(b->LastClone), section);
}

TEST_F(BmpButtonTest, ListingRowsFollowTheMode)
{
    TBRBmpButton* b = NewButton();
    TEEListing* listing = TBRBmpButton::Listing();
    ASSERT_NE(listing, nullptr);
    TEEListing::ShowListing(listing, b);
    // Finds a row by the text of a label at any depth inside it and returns the first match, or
    // nullptr. The text must be the current translation.
    const auto rowNamed = [listing](const QString& caption) -> TEEEintrag* {
        for (TEEEintrag* row : listing->Entries)
            for (const QLabel* label : row->findChildren<QLabel*>())
                if (label->text() == caption)
                    return row;
        return nullptr;
    };
    TEEEintrag* text = rowNamed("Ausgabetext (S):");
    TEEEintrag* number = rowNamed("Ausgabewert (F):");
    ASSERT_TRUE(text && number);
    ASSERT_NE(rowNamed("Taster markiert"), nullptr);
    ASSERT_NE(rowNamed("Bitmapdateien für Instrumentendarstellung"), nullptr);
    EXPECT_TRUE(text->isHidden() && number->isHidden());
    int mode = 3;
    b->SetMode(mode);
    EXPECT_TRUE(text->isHidden());
    EXPECT_FALSE(number->isHidden());
    // A copy of the row pointers; comparing it after the rebuild shows that BuildListing renames
    // the existing rows and does not replace them.
    const std::vector<TEEEintrag*> rows = listing->Entries;
    {
        const TScopedCatalogue english({{"ubrbmpbutton.sbmpbutmarked", "Button marked"}});
        TBRBmpButton::BuildListing();
    }
    EXPECT_EQ(listing->Entries, rows);
    EXPECT_NE(rowNamed("Button marked"), nullptr);
    // The English catalogue ended with its block. The listing is shared by the class, so it is
    // built again to bring the usual captions back.
    TBRBmpButton::BuildListing();
}

} // namespace
