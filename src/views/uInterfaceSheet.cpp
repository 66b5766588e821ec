/*
 * Shows each port as a box in a scrolled list and lets the marked port be edited on one of three
 * settings pages. CreateBox builds the box that fits the port's type and returns a handle; when
 * the handle goes, RemoveBox takes the box out of FBoxList. Select marks a box as FSelected and,
 * while there is no connection, makes it FEdited and fills its page. The handlers of the page's
 * widgets write straight into the port of FEdited and refresh its box with UpdatePB. Box positions
 * follow from the order in FBoxList, and Relayout must run after boxes are removed or change
 * height.
 */
#include "views/uInterfaceSheet.h"

#include "framework/widgets/uTextBindings.h"

#include "foundation/uConvert.h"
#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uTextCaps.h"
#include "framework/widgets/uBuiltInImages.h"
#include "ports/uBRPort.h"
#include "ports/uComPort.h"
#include "ports/uUDPPort.h"
#include "ports/uURLPort.h"
#include "views/uViewColours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

using uDrawHelpers::ToQColor;

namespace {

namespace T = tinterfacesheet;

constexpr TColor PanelColor = 0xE1DEC4;
constexpr TColor LineColor = 0x808080;
constexpr int PanelPBWidth = 352;
constexpr int PanelPBHeight = 470;

QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}
std::string ToStd(const QString& text)
{
    return text.toStdString();
}

// The label is placed by position alone, without a layout, so its size has to follow its text.
QLabel* Caption(QWidget* parent, const TKeyedText& text, int x, int y, bool bold = false, bool italic = false)
{
    auto* label = new QLabel(parent);
    label->move(x, y);
    QFont f = label->font();
    f.setBold(bold);
    f.setItalic(italic);
    label->setFont(f);
    // The binding's setter fits the size each time it sets the text; a longer translation would
    // otherwise be cut off.
    uTextBindings::Bind(
        label,
        [label](const QString& s) {
            label->setText(s);
            label->adjustSize();
        },
        text);
    return label;
}

QComboBox* Choice(QWidget* parent, const char* name, QRect bounds, bool editable, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setGeometry(bounds);
    combo->setEditable(editable);
    // A combo box that is not editable has no line edit, and lineEdit() would return null.
    if (editable)
        combo->lineEdit()->setMaxLength(uTextCaps::MaxTextLength); // what a project file keeps
    // Text that was typed and confirmed stays in the field and is not added to the list of
    // choices.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}

QLineEdit* Field(QWidget* parent, const char* name, QRect bounds)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(bounds);
    edit->setMaxLength(uTextCaps::MaxTextLength); // what a project file keeps
    return edit;
}

QFrame* GreyLine(QWidget* parent, int y, int width)
{
    auto* line = new QFrame(parent);
    line->setGeometry(0, y, width, 1);
    uViewColours::SetFillColor(line, LineColor);
    return line;
}

