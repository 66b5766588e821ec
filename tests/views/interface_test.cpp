/*
 * Checks the sheet on which ports are set up. The sheet serves as box factory for the ports, so
 * creating a port adds a box; clicking the box opens the page for its kind of port, and edits
 * there are written straight into the port and shown in the box. While connected, boxes can be
 * highlighted but not edited or deleted. The fixture supplies fixed device and address lists in
 * place of those of the machine. Separate tests at the end cover adapted font sizes and the saving
 * and loading of the typed texts.
 */
#include "foundation/uFileLoad.h"
#include "ports/uBRPort.h"
#include "ports/uComPort.h"
#include "ports/uUDPPort.h"
#include "ports/uURLPort.h"
#include "views/uInterfaceSheet.h"
#include "views/uPlatformForms.h"
#include "views/views_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <atomic>
#include <string>
#include <vector>

namespace {

using ViewsInput::Click;

// Ports are kept in a list behind TBRPort and not in the fixture, so a test creates them through
// PortCreate and reaches their boxes by position with Box. TearDown must free them, or the next
// test would start with boxes of this one.
class InterfaceSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list is read at each call, so a test can change Devices and then refresh.
        Sheet.AvailablePorts = [this] { return Devices; };
        Sheet.LocalAddresses = [] { return std::vector<std::string>{"127.0.0.1", "10.1.2.3"}; };
        Sheet.resize(900, 520);
        // Set before a test creates its first port, since the boxes come from the factory.
        TBRPort::SetBoxFactory(&Sheet);
    }
    void TearDown() override
    {
        Connected = false;
        // The ports go while the sheet is still the factory and can drop their boxes. Then the
        // static pointer is cleared, because the sheet is destroyed with the fixture.
        TBRPort::FreeAll();
        TBRPort::SetBoxFactory(nullptr);
        // Objects given to deleteLater wait for an event loop, which does not run here, so the
        // pending deletions are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Positions in the order of the box list, which is the order of creation.
    std::vector<int> Tops() const
    {
        std::vector<int> tops;
        for (const TPortBox* box : Sheet.BoxList())
            tops.push_back(box->y());
        return tops;
    }
    // The index is not checked, so the port must exist.
    TPortBox* Box(int i) const { return Sheet.BoxList()[static_cast<std::size_t>(i)]; }
    // Types the text into the field and presses Enter.
    static void Enter(QLineEdit* edit, const QString& text)
    {
        // setText alone does not count as user input in Qt; the Return key makes the field hand
        // its text over.
        edit->setText(text);
        ViewsInput::Key(edit, Qt::Key_Return);
    }
    static void Pick(QComboBox* combo, int index)
    {
        // Qt emits activated for a choice by the user and not for setCurrentIndex, so the signal
        // is sent here.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static QRgb LedPixel(TPortBox* box)
    {
        // The lamp covers the last 6 columns of a box, so 3 from the right edge hits it: in a box
        // 352 wide that is column 349 of 346 to 351.
        return box->grab().toImage().pixel(box->width() - 3, 20);
    }

    // Declared before Sheet, whose callback reads it, so it is there before the sheet is built and
    // until the sheet is gone.
    std::atomic<bool> Connected{false};
    TInterfaceSheet Sheet{nullptr, [this] { return Connected.load(); }};
    // A lone dash stands for an empty device list; the grid shows it as a row that cannot be
    // chosen.
    std::vector<std::string> Devices{"-"};
};

TEST_F(InterfaceSheetTest, BoxesStackAndRestack)
{
    EXPECT_EQ(Sheet.Frame->height(), 1);
    TComPort::PortCreate();
    TUDPPort& udp = TUDPPort::PortCreate();
    TURLPort::PortCreate();
    // The UDP box's summary of the default addresses is wider than the box:
    // it wraps, and the box grows by the second line.
    const int udpHeight = Box(1)->height();
    EXPECT_GT(udpHeight, 55);
    // QRect::bottom is the last row inside, one less than top plus height, hence the + 1. The 5 is
    // the margin under the text.
    EXPECT_EQ(Box(1)->InfoLabel->geometry().bottom() + 1 + 5, udpHeight);
    EXPECT_EQ(Box(1)->Led->height(), udpHeight);
    // The first box starts at 1 and each next one a pixel below the end of the last: 1 + 55 + 1 =
    // 57, then 57 + udpHeight + 1. The frame ends one pixel below the last box, so its height is
    // that top plus 56.
    EXPECT_EQ(Tops(), (std::vector<int>{1, 57, 58 + udpHeight}));
    EXPECT_EQ(Sheet.Frame->height(), 58 + udpHeight + 56);
    EXPECT_EQ(Box(0)->geometry(), QRect(0, 1, 352, 55));
    EXPECT_EQ(Box(0)->TitleLabel->text(), QStringLiteral("Serielle Schnittstelle"));
    EXPECT_EQ(Box(1)->TitleLabel->text(), QStringLiteral("IP/UDP Socket"));
    EXPECT_EQ(Box(2)->TitleLabel->text(), QStringLiteral("URL-Anfrage"));
    EXPECT_EQ(Box(0)->InfoLabel->text(), QStringLiteral("COM5 | 115200 |"));
    EXPECT_EQ(Box(1)->InfoLabel->text(), QString::fromStdString(udp.Ip + " /" + udp.Port + " | " + udp.ClientIp +
                                                                " /" + udp.ClientPort + " |"));
    EXPECT_EQ(Box(0)->FilterLabel->text(), QString()); // filter off
    EXPECT_EQ(Box(0)->Icon->pixmap().size(), QSize(44, 12));
    EXPECT_EQ(Box(0)->Led->geometry(), QRect(346, 0, 6, 55));
    EXPECT_TRUE(Box(0)->Led->isHidden());

    Click(Box(1));
    EXPECT_EQ(Sheet.Selected(), Box(1));
    // Deleting the middle box frees its port, and the third box moves up to 57. The frame shrinks
    // to 57 + 56 = 113, and the page of the deleted port closes.
    ViewsInput::Key(Box(1), Qt::Key_Delete);
    EXPECT_EQ(TBRPort::PortCount(), 2);
    EXPECT_EQ(Tops(), (std::vector<int>{1, 57}));
    EXPECT_EQ(Sheet.Frame->height(), 113);
    EXPECT_TRUE(Sheet.Notebook1->isHidden());

    // A box is selected again so that FreeAll has to clear a live selection: neither the page nor
    // the selected pointer may outlast the port.
    Click(Box(0));
    EXPECT_FALSE(Sheet.Notebook1->isHidden());
    TBRPort::FreeAll();
    EXPECT_TRUE(Sheet.BoxList().empty());
    EXPECT_EQ(Sheet.Frame->height(), 1);
    EXPECT_TRUE(Sheet.Notebook1->isHidden());
    EXPECT_EQ(Sheet.Selected(), nullptr);
}

TEST_F(InterfaceSheetTest, SelectingFillsThePageAndTheFreeAreaUnselects)
{
    TComPort& com = TComPort::PortCreate();
    TURLPort& url = TURLPort::PortCreate();
    // Set in the port directly, after its box was made, so the values can reach the page only when
    // the box is selected.
    com.Port = "/dev/ttyS1";
    com.Databit = 7;
    com.Parity = 'M';
    com.Stopbit = 2;
    com.Filter.FilterActive = true;
    url.Url = "http://127.0.0.1/x";
    Click(Box(0)->TitleLabel); // a click on a part selects the box
    EXPECT_EQ(Box(0)->Color(), TPortBox::SelectedColor);
    EXPECT_EQ(Sheet.Notebook1->currentIndex(), 0);
    EXPECT_EQ(Sheet.ComboBoxPort->currentText(), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(Sheet.ComboBoxBaudrate->currentText(), QStringLiteral("115200"));
    // The lists hold positions and not values: 7 data bits is index 0, parity M the fourth of N,
    // E, O, M, S and so index 3, and stop bit value 2 is index 1.
    EXPECT_EQ(Sheet.ComboBoxDatenbit->currentIndex(), 0);
    EXPECT_EQ(Sheet.ComboBoxParity->currentIndex(), 3);
    EXPECT_EQ(Sheet.ComboBoxStoppbit->currentIndex(), 1);
    EXPECT_TRUE(Sheet.ComPage.Filter->isChecked());
    // The page is 344 high with the filter fields and 270 without, as the URL page below shows.
    EXPECT_EQ(Sheet.ComPage.Panel->height(), 344);
    EXPECT_EQ(Sheet.ComPage.EditA->text(), QStringLiteral("#50"));
    EXPECT_EQ(Sheet.ComPage.EditB->text(), QStringLiteral("#999"));

    Click(Box(1));
    EXPECT_EQ(Box(0)->Color(), TPortBox::BoxColor);
    EXPECT_EQ(Sheet.Notebook1->currentIndex(), 2);
    EXPECT_EQ(Sheet.EditBoxURL->text(), QStringLiteral("http://127.0.0.1/x"));
    EXPECT_EQ(Sheet.ComboBoxTimeout->currentText(), QStringLiteral("60000"));
    EXPECT_EQ(Sheet.URLPage.Panel->height(), 270);

    // Two boxes of 55 end above 113, so y = 300 lies in the free area below them.
    Click(Sheet.BoxArea, 10, 300);
    EXPECT_EQ(Sheet.Selected(), nullptr);
    EXPECT_EQ(Box(1)->Color(), TPortBox::BoxColor);
    EXPECT_TRUE(Sheet.Notebook1->isHidden());
}

TEST_F(InterfaceSheetTest, SerialEditsWriteThrough)
{
    TComPort& com = TComPort::PortCreate();
    Click(Box(0));
    struct Case {
        QComboBox* combo;
        int index;
        std::function<bool()> check;
    };
    // Each choice must change the port at once. The stop bit value is not the position: index 0
    // stores 0 and index 1 stores 2. The checks capture the port by reference and so see the value
    // after the pick.
    const Case cases[] = {
        {Sheet.ComboBoxDatenbit, 0, [&] { return com.Databit == 7; }},
        {Sheet.ComboBoxDatenbit, 1, [&] { return com.Databit == 8; }},
        {Sheet.ComboBoxParity, 0, [&] { return com.Parity == 'N'; }},
        {Sheet.ComboBoxParity, 1, [&] { return com.Parity == 'E'; }},
        {Sheet.ComboBoxParity, 2, [&] { return com.Parity == 'O'; }},
        {Sheet.ComboBoxParity, 3, [&] { return com.Parity == 'M'; }},
        {Sheet.ComboBoxParity, 4, [&] { return com.Parity == 'S'; }},
        {Sheet.ComboBoxStoppbit, 0, [&] { return com.Stopbit == 0; }},
        {Sheet.ComboBoxStoppbit, 1, [&] { return com.Stopbit == 2; }},
    };
    for (const Case& c : cases) {
        Pick(c.combo, c.index);
        EXPECT_TRUE(c.check()) << c.combo->objectName().toStdString() << " " << c.index;
    }
    // A minus sign is dropped and the field shows the corrected number. Text that is no number
    // leaves the last value, here 9600, in place.
    Enter(Sheet.ComboBoxBaudrate->lineEdit(), QStringLiteral("-9600"));
    EXPECT_EQ(com.Baudrate, 9600);
    EXPECT_EQ(Sheet.ComboBoxBaudrate->currentText(), QStringLiteral("9600"));
    Enter(Sheet.ComboBoxBaudrate->lineEdit(), QStringLiteral("abc"));
    EXPECT_EQ(com.Baudrate, 9600);
    Enter(Sheet.ComboBoxPort->lineEdit(), QStringLiteral("/dev/ttyACM2"));
    EXPECT_EQ(com.Port, "/dev/ttyACM2");
    EXPECT_EQ(Box(0)->InfoLabel->text(), QStringLiteral("/dev/ttyACM2 | 9600 |"));
}

TEST_F(InterfaceSheetTest, RefreshButtonsStayInViewWhenTheFilterIsOff)
{
    TComPort::PortCreate();
    TUDPPort::PortCreate();
    // The sheet is shown so that its layouts are worked out; the geometry compared below depends
    // on them.
    Sheet.show();
    for (int i : {0, 1}) {
        Click(Box(i));
        TSettingsPage& page = i == 0 ? Sheet.ComPage : Sheet.UDPPage;
        QPushButton* refresh = i == 0 ? Sheet.ButtonRefresh : Sheet.ButtonRefreshIPs;
        QTableWidget* list = i == 0 ? Sheet.StringGridPorts : Sheet.StringGrid1;
        for (bool on : {true, false}) {
            // A click toggles, so it is sent only if the box is not yet in the wanted state. The
            // filter is switched on first and then off, which makes the second pass test the
            // shrinking.
            if (page.Filter->isChecked() != on)
                page.Filter->click();
            // Layout changes arrive as posted events and must be handled before positions are
            // read.
            QCoreApplication::processEvents();
            const int height = on ? TInterfaceSheet::FilterOnHeight : TInterfaceSheet::FilterOffHeight;
            EXPECT_EQ(page.ListPanel->height(), height);
            // bottom() names the last row, so a button that just fits ends at height - 1.
            EXPECT_LE(refresh->geometry().bottom(), height - 1) << i << " filter " << on;
            EXPECT_EQ(refresh->height(), 30);
            EXPECT_GT(list->height(), 100);
            EXPECT_LT(list->geometry().bottom(), refresh->y());
        }
    }
}

TEST_F(InterfaceSheetTest, BoundFieldsAreClampedAndShownWithHash)
{
    TComPort& com = TComPort::PortCreate();
    Click(Box(0));
    Sheet.ComPage.Filter->click();
    EXPECT_TRUE(com.Filter.FilterActive);
    EXPECT_EQ(Sheet.ComPage.Panel->height(), 344);
    EXPECT_EQ(Sheet.ComPage.ListPanel->height(), 344);
    EXPECT_EQ(Box(0)->FilterLabel->text(), QStringLiteral("50 - 999"));

    TBoundEdit* a = Sheet.ComPage.EditA;
    // Bounds lie between 1 and 999: zero and an empty field become 1, 1500 becomes 999. The field
    // shows the corrected number without "#" while it is being edited; leaving it adds the "#".
    const std::pair<QString, int> cases[] = {{"0", 1}, {"", 1}, {"1500", 999}, {"77", 77}};
    for (const auto& [text, bound] : cases) {
        Enter(a, text);
        EXPECT_EQ(com.Filter.FilterLow, bound) << text.toStdString();
        EXPECT_EQ(a->text(), QString::number(bound));
    }
    ViewsInput::Leave(a);
    EXPECT_EQ(a->text(), QStringLiteral("#77"));

    // The bounds are not compared with each other.
    Enter(a, QStringLiteral("500"));
    Enter(Sheet.ComPage.EditB, QStringLiteral("100"));
    EXPECT_EQ(com.Filter.FilterLow, 500);
    EXPECT_EQ(com.Filter.FilterHigh, 100);
    EXPECT_EQ(Box(0)->FilterLabel->text(), QStringLiteral("500 - 100"));

    // Only digits get through.
    a->clear();
    // Sent key by key, since setText would bypass the check on typed characters. From "1x2-3" the
    // digits 1, 2 and 3 remain.
    ViewsInput::Type(a, QStringLiteral("1x2-3"));
    EXPECT_EQ(a->text(), QStringLiteral("123"));

    Sheet.ComPage.Filter->click();
    EXPECT_FALSE(com.Filter.FilterActive);
    EXPECT_EQ(Sheet.ComPage.Panel->height(), 270);
    // The closing line is the last pixel row of the panel, 270 - 1.
    EXPECT_EQ(Sheet.ComPage.BottomLine->y(), 269);
    EXPECT_EQ(Box(0)->FilterLabel->text(), QString());
}

TEST_F(InterfaceSheetTest, UdpAndUrlTextsAreTakenAsTyped)
{
    TUDPPort& udp = TUDPPort::PortCreate();
    TURLPort& url = TURLPort::PortCreate();
    Click(Box(0));
    // Addresses and ports are stored as text without a check, so neither a name nor "x1" is
    // refused or changed.
    Enter(Sheet.ComboBoxUDPLocalIP->lineEdit(), QStringLiteral("not an address"));
    Enter(Sheet.EditUDPLocalPort, QStringLiteral("x1"));
    Enter(Sheet.ComboBoxUDPClientIP->lineEdit(), QStringLiteral("10.0.0.9"));
    Enter(Sheet.EditUDPClientPort, QStringLiteral("4000"));
    EXPECT_EQ(udp.Ip, "not an address");
    EXPECT_EQ(udp.Port, "x1");
    EXPECT_EQ(udp.ClientIp, "10.0.0.9");
    EXPECT_EQ(udp.ClientPort, "4000");
    Sheet.UpdateIPAdresses();
    ASSERT_EQ(Sheet.StringGrid1->rowCount(), 2);
    // The second row of the address list given in SetUp replaces the text typed above.
    Sheet.StringGrid1Click(1, 0);
    EXPECT_EQ(udp.Ip, "10.1.2.3");

    Click(Box(1));
    Enter(Sheet.EditBoxURL, QStringLiteral("http://127.0.0.1:8/a"));
    // The timeout is treated like the baud rate: the sign is dropped, and a word leaves the old
    // number in place.
    Enter(Sheet.ComboBoxTimeout->lineEdit(), QStringLiteral("-500"));
    Enter(Sheet.EditBoxUser, QStringLiteral("me"));
    Enter(Sheet.EditBoxPasswort, QStringLiteral("pw"));
    EXPECT_EQ(url.Url, "http://127.0.0.1:8/a");
    EXPECT_EQ(url.Timeout, 500);
    EXPECT_EQ(Sheet.ComboBoxTimeout->currentText(), QStringLiteral("500"));
    Enter(Sheet.ComboBoxTimeout->lineEdit(), QStringLiteral("soon"));
    EXPECT_EQ(url.Timeout, 500);
    EXPECT_EQ(url.Username, "me");
    EXPECT_EQ(url.Passwort, "pw");
    // The summary of a URL port is the address alone; timeout, user and password do not appear in
    // it.
    EXPECT_EQ(Box(1)->InfoLabel->text(), QStringLiteral("http://127.0.0.1:8/a"));
}

TEST_F(InterfaceSheetTest, DeviceGridIgnoresTheDashRow)
{
    TComPort& com = TComPort::PortCreate();
    Click(Box(0));
    Sheet.UpdateAdresses();
    ASSERT_EQ(Sheet.StringGridPorts->rowCount(), 1);
    // The one row is the dash, so the click must leave the port name at its starting value.
    Sheet.StringGridPortsClick(0, 0);
    EXPECT_EQ(com.Port, "COM5");
    // The new list shows up after the refresh button is pressed. A click on a real device then
    // sets both the port and the field on the page.
    Devices = {"/dev/ttyUSB0", "/dev/ttyACM1"};
    Sheet.ButtonRefresh->click();
    ASSERT_EQ(Sheet.StringGridPorts->rowCount(), 2);
    Sheet.StringGridPortsClick(1, 0);
    EXPECT_EQ(com.Port, "/dev/ttyACM1");
    EXPECT_EQ(Sheet.ComboBoxPort->currentText(), QStringLiteral("/dev/ttyACM1"));
}

TEST_F(InterfaceSheetTest, EnableCheckBoxGreysOutPageAndBox)
{
    TComPort& com = TComPort::PortCreate();
    Click(Box(0));
    Sheet.ComPage.Enabled->click();
    EXPECT_TRUE(com.Disabled);
    EXPECT_FALSE(Sheet.ComboBoxPort->isEnabled());
    EXPECT_FALSE(Sheet.ComPage.Filter->isEnabled());
    EXPECT_FALSE(Sheet.ComPage.EditA->isEnabled());
    // The check box itself has to stay usable, or a disabled port could not be enabled again.
    EXPECT_TRUE(Sheet.ComPage.Enabled->isEnabled());
    EXPECT_FALSE(Box(0)->TitleLabel->isEnabled());
    EXPECT_TRUE(Sheet.StringGridPorts->isEnabled()); // the list beside stays
    Sheet.ComPage.Enabled->click();
    EXPECT_FALSE(com.Disabled);
    EXPECT_TRUE(Sheet.ComboBoxPort->isEnabled());
    EXPECT_TRUE(Box(0)->InfoLabel->isEnabled());
    // The broadcast range "#0".."#49" is never editable.
    for (QLineEdit* fixed : Sheet.ComPage.Broadcast)
        EXPECT_FALSE(fixed->isEnabled()) << fixed->text().toStdString();
}

TEST_F(InterfaceSheetTest, ConnectedBoxesOnlyHighlight)
{
    TComPort::PortCreate();
    // Connected after the box was made. A click then still colours the box, but no page opens and
    // Edited stays null.
    Connected = true;
    Click(Box(0));
    EXPECT_EQ(Box(0)->Color(), TPortBox::SelectedColor);
    EXPECT_TRUE(Sheet.Notebook1->isHidden());
    EXPECT_EQ(Sheet.Edited(), nullptr);
    // Both ways of deleting are tried, the key on the box and the call on the sheet; the port must
    // survive both.
    ViewsInput::Key(Box(0), Qt::Key_Delete);
    Sheet.DeleteMarked();
    EXPECT_EQ(TBRPort::PortCount(), 1);
}

TEST_F(InterfaceSheetTest, LampShowsTheConnectOutcome)
{
    TUDPPort& bad = TUDPPort::PortCreate();
    bad.Ip = "192.0.2.1"; // not an address of this machine: the bind fails
    TUDPPort& good = TUDPPort::PortCreate();
    good.Ip = "127.0.0.1";
    // Port 0 lets the system pick a free one, so the bind does not depend on what else runs on the
    // machine.
    good.Port = "0";
    good.ClientIp = "127.0.0.1";
    good.ClientPort = "9";
    Sheet.show();
    bad.Connect();
    good.Connect();
    EXPECT_FALSE(Box(0)->Led->isHidden());
    EXPECT_EQ(LedPixel(Box(0)), qRgb(255, 0, 0));
    EXPECT_EQ(LedPixel(Box(1)), qRgb(0, 128, 0));
    good.Disconnect();

    // Filter and enable edits keep the lamp; connection edits hide it.
    Click(Box(1));
    Sheet.UDPPage.Filter->click();
    // Two clicks put the port back to enabled. The lamp must outlast both of them, and the
    // disconnect above as well.
    Sheet.UDPPage.Enabled->click();
    Sheet.UDPPage.Enabled->click();
    EXPECT_FALSE(Box(1)->Led->isHidden());
    // A changed client port makes the shown outcome out of date, so the lamp goes out, but on this
    // box alone.
    Enter(Sheet.EditUDPClientPort, QStringLiteral("10"));
    EXPECT_TRUE(Box(1)->Led->isHidden());
    EXPECT_FALSE(Box(0)->Led->isHidden());
}

TEST_F(InterfaceSheetTest, LangUpdateRefillsParityAndTitles)
{
    TComPort::PortCreate();
    Click(Box(0));
    EXPECT_EQ(Sheet.ComboBoxParity->currentIndex(), 0);
    // Emptied first, so that the title checked at the end must have been set again by LangUpdate.
    Box(0)->TitleLabel->clear();
    Sheet.LangUpdate();
    EXPECT_EQ(Sheet.ComboBoxParity->count(), 5);
    EXPECT_EQ(Sheet.ComboBoxParity->itemText(4), QStringLiteral("Leerzeichen"));
    // Refilling the list drops the choice made when the box was selected.
    EXPECT_EQ(Sheet.ComboBoxParity->currentIndex(), -1);
    EXPECT_EQ(Box(0)->TitleLabel->text(), QStringLiteral("Serielle Schnittstelle"));
}

TEST_F(InterfaceSheetTest, SerialDeviceNames)
{
    EXPECT_EQ(Sheet.ComboBoxPort->itemText(0), QStringLiteral("COM1"));
    // The Windows names in the list are replaced, not added to: three groups of five names,
    // numbered 0 to 4.
    uPlatform::AddSerialDeviceNames(Sheet);
    QStringList names;
    for (int i = 0; i < Sheet.ComboBoxPort->count(); ++i)
        names << Sheet.ComboBoxPort->itemText(i);
    EXPECT_EQ(names, (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3", "/dev/ttyUSB4",
                                  "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3", "/dev/ttyS4",
                                  "/dev/ttyACM0", "/dev/ttyACM1", "/dev/ttyACM2", "/dev/ttyACM3", "/dev/ttyACM4"}));
    EXPECT_EQ(Sheet.Label7->font().pointSize(), 10);
}

TEST(AdaptFontSizes, NamedControlsOfMainFormAndAboutBox)
{
    QWidget main;
    QWidget about;
    // Every label starts with 12 points at y = 10, so a change of either can be told apart from
    // the start. The parent owns the label.
    const auto add = [](QWidget* parent, const char* name) {
        auto* label = new QLabel(parent);
        label->setObjectName(QString::fromLatin1(name));
        QFont f = label->font();
        f.setPointSize(12);
        label->setFont(f);
        label->move(5, 10);
        return label;
    };
    // Controls are found by object name; these six get 8 points.
    const char* eights[] = {"MemoHelpCons", "MemoHelpTerm", "MemoHelpInterf", "LabelNotifyRecvLoss",
                            "LabelNotifySendLoss", "LabelNotifyConnLost"};
    std::vector<QLabel*> small;
    for (const char* name : eights)
        small.push_back(add(&main, name));
    QLabel* status = add(&main, "StatusLabel");
    QLabel* other = add(&main, "Other");
    QLabel* libs = add(&about, "MemoLibs");
    uPlatform::AdaptFontSizes(&main, &about);
    for (QLabel* label : small)
        EXPECT_EQ(label->font().pointSize(), 8) << label->objectName().toStdString();
    EXPECT_EQ(status->font().pointSize(), 10);
    // Besides its size of 10 points, the status label moves down by 2 pixels. The label "Other"
    // has no special name and keeps both size and place.
    EXPECT_EQ(status->y(), 12);
    EXPECT_EQ(libs->font().pointSize(), 7);
    EXPECT_EQ(other->font().pointSize(), 12);
    EXPECT_EQ(other->y(), 10);
    uPlatform::AdaptFontSizes(nullptr, nullptr); // nothing to change
}

// Every text of the interface sheet that a project saves: the longest text
// each field takes (Chinese, three bytes a character in the file, ending in
// one of four bytes) is saved whole, read back and saved again unchanged.
TEST_F(InterfaceSheetTest, TheLongestTypedTextsReadBackAsSaved)
{
    const QTemporaryDir dir;
    // The project file code keeps its state in statics, so the test starts from Init, then
    // registers the fields of the three port kinds and the walk over the ports.
    TFileLoad::Init();
    TComPort::BuildFLSet();
    TUDPPort::BuildFLSet();
    TURLPort::BuildFLSet();
    TFileLoad::PortWalk = [] { return TBRPort::SaveItems(); };
    TFileLoad::FileName = dir.filePath(QStringLiteral("ports.brlo")).toStdString();
    const auto fileText = [] {
        QFile file(QString::fromStdString(TFileLoad::FileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    TComPort::PortCreate();
    TUDPPort::PortCreate();
    TURLPort::PortCreate();
    struct Field {
        int box;
        QLineEdit* edit;
    };
    // The box index is needed because a field belongs to the port whose box is selected: 0 is the
    // serial port, 1 UDP, 2 URL.
    const Field fields[] = {
        {0, Sheet.ComboBoxPort->lineEdit()},
        {1, Sheet.ComboBoxUDPLocalIP->lineEdit()},
        {1, Sheet.EditUDPLocalPort},
        {1, Sheet.ComboBoxUDPClientIP->lineEdit()},
        {1, Sheet.EditUDPClientPort},
        {2, Sheet.EditBoxURL},
        {2, Sheet.EditBoxUser},
        {2, Sheet.EditBoxPasswort},
    };
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    std::vector<std::string> typed;
    for (const Field& f : fields) {
        Click(Box(f.box));
        f.edit->selectAll();
        // Filled to exactly maxLength in UTF-16 units. A field of 10 would get 8 Chinese
        // characters and the face of two units, which is 8 * 3 + 4 = 28 bytes in the file. A limit
        // counted in bytes would cut such a text short.
        f.edit->insert(QString(f.edit->maxLength() - face.size(), QChar(0x4E2D)) + face);
        ViewsInput::Key(f.edit, Qt::Key_Return);
        // Taken from the field and not from the inserted string, so the comparison uses what the
        // field really accepted.
        typed.push_back(f.edit->text().toStdString());
    }
    ASSERT_TRUE(TFileLoad::SaveProject());
    const std::string saved = fileText();
    // The quotes are part of the search, so a text that lost its end does not count as found.
    for (std::size_t i = 0; i < typed.size(); ++i)
        EXPECT_NE(saved.find('"' + typed[i] + '"'), std::string::npos)
            << fields[i].edit->objectName().toStdString() << ": saved whole";
    // With the ports gone, the three counted after loading can only come from the file.
    TBRPort::FreeAll();
    ASSERT_TRUE(TFileLoad::LoadProject());
    ASSERT_EQ(TBRPort::PortCount(), 3);
    ASSERT_TRUE(TFileLoad::SaveProject());
    // The whole file is compared, so a change in one of the other saved values shows up as well.
    const std::string again = fileText();
    EXPECT_TRUE(again == saved) << "read back as saved, " << again.size() << " bytes against " << saved.size();
    // The walk and the project state are static; they are reset here for the tests that follow.
    TFileLoad::PortWalk = nullptr;
    TFileLoad::Init();
}

} // namespace