// One column without visible headers. The hidden headers still set the row height and stretch the
// column over the full width.
QTableWidget* ListGrid(QWidget* parent, const char* name)
{
    auto* grid = new QTableWidget(0, 1, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

// The three widgets ListBlock creates, handed back so that the sheet can keep and connect them.
// The panel owns them.
struct TListBlock {
    QLabel* Caption = nullptr;
    QTableWidget* Grid = nullptr;
    QPushButton* Refresh = nullptr;
};

// The list panel's caption, list and refresh button. The panel takes the
// settings panel's height, which shrinks when the filter is off: the list
// gives way, so the button stays at the bottom and in view.
TListBlock ListBlock(QFrame* panel, const TKeyedText& caption, const char* gridName, const char* buttonName)
{
    TListBlock block;
    // The position is provisional; the layout below places the caption.
    block.Caption = Caption(panel, caption, 8, 8, true);
    block.Grid = ListGrid(panel, gridName);
    block.Refresh = new QPushButton(panel);
    uTextBindings::Caption(block.Refresh, T::buttonrefresh);
    block.Refresh->setObjectName(QString::fromLatin1(buttonName));
    block.Refresh->setFixedHeight(30);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(block.Caption);
    // The grid alone has a stretch factor, so it takes up or gives away the height when the panel
    // is resized.
    layout->addWidget(block.Grid, 1);
    layout->addWidget(block.Refresh);
    return block;
}

void FillGrid(QTableWidget* grid, const std::vector<std::string>& names)
{
    // Shrinking removes the surplus rows with their items; in the rows that stay, setItem deletes
    // the old item and takes over the new one.
    grid->setRowCount(static_cast<int>(names.size()));
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->setItem(row, 0, new QTableWidgetItem(FromStd(names[static_cast<std::size_t>(row)])));
}

QString CellText(const QTableWidget* grid, int row, int column)
{
    // A cell that never got an item returns null and counts as empty text.
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// The 44 x 12 picture of a port kind, registered once under its name.
QImage KindPicture(const char* name, const char* text, TColor accent)
{
    const QString key = QString::fromLatin1(name);
    // A picture that was drawn before, or registered under this name elsewhere, is used as it is;
    // text and accent matter for the first drawing only.
    QImage image = uBuiltInImages::Find(key);
    if (!image.isNull())
        return image;
    image = QImage(44, 12, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before the rounded shape leaves its
    // corners open.
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block: it must have finished before the image is registered
        // and returned.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(0x505050));
        p.drawRoundedRect(QRectF(0.5, 0.5, 43, 11), 3, 3);
        p.setBrush(ToQColor(accent));
        p.drawEllipse(QRectF(3, 3, 6, 6));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        // The text is centred in the 32 pixels from x = 11 on, to the right of the dot, which ends
        // at x = 9.
        p.drawText(QRect(11, 0, 32, 12), Qt::AlignCenter, QString::fromLatin1(text));
    }
    uBuiltInImages::Register(key, image);
    return image;
}

// A box as the port holds it. The widget belongs to the sheet's box area;
// when the port goes, its box leaves the list at once and is deleted later,
// so that a delete started in the box's own key handler is safe.
class TPortBoxHandle final : public TPortBoxView {
public:
    // Both are kept as QPointer, which turns null when the widget is destroyed. A port that
    // outlives the sheet can so still call its handle, and nothing happens.
    TPortBoxHandle(TInterfaceSheet& sheet, TPortBox* box) : Sheet(&sheet), Box(box) {}
    ~TPortBoxHandle() override
    {
        if (!Box)
            return;
        // The sheet forgets the box first, so that no later loop over FBoxList and no FSelected or
        // FEdited reaches a box that waits for its deletion.
        if (Sheet)
            Sheet->RemoveBox(Box);
        // The deletion waits for the event loop; hiding takes the box out of view at once.
        Box->hide();
        Box->deleteLater();
    }
    void UpdatePB() override
    {
        if (Box)
            Box->UpdatePB();
    }
    void SetChildrenEnabled(bool enabled) override
    {
        if (Box)
            Box->SetChildrenEnabled(enabled);
    }
    void ShowLed(TColor colour) override
    {
        if (Box)
            Box->ShowLed(colour);
    }
    void HideLed() override
    {
        if (Box)
            Box->HideLed();
    }

private:
    QPointer<TInterfaceSheet> Sheet;
    QPointer<TPortBox> Box;
};

} // namespace

// ---------------------------------------------------------------- numbers

namespace uInterfaceSheet {

// Turns a filter bound's text into a number the port can take: empty or unreadable text and "0"
// give 1, "50" gives 50, "1500" gives 999. A minus sign is kept out by the validator of
// TBoundEdit, not here.
int BoundValue(const QString& text)
{
    bool ok = false;
    int v = uConvert::TextToInt(ToStd(text), ok);
    if (!ok || v == 0)
        v = 1;
    if (v > 999)
        v = 999;
    return v;
}

// Drops the sign: "-9600" gives 9600, and "0" stays 0. On unreadable text ok is false and the
// result must not be used, since 0 is also a valid answer.
int PositiveNumber(const QString& text, bool& ok)
{
    const int v = uConvert::TextToInt(ToStd(text), ok);
    if (!ok)
        return 0;
    // INT_MIN has no positive counterpart in an int, and negating it would overflow; it becomes
    // INT_MAX.
    return v == INT_MIN ? INT_MAX : (v < 0 ? -v : v);
}

} // namespace uInterfaceSheet

// ---------------------------------------------------------------- boxes

TPortBox::TPortBox(TInterfaceSheet& sheet, TBRPort& port, int kind)
    : QFrame(sheet.BoxArea), Kind(kind), Port(port), Sheet(sheet)
{
    uDebugLog::DebugLn("createPB");
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    SetColor(BoxColor);
    // Takes its width from PanelPB, so the sheet must have created PanelPB and BoxArea before the
    // first box.
    resize(sheet.PanelPB->width(), BoxHeight);
    Icon = new QLabel(this);
    Icon->setGeometry(5, 20, 44, 12);
    // Title and summary stay empty here: Title is virtual and does not reach the derived class
    // during this constructor. The derived constructors fill in the title, UpdatePB the summary.
    TitleLabel = new QLabel(this);
    TitleLabel->move(55, 5);
    FilterLabel = new QLabel(QStringLiteral("50 - 999"), this);
    FilterLabel->setGeometry(200, 5, 140, 20);
    FilterLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    InfoLabel = new QLabel(this);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    InfoLabel->move(55, 30);
    Led = new QFrame(this);
    // The lamp is a strip over the full height at the right edge, hidden until ShowLed.
    Led->setGeometry(width() - LedWidth, 0, LedWidth, BoxHeight);
    Led->hide();
    uDebugLog::DebugLn("WIDTH:", std::to_string(width()), " HEIGHT:", std::to_string(height()));
}

void TPortBox::UpdatePB()
{
    // Refreshes summary, height and filter range from the port. The sheet's handlers call it after
    // each change to a port.
    InfoLabel->setText(Summary());
    // One line where the summary fits beside the lamp; a longer one (wide
    // addresses) wraps at its blanks, and the box grows to hold it.
    InfoLabel->setWordWrap(false);
    // With wrapping off this gives the width of the text on one line, which is then compared with
    // the room.
    InfoLabel->adjustSize();
    // In a box 352 wide, with the label at x = 55, the room is 295 pixels less the lamp's width;
    // the 2 keeps a gap before the lamp.
    const int room = width() - InfoLabel->x() - LedWidth - 2;
    if (InfoLabel->width() > room) {
        InfoLabel->setWordWrap(true);
        InfoLabel->resize(room, InfoLabel->heightForWidth(room));
    }
    // The label starts at y = 30, so a wrapped summary 40 pixels high needs 30 + 40 + 5 = 75.
    // BoxHeight is the lower limit, to which the box returns when the summary gets short again.
    const int height = std::max(BoxHeight, InfoLabel->y() + InfoLabel->height() + 5);
    if (height != this->height()) {
        resize(width(), height);
        Led->resize(LedWidth, height);
        // The boxes below have to move when this height changes. Relayout does not call UpdatePB,
        // so the two cannot run in a circle.
        Sheet.Relayout();
    }
    const TChannelFilter& f = Port.Filter;
    // Without an active filter the range is left blank, which also clears the placeholder from the
    // constructor.
    FilterLabel->setText(f.FilterActive
                             ? QString::number(f.FilterLow) + QStringLiteral(" - ") + QString::number(f.FilterHigh)
                             : QString());
}

void TPortBox::LangUpdatePB()
{
    TitleLabel->setText(Title());
    TitleLabel->adjustSize();
}

void TPortBox::SetChildrenEnabled(bool enabled)
{
    // Greys out the parts but leaves the box itself enabled, so a disabled port can still be
    // marked, edited and deleted.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

void TPortBox::ShowLed(TColor colour)
{
    uViewColours::SetFillColor(Led, colour);
    Led->show();
}

void TPortBox::HideLed()
{
    Led->hide();
}

void TPortBox::SetColor(TColor colour)
{
    uViewColours::SetFillColor(this, colour);
}

TColor TPortBox::Color() const
{
    return uViewColours::FillColor(this);
}

// A press on the picture, a label or the lamp reaches the box too: those
// parts leave mouse presses to their parent.
void TPortBox::mousePressEvent(QMouseEvent* event)
{
    // An ignored press would travel on to BoxArea, whose event filter takes it for a click on the
    // background and would clear the selection again.
    event->accept();
    Sheet.Select(this);
}

void TPortBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        event->accept();
        // This may free the port and with it the handle of this very box. The box object lives on
        // until the event loop deletes it, but nothing here may use Port afterwards.
        Sheet.DeleteMarked();
        return;
    }
    QFrame::keyPressEvent(event);
}

TPBCom::TPBCom(TInterfaceSheet& sheet, TComPort& port) : TPortBox(sheet, port, 1), Com(port)
{
    // Called here and not in TPortBox, because Title reaches this class's version once the base
    // part is complete.
    LangUpdatePB();
    Icon->setPixmap(QPixmap::fromImage(KindPicture("44x12_COM", "COM", 0x00C0FF)));
}

QString TPBCom::Title() const
{
    return Tr(uinterfacesheet::spbseriell);
}

QString TPBCom::Summary() const
{
    // For port COM3 at 9600 this reads "COM3 | 9600 |".
    return FromStd(Com.Port) + QStringLiteral(" | ") + QString::number(Com.Baudrate) + QStringLiteral(" |");
}

TPBUDP::TPBUDP(TInterfaceSheet& sheet, TUDPPort& port) : TPortBox(sheet, port, 2), Udp(port)
{
    LangUpdatePB();
    Icon->setPixmap(QPixmap::fromImage(KindPicture("44x12_UDP", "UDP", 0x40C040)));
}

QString TPBUDP::Title() const
{
    // Translated at each call, so LangUpdatePB gets the title in the current language.
    return Tr(uinterfacesheet::spbudp);
}

QString TPBUDP::Summary() const
{
    // Own address and port, then those of the other side. The blanks between the parts are where
    // UpdatePB can wrap the line.
    return FromStd(Udp.Ip) + QStringLiteral(" /") + FromStd(Udp.Port) + QStringLiteral(" | ") + FromStd(Udp.ClientIp) +
           QStringLiteral(" /") + FromStd(Udp.ClientPort) + QStringLiteral(" |");
}

TPBURL::TPBURL(TInterfaceSheet& sheet, TURLPort& port) : TPortBox(sheet, port, 3), Url(port)
{
    LangUpdatePB();
    Icon->setPixmap(QPixmap::fromImage(KindPicture("44x12_URL", "URL", 0xFF8040)));
}

QString TPBURL::Title() const
{
    return Tr(uinterfacesheet::spburl);
}

QString TPBURL::Summary() const
{
    return FromStd(Url.Url);
}

// ---------------------------------------------------------------- bound fields

TBoundEdit::TBoundEdit(TInterfaceSheet& sheet, QWidget* parent, int x, int y) : QLineEdit(parent), Sheet(sheet)
{
    setGeometry(x, y, 48, 24);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Typing and pasting let only digits through.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // editingFinished comes on Return and on losing the focus. The pattern also accepts an empty
    // field, so the signal comes for that as well, and BoundValue makes a 1 of it.
    connect(this, &QLineEdit::editingFinished, this, [this] { Sheet.EditEditingDone(this); });
}

void TBoundEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The "#" shown at rest does not match the validator and must go before the user types, or the
    // input would be refused.
    Sheet.EditEnter(this);
}

void TBoundEdit::focusOutEvent(QFocusEvent* event)
{
    // The base class runs first and emits editingFinished while the field holds digits alone;
    // EditExit puts the "#" back after that.
    QLineEdit::focusOutEvent(event);
    Sheet.EditExit(this);
}

// ---------------------------------------------------------------- the sheet

TInterfaceSheet::TInterfaceSheet(QWidget* parent, TConnectedQuery connected)
    : QWidget(parent), Connected(std::move(connected))
{
    setObjectName(QStringLiteral("InterfaceSheet"));
    uViewColours::SetFillColor(this, SheetColor);
    // UpdateCOMDevices and UpdateIPAdresses ask these callables, not the port classes, so the
    // source of the lists can be exchanged.
    AvailablePorts = [] { return TComPort::GetAvailablePorts(); };
    LocalAddresses = [] { return TUDPPort::GetLocalAddresses(); };

    Background = new QScrollArea(this);
    Background->setObjectName(QStringLiteral("Background"));
    Background->setFrameShape(QFrame::NoFrame);
    // No parent needed: setWidget below hands it over to the scroll area.
    auto* back = new QWidget;
    uViewColours::SetFillColor(back, BackgroundColor);
    // Just holds the fixed parts: 376 + 504 = 880 for the settings pages and 16 + 470 = 486 for
    // the list. A smaller sheet shows scroll bars.
    back->setMinimumSize(880, 486);
    back->installEventFilter(this);
    Background->setWidget(back);
    Background->setWidgetResizable(true);

    PanelPB = new QWidget(back);
    PanelPB->setObjectName(QStringLiteral("PanelPB"));
    PanelPB->setGeometry(16, 16, PanelPBWidth, PanelPBHeight);
    ScrollBoxPB = new QScrollArea(PanelPB);
    ScrollBoxPB->setObjectName(QStringLiteral("ScrollBoxPB"));
    ScrollBoxPB->setGeometry(0, 0, PanelPBWidth, PanelPBHeight);
    ScrollBoxPB->setFrameShape(QFrame::NoFrame);
    ScrollBoxPB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BoxArea = new QWidget;
    BoxArea->resize(PanelPBWidth, PanelPBHeight);
    uViewColours::SetFillColor(BoxArea, BackgroundColor);
    // BoxArea covers the background below it, so presses on the empty part of the list have to be
    // watched here separately.
    BoxArea->installEventFilter(this);
    ScrollBoxPB->setWidget(BoxArea);
    // A grey sheet behind the boxes, created first so that they lie on top. It shows through the
    // gaps of one pixel between them and so draws the dividing lines.
    Frame = new QFrame(BoxArea);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setGeometry(0, 0, PanelPBWidth, 1);
    uViewColours::SetFillColor(Frame, LineColor);

    Notebook1 = new QStackedWidget(back);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Notebook1->setGeometry(376, 16, 504, 352);
    // The order counts: each page is added to Notebook1 when built, and Select finds it by the
    // box's kind less 1.
    BuildComPage();
    BuildUDPPage();
    BuildURLPage();
    // No port is being edited yet; Select shows the pages.
    Notebook1->hide();
}

TInterfaceSheet::~TInterfaceSheet() = default;

TSettingsPage TInterfaceSheet::NewPage(const TKeyedText& title, bool withList)
{
    // Builds what the pages share: title, enabling box, filter block and, on request, the panel
    // for a list. The page's own fields are added by the caller.
    TSettingsPage page;
    page.Page = new QWidget;
    Notebook1->addWidget(page.Page);
    page.Panel = new QFrame(page.Page);
    page.Panel->setGeometry(8, 0, 240, FilterOnHeight);
    uViewColours::SetFillColor(page.Panel, PanelColor);
    GreyLine(page.Panel, 0, 240);
    // Kept in the page because it moves with the panel's lower edge when the filter is switched.
    page.BottomLine = GreyLine(page.Panel, FilterOnHeight - 1, 240);
    Caption(page.Panel, title, 8, 8, true);
    page.Enabled = new QCheckBox(page.Panel);
    page.Enabled->move(210, 8);
    // Not every page has a list, so code that uses ListPanel has to check it, as
    // CheckBoxFilterChange does.
    if (withList) {
        page.ListPanel = new QFrame(page.Page);
        page.ListPanel->setGeometry(264, 0, 232, 312);
        uViewColours::SetFillColor(page.ListPanel, PanelColor);
    }
    BuildFilterBlock(page);
    return page;
}

void TInterfaceSheet::BuildFilterBlock(TSettingsPage& page)
{
    // The block stands at the panel's lower end. Switching the filter off shortens the panel to
    // FilterOffHeight instead of hiding the widgets one by one.
    GreyLine(page.Panel, 232, 240);
    Caption(page.Panel, T::labelkanalfilter, 8, 242, true);
    page.Filter = new QCheckBox(page.Panel);
    uTextBindings::Caption(page.Filter, T::checkboxfilter);
    page.Filter->move(150, 240);
    const auto fixed = [&page](const char* text, int x) {
        auto* edit = new QLineEdit(QString::fromLatin1(text), page.Panel);
        edit->setGeometry(x, 272, 48, 24);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Range 0 to 49 is shown for information and cannot be changed;
        // SetPortPropertiesEnabledDisabled leaves these two fields out so that they stay disabled.
        edit->setEnabled(false);
        return edit;
    };
    Caption(page.Panel, T::labelbereich1, 8, 276);
    page.Broadcast[0] = fixed("#0", 100);
    Caption(page.Panel, T::labelbis, 156, 276);
    page.Broadcast[1] = fixed("#49", 180);
    Caption(page.Panel, T::labelbereich2, 8, 308);
    // EditA holds the lower and EditB the upper bound; EditEditingDone tells them apart by these
    // pointers.
    page.EditA = new TBoundEdit(*this, page.Panel, 100, 304);
    Caption(page.Panel, T::labelbis, 156, 308);
    page.EditB = new TBoundEdit(*this, page.Panel, 180, 304);
}

void TInterfaceSheet::BuildComPage()
{
    ComPage = NewPage(T::pageserielleschnittstelle, true);
    ComPage.Page->setObjectName(QStringLiteral("PageComPort"));
    ComPage.Enabled->setObjectName(QStringLiteral("CheckBoxEnabledCom"));
    ComPage.Filter->setObjectName(QStringLiteral("CheckBoxComFilter"));
    ComPage.EditA->setObjectName(QStringLiteral("EditComA"));
    ComPage.EditB->setObjectName(QStringLiteral("EditComB"));
    QWidget* p = ComPage.Panel;
    QStringList design;
    // COM1 to COM20 are suggestions; the field is editable and takes other names too.
    for (int i = 1; i <= 20; ++i)
        design << QStringLiteral("COM%1").arg(i);
    Caption(p, T::labelport, 8, 48);
    ComboBoxPort = Choice(p, "ComboBoxPort", QRect(100, 44, 130, 26), true, design);
    Caption(p, T::labelbaudrate, 8, 84);
    ComboBoxBaudrate = Choice(p, "ComboBoxBaudrate", QRect(100, 80, 130, 26), true,
                              {"300", "600", "1200", "2400", "4800", "7200", "9600", "14400", "19200", "38400", "57600",
                               "115200", "230400", "460800", "921600"});
    Caption(p, T::labeldatenbit, 8, 120);
    // The position in the list is what counts: index 0 is 7 data bits and index 1 is 8, for
    // reading and for writing.
    ComboBoxDatenbit = Choice(p, "ComboBoxDatenbit", QRect(100, 116, 130, 26), false, {"7", "8"});
    Caption(p, T::labelparitaet, 8, 156);
    ComboBoxParity = Choice(p, "ComboBoxParity", QRect(100, 152, 130, 26), false, {});
    // Filled by a method of its own, because LangUpdate has to fill it again.
    FillParityChoice();
    Caption(p, T::labelstoppbit, 8, 192);
    // Index 0 is kept in the port as Stopbit 0 and index 1 as Stopbit 2, not as the numbers shown.
    ComboBoxStoppbit = Choice(p, "ComboBoxStoppbit", QRect(100, 188, 130, 26), false, {"1", "2"});

    const TListBlock ports =
        ListBlock(ComPage.ListPanel, T::labelverfuegbareschnittstellen, "StringGridPorts", "ButtonRefresh");
    Label7 = ports.Caption;
    Label7->setObjectName(QStringLiteral("Label7"));
    StringGridPorts = ports.Grid;
    ButtonRefresh = ports.Refresh;

    // The two editable boxes also report typed text, which activated alone would not cover.
    for (QComboBox* combo : {ComboBoxPort, ComboBoxBaudrate})
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this] { ComboBoxPortEditingDone(); });
    // activated comes from a choice by the user, not from setCurrentIndex; filling the page
    // therefore does not write half-filled fields back into the port.
    for (QComboBox* combo : {ComboBoxPort, ComboBoxBaudrate, ComboBoxDatenbit, ComboBoxParity, ComboBoxStoppbit})
        connect(combo, &QComboBox::activated, this, [this] { ComboBoxPortEditingDone(); });
    connect(StringGridPorts, &QTableWidget::cellClicked, this, &TInterfaceSheet::StringGridPortsClick);
    connect(ButtonRefresh, &QPushButton::clicked, this, &TInterfaceSheet::UpdateCOMDevices);
    // clicked for the same reason: setChecked in FillEnabled and FillFilter does not raise it.
    connect(ComPage.Enabled, &QCheckBox::clicked, this, [this] { CheckBoxEnabledChange(ComPage); });
    connect(ComPage.Filter, &QCheckBox::clicked, this, [this] { CheckBoxFilterChange(ComPage); });
}

void TInterfaceSheet::BuildUDPPage()
{
    UDPPage = NewPage(T::pageudpsocket, true);
    UDPPage.Page->setObjectName(QStringLiteral("PageUDPPort"));
    UDPPage.Enabled->setObjectName(QStringLiteral("CheckBoxEnabledUDP"));
    UDPPage.Filter->setObjectName(QStringLiteral("CheckBoxUDPFilter"));
    UDPPage.EditA->setObjectName(QStringLiteral("EditUDPA"));
    UDPPage.EditB->setObjectName(QStringLiteral("EditUDPB"));
    QWidget* p = UDPPage.Panel;
    Caption(p, T::labeleigeneadresse, 8, 40, false, true);
    Caption(p, T::labelipadresse, 8, 64);
    // Starts without choices; the address is typed or taken over from the list by
    // StringGrid1Click.
    ComboBoxUDPLocalIP = Choice(p, "ComboBoxUDPLocalIP", QRect(100, 60, 130, 26), true, {});
    Caption(p, T::labelport, 8, 96);
    EditUDPLocalPort = Field(p, "EditUDPLocalPort", QRect(100, 92, 130, 24));
    Caption(p, T::labelgegenstelle, 8, 128, false, true);
    Caption(p, T::labelipadresse, 8, 152);
    ComboBoxUDPClientIP = Choice(p, "ComboBoxUDPClientIP", QRect(100, 148, 130, 26), true, {});
    Caption(p, T::labelport, 8, 184);
    EditUDPClientPort = Field(p, "EditUDPClientPort", QRect(100, 180, 130, 24));

    const TListBlock addresses =
        ListBlock(UDPPage.ListPanel, T::labeleigeneadressen, "StringGrid1", "ButtonRefreshIPs");
    StringGrid1 = addresses.Grid;
    ButtonRefreshIPs = addresses.Refresh;

    // The four fields share one handler, which stores them all whichever was changed.
    for (QLineEdit* edit :
         {ComboBoxUDPLocalIP->lineEdit(), EditUDPLocalPort, ComboBoxUDPClientIP->lineEdit(), EditUDPClientPort})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ParamsUDPPortEditingDone(); });
    for (QComboBox* combo : {ComboBoxUDPLocalIP, ComboBoxUDPClientIP})
        connect(combo, &QComboBox::activated, this, [this] { ParamsUDPPortEditingDone(); });
    connect(StringGrid1, &QTableWidget::cellClicked, this, &TInterfaceSheet::StringGrid1Click);
    connect(ButtonRefreshIPs, &QPushButton::clicked, this, &TInterfaceSheet::UpdateIPAdresses);
    connect(UDPPage.Enabled, &QCheckBox::clicked, this, [this] { CheckBoxEnabledChange(UDPPage); });
    connect(UDPPage.Filter, &QCheckBox::clicked, this, [this] { CheckBoxFilterChange(UDPPage); });
}

void TInterfaceSheet::BuildURLPage()
{
    // Built without a list panel, as there is nothing here to pick from.
    URLPage = NewPage(T::pageurlanfragekeinssl, false);
    URLPage.Page->setObjectName(QStringLiteral("PageURLRequest"));
    URLPage.Enabled->setObjectName(QStringLiteral("CheckBoxEnabledURL"));
    URLPage.Filter->setObjectName(QStringLiteral("CheckBoxURLFilter"));
    URLPage.EditA->setObjectName(QStringLiteral("EditURLA"));
    URLPage.EditB->setObjectName(QStringLiteral("EditURLB"));
    QWidget* p = URLPage.Panel;
    Caption(p, T::labelurl, 8, 48);
    EditBoxURL = Field(p, "EditBoxURL", QRect(60, 44, 170, 24));
    Caption(p, T::labeltimeout, 8, 84);
    // 60000 is the one suggestion, in milliseconds; other values can be typed and go through
    // PositiveNumber.
    ComboBoxTimeout = Choice(p, "ComboBoxTimeout", QRect(100, 80, 90, 26), true, {"60000"});
    Caption(p, T::labelms, 196, 84);
    Caption(p, T::labelbenutzerkennungoptional, 8, 120, false, true);
    Caption(p, T::labelbenutzer, 8, 148);
    EditBoxUser = Field(p, "EditBoxUser", QRect(100, 144, 130, 24));
    Caption(p, T::labelpasswort, 8, 184);
    EditBoxPasswort = Field(p, "EditBoxPasswort", QRect(100, 180, 130, 24));

    // As on the UDP page, one handler stores all fields, so each must be filled from the port
    // before the user can finish an edit.
    for (QLineEdit* edit : {EditBoxURL, ComboBoxTimeout->lineEdit(), EditBoxUser, EditBoxPasswort})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ParamsURLPortEditingDone(); });
    connect(ComboBoxTimeout, &QComboBox::activated, this, [this] { ParamsURLPortEditingDone(); });
    connect(URLPage.Enabled, &QCheckBox::clicked, this, [this] { CheckBoxEnabledChange(URLPage); });
    connect(URLPage.Filter, &QCheckBox::clicked, this, [this] { CheckBoxFilterChange(URLPage); });
}

void TInterfaceSheet::FillParityChoice()
{
    // The order none, even, odd, mark, space must match the letters "NEOMS", through which index
    // and port value are converted in both directions.
    ComboBoxParity->clear();
    namespace U = uinterfacesheet;
    ComboBoxParity->addItems(
        {Tr(U::sintfparnone), Tr(U::sintfpareven), Tr(U::sintfparodd), Tr(U::sintfparmark), Tr(U::sintfparspace)});
    // Adding items to an empty box selects the first one. With -1 no parity is chosen, and
    // ComboBoxPortEditingDone then leaves the port's value alone.
    ComboBoxParity->setCurrentIndex(-1);
}

// ---------------------------------------------------------------- factory and boxes

std::unique_ptr<TPortBoxView> TInterfaceSheet::CreateBox(TBRPort& port)
{
    TPortBox* box = nullptr;
    // The port's dynamic type decides about the box. A port of another type gets no box, and the
    // caller receives null.
    if (auto* com = dynamic_cast<TComPort*>(&port))
        box = new TPBCom(*this, *com);
    else if (auto* udp = dynamic_cast<TUDPPort*>(&port))
        box = new TPBUDP(*this, *udp);
    else if (auto* url = dynamic_cast<TURLPort*>(&port))
        box = new TPBURL(*this, *url);
    if (!box)
        return nullptr;
    // Placed before it joins the list: NextTop works from the last entry, which would otherwise be
    // this box itself.
    Place(box, NextTop());
    FBoxList.push_back(box);
    // A child added to a parent that is already visible stays hidden until it is shown.
    box->show();
    // BoxArea is the widget's parent, while the handle decides when the box goes.
    return std::make_unique<TPortBoxHandle>(*this, box);
}

void TInterfaceSheet::BeforeFreeAll()
{
    // Selection and page are put away while the ports still exist, since hiding the page can make
    // a field store its value.
    UnselectAll();
}

void TInterfaceSheet::AfterFreeAll()
{
    // RemoveBox does not move anything, so the list is arranged once at the end and Frame shrinks
    // with it.
    Relayout();
}

int TInterfaceSheet::NextTop() const
{
    if (FBoxList.empty())
        return 1;
    const TPortBox* last = FBoxList.back();
    // One pixel stays free for the dividing line: a box at 1 with a height of 50 puts the next one
    // at 52.
    return last->y() + last->height() + 1;
}

void TInterfaceSheet::Place(TPortBox* box, int top)
{
    box->move(0, top);
    // Frame reaches one pixel below the box. A single box at 1 with a height of 50 gives 52, which
    // leaves a line at rows 0 and 51.
    Frame->resize(PanelPB->width(), top + box->height() + 1);
    FitBoxArea();
}

void TInterfaceSheet::PlacePanelPB()
{
    // Leaves 16 pixels above and below: a background 600 high gives a list of 568, while at 486
    // the lower limit of 470 applies.
    const int h = std::max(PanelPBHeight, Background->widget()->height() - 32);
    PanelPB->resize(PanelPBWidth, h);
    ScrollBoxPB->resize(PanelPBWidth, h);
    FitBoxArea();
}

void TInterfaceSheet::FitBoxArea()
{
    // At least as high as the panel, so that presses below the last box reach BoxArea; higher when
    // the boxes need it, and then the list scrolls.
    BoxArea->resize(PanelPB->width(), std::max(PanelPB->height(), Frame->height()));
}

void TInterfaceSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Background->setGeometry(rect());
}

void TInterfaceSheet::Relayout()
{
    // Set back first, because Place is not called for an empty list and Frame would keep its old
    // height.
    Frame->resize(PanelPB->width(), 1);
    FitBoxArea();
    int top = 1;
    // Stacks the boxes in list order with the same spacing as NextTop, using each box's current
    // height.
    for (TPortBox* box : FBoxList) {
        Place(box, top);
        top += box->height() + 1;
    }
}

void TInterfaceSheet::RemoveBox(TPortBox* box)
{
    std::erase(FBoxList, box);
    if (FSelected == box)
        FSelected = nullptr;
    // FEdited is cleared before the page is hidden: a field that loses the focus through that
    // finds no port and writes nothing into one that is going away.
    if (FEdited == box) {
        FEdited = nullptr;
        Notebook1->hide();
    }
    uDebugLog::DebugLn("Remaining PortBoxes:", std::to_string(FBoxList.size()));
}

void TInterfaceSheet::Select(TPortBox* box)
{
    // The old box gets its colour back before the new one is marked; with the same box twice the
    // marking simply stays.
    if (FSelected)
        FSelected->SetColor(TPortBox::BoxColor);
    FSelected = box;
    box->SetColor(TPortBox::SelectedColor);
    // The box needs the focus for the Delete key. It is set before FEdited changes, so a field
    // that loses the focus still stores its value in the port edited until now.
    box->setFocus(Qt::MouseFocusReason);
    // While connected a box can be marked but not edited; FEdited stays as it was.
    if (Connected())
        return;
    Notebook1->setCurrentIndex(box->Kind - 1);
    // Set before the page is filled, because the update methods find their port through FEdited.
    FEdited = box;
    if (box->Kind == 1)
        ComPortSettingUpdate();
    else if (box->Kind == 2)
        UDPSettingUpdate();
    else
        URLSettingUpdate();
    // Shown last, with the fields already filled for this port.
    Notebook1->show();
}

void TInterfaceSheet::UnselectAll()
{
    if (FSelected)
        FSelected->SetColor(TPortBox::BoxColor);
    FSelected = nullptr;
    // FEdited stays set, so a field that loses the focus by this can still store its value.
    Notebook1->hide();
}

void TInterfaceSheet::UpdateAll()
{
    for (TPortBox* box : FBoxList)
        box->UpdatePB();
}

void TInterfaceSheet::LangUpdateAll()
{
    for (TPortBox* box : FBoxList)
        box->LangUpdatePB();
}

void TInterfaceSheet::DeleteMarked()
{
    // Ports are not deleted while connected, and without a marked box there is nothing to delete.
    if (Connected() || !FSelected)
        return;
    uDebugLog::DebugLn("DeleteMarked");
    // Hidden while the port still exists, since a field losing the focus may store its value in
    // it.
    Notebook1->hide();
    // Held in a local, as FSelected is cleared by RemoveBox when the box goes along with its port.
    TBRPort* port = &FSelected->Port;
    TBRPort::FreePort(port);
    FSelected = nullptr;
    // Closes the gap the box left.
    Relayout();
}

void TInterfaceSheet::BackgroundClick()
{
    UnselectAll();
}

void TInterfaceSheet::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Covers presses that reach the sheet itself; those on the background and the list are seen in
    // eventFilter.
    BackgroundClick();
}

bool TInterfaceSheet::eventFilter(QObject* watched, QEvent* event)
{
    // The press is not consumed and may pass several watched widgets on its way up. Unselecting
    // twice does no harm.
    if (event->type() == QEvent::MouseButtonPress && (watched == BoxArea || watched == Background->widget()))
        BackgroundClick();
    // The background gets its size from its scroll box, which may come
    // after the sheet's own resize (a sheet on a page not shown yet).
    if (event->type() == QEvent::Resize && watched == Background->widget())
        PlacePanelPB();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- lists and language

void TInterfaceSheet::UpdateAdresses()
{
    UpdateCOMDevices();
    UpdateIPAdresses();
}

void TInterfaceSheet::UpdateCOMDevices()
{
    // Asks for the ports anew at each call, so the refresh button picks up devices plugged in
    // since.
    FillGrid(StringGridPorts, AvailablePorts());
}

void TInterfaceSheet::UpdateIPAdresses()
{
    const std::vector<std::string> addresses = LocalAddresses();
    for (const std::string& a : addresses)
        uDebugLog::DebugLn(a, "/");
    FillGrid(StringGrid1, addresses);
}

void TInterfaceSheet::LangUpdate()
{
    // The parity choices are plain items without a text binding, and the box titles are set by
    // code; both have to be renewed by hand.
    FillParityChoice();
    LangUpdateAll();
}

// ---------------------------------------------------------------- settings pages

TBRPort* TInterfaceSheet::EditedPort() const
{
    return FEdited ? &FEdited->Port : nullptr;
}

template <class P>
P* TInterfaceSheet::EditedAs() const
{
    // Null both when nothing is edited and when the edited port is of another type, so one check
    // covers the two cases.
    return FEdited ? dynamic_cast<P*>(&FEdited->Port) : nullptr;
}

void TInterfaceSheet::SetPortPropertiesEnabledDisabled(bool enabled, const TSettingsPage& page)
{
    for (QWidget* child : page.Panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The enabling box must stay usable, or a disabled port could not be switched on again.
        if (child == page.Enabled || std::ranges::find(page.Broadcast, child) != page.Broadcast.end())
            continue;
        child->setEnabled(enabled);
    }
    // The box in the list is greyed out together with the page.
    if (FEdited)
        FEdited->SetChildrenEnabled(enabled);
}

void TInterfaceSheet::FillEnabled(const TSettingsPage& page)
{
    // Needs an edited port and does not check for one; the update methods return before this when
    // there is none.
    const TBRPort* port = EditedPort();
    page.Enabled->setChecked(!port->Disabled);
    SetPortPropertiesEnabledDisabled(!port->Disabled, page);
}

void TInterfaceSheet::FillFilter(const TSettingsPage& page)
{
    const TChannelFilter& filter = EditedPort()->Filter;
    page.Filter->setChecked(filter.FilterActive);
    // Called by hand because setChecked does not emit clicked. It fits the panel's height to the
    // filter and writes the same value back to the port.
    CheckBoxFilterChange(page);
    // The "#" is shown while the field is at rest; EditEnter takes it off for typing.
    page.EditA->setText(QStringLiteral("#") + QString::number(filter.FilterLow));
    page.EditB->setText(QStringLiteral("#") + QString::number(filter.FilterHigh));
}

void TInterfaceSheet::ComPortSettingUpdate()
{
    TComPort* port = EditedAs<TComPort>();
    if (!port)
        return;
    FillEnabled(ComPage);
    ComboBoxPort->setEditText(FromStd(port->Port));
    ComboBoxBaudrate->setEditText(QString::number(port->Baudrate));
    // 7 becomes index 0 and 8 index 1. With another value the choice stays as it is.
    if (port->Databit == 7 || port->Databit == 8)
        ComboBoxDatenbit->setCurrentIndex(port->Databit - 7);
    const std::string letters = "NEOMS";
    // The place of the letter is the index: 'N' gives 0, 'E' gives 1, 'S' gives 4. An unknown
    // letter changes nothing.
    if (const std::size_t i = letters.find(port->Parity); i != std::string::npos)
        ComboBoxParity->setCurrentIndex(static_cast<int>(i));
    // Stopbit 0 selects index 0, shown as "1", and 2 selects index 1, shown as "2".
    if (port->Stopbit == 0 || port->Stopbit == 2)
        ComboBoxStoppbit->setCurrentIndex(port->Stopbit / 2);
    FillFilter(ComPage);
}

void TInterfaceSheet::UDPSettingUpdate()
{
    TUDPPort* port = EditedAs<TUDPPort>();
    if (!port)
        return;
    // Setting text by code does not emit editingFinished, so filling the fields one after another
    // does not store a mixture of old and new values.
    FillEnabled(UDPPage);
    ComboBoxUDPLocalIP->setEditText(FromStd(port->Ip));
    EditUDPLocalPort->setText(FromStd(port->Port));
    ComboBoxUDPClientIP->setEditText(FromStd(port->ClientIp));
    EditUDPClientPort->setText(FromStd(port->ClientPort));
    FillFilter(UDPPage);
}

void TInterfaceSheet::URLSettingUpdate()
{
    TURLPort* port = EditedAs<TURLPort>();
    if (!port)
        return;
    FillEnabled(URLPage);
    EditBoxURL->setText(FromStd(port->Url));
    // The number is shown without a unit; the label beside the field carries it.
    ComboBoxTimeout->setEditText(QString::number(port->Timeout));
    EditBoxUser->setText(FromStd(port->Username));
    EditBoxPasswort->setText(FromStd(port->Passwort));
    FillFilter(URLPage);
}

void TInterfaceSheet::CheckBoxEnabledChange(const TSettingsPage& page)
{
    uDebugLog::DebugLn("CheckBoxEnabledChange");
    TBRPort* port = EditedPort();
    if (!port)
        return;
    // The check box says enabled while the port keeps disabled, so the value is turned round here
    // and back again for the widgets.
    bool disabled = !page.Enabled->isChecked();
    port->SetDisabled(disabled);
    SetPortPropertiesEnabledDisabled(!disabled, page);
}

void TInterfaceSheet::CheckBoxFilterChange(const TSettingsPage& page)
{
    const bool on = page.Filter->isChecked();
    page.Panel->resize(page.Panel->width(), on ? FilterOnHeight : FilterOffHeight);
    // The line sits on the panel's last row and has to follow its new height.
    page.BottomLine->move(0, page.Panel->height() - 1);
    if (page.ListPanel)
        page.ListPanel->resize(page.ListPanel->width(), page.Panel->height());
    // Without an edited port just the panel is resized. With one, the port takes the switch and
    // its box shows or clears the range.
    if (TBRPort* port = EditedPort()) {
        port->Filter.FilterActive = on;
        FEdited->UpdatePB();
    }
}

const TSettingsPage* TInterfaceSheet::PageOf(const QLineEdit* edit) const
{
    // Compares pointers over the three pages. A field that is not a filter bound gives null, and
    // the edit handlers then leave it alone.
    for (const TSettingsPage* page : {&ComPage, &UDPPage, &URLPage})
        if (edit == page->EditA || edit == page->EditB)
            return page;
    return nullptr;
}

void TInterfaceSheet::EditEnter(QLineEdit* edit)
{
    // Takes off the one leading "#", so "#50" becomes "50"; text without it is left untouched.
    if (edit->text().startsWith(QLatin1Char('#')))
        edit->setText(edit->text().mid(1));
}

void TInterfaceSheet::EditEditingDone(QLineEdit* edit)
{
    const TSettingsPage* page = PageOf(edit);
    TBRPort* port = EditedPort();
    if (!page || !port)
        return;
    const int v = uInterfaceSheet::BoundValue(edit->text());
    // The corrected number goes back into the field, so that it shows what the port stores: "1500"
    // turns into "999".
    edit->setText(QString::number(v));
    if (edit == page->EditA)
        port->Filter.FilterLow = v;
    else
        port->Filter.FilterHigh = v;
    FEdited->UpdatePB();
}

void TInterfaceSheet::EditExit(QLineEdit* edit)
{
    // Stores once more even if editingFinished has already done so; with digits in the field the
    // second run gives the same result. It must come before the "#", which BoundValue could not
    // read as part of a number.
    EditEditingDone(edit);
    if (PageOf(edit) && EditedPort())
        edit->setText(QStringLiteral("#") + edit->text());
}

void TInterfaceSheet::ComboBoxPortEditingDone()
{
    TComPort* port = EditedAs<TComPort>();
    if (!port)
        return;
    port->HideBoxLed();
    port->Port = ToStd(ComboBoxPort->currentText());
    bool ok = false;
    const int rate = uInterfaceSheet::PositiveNumber(ComboBoxBaudrate->currentText(), ok);
    // Unreadable text leaves the port's rate alone; a readable one is written back without its
    // sign.
    if (ok) {
        ComboBoxBaudrate->setEditText(QString::number(rate));
        port->Baudrate = rate;
    }
    // Index -1 means that nothing is chosen, and the port keeps its value. The same holds for
    // parity and stop bits below.
    if (const int i = ComboBoxDatenbit->currentIndex(); i >= 0)
        port->Databit = i == 0 ? 7 : 8;
    // The reverse of the search in ComPortSettingUpdate: index 2 gives 'O'. The limit of 5 keeps
    // the index within the letters.
    if (const int i = ComboBoxParity->currentIndex(); i >= 0 && i < 5)
        port->Parity = "NEOMS"[i];
    if (const int i = ComboBoxStoppbit->currentIndex(); i >= 0)
        port->Stopbit = i == 0 ? 0 : 2;
    FEdited->UpdatePB();
}

void TInterfaceSheet::StringGridPortsClick(int row, int column)
{
    if (column != 0)
        return;
    const QString name = CellText(StringGridPorts, row, 0);
    // The entry "-" is not taken over as a port name.
    if (name == QStringLiteral("-"))
        return;
    ComboBoxPort->setEditText(name);
    // Setting the text by code raises no signal, so the handler is called directly to store the
    // name.
    ComboBoxPortEditingDone();
}

void TInterfaceSheet::ParamsUDPPortEditingDone()
{
    TUDPPort* port = EditedAs<TUDPPort>();
    if (!port)
        return;
    port->HideBoxLed();
    port->Ip = ToStd(ComboBoxUDPLocalIP->currentText());
    port->Port = ToStd(EditUDPLocalPort->text());
    std::string clientIp = ToStd(ComboBoxUDPClientIP->currentText());
    // The other side's address and port go through the port's setters, while its own are assigned
    // directly.
    port->SetClientIp(clientIp);
    std::string clientPort = ToStd(EditUDPClientPort->text());
    port->SetClientPort(clientPort);
    FEdited->UpdatePB();
}

void TInterfaceSheet::StringGrid1Click(int row, int column)
{
    uDebugLog::DebugLn("StringGrid1Click:Row:", std::to_string(row));
    if (column != 0)
        return;
    // Changes the own address alone; the call below then stores it together with the other fields
    // as they stand.
    ComboBoxUDPLocalIP->setEditText(CellText(StringGrid1, row, 0));
    ParamsUDPPortEditingDone();
}

void TInterfaceSheet::ParamsURLPortEditingDone()
{
    TURLPort* port = EditedAs<TURLPort>();
    if (!port)
        return;
    port->HideBoxLed();
    port->Url = ToStd(EditBoxURL->text());
    bool ok = false;
    const int timeout = uInterfaceSheet::PositiveNumber(ComboBoxTimeout->currentText(), ok);
    // As with the baud rate: "-500" is stored and shown as 500, and unreadable text leaves the
    // port's timeout unchanged.
    if (ok) {
        ComboBoxTimeout->setEditText(QString::number(timeout));
        port->Timeout = timeout;
    }
    port->Username = ToStd(EditBoxUser->text());
    port->Passwort = ToStd(EditBoxPasswort->text());
    FEdited->UpdatePB();
}
