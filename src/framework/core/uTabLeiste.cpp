/*
 * Draws and runs a row of tabs with its scroll arrows, and reports through callbacks when a tab is
 * added, selected, moved or deleted. A mouse release on a tab goes back to the strip, which
 * selects the tab or opens the menu; commands on a single tab act on the one remembered at that
 * click. TabList holds the tabs in display order, and FActiveIndex, the Active flags and the
 * published counters have to change with it. Layout takes two steps, widths first and then
 * positions from FirstVisible on, and is put off while a project loads. Requests from other
 * threads arrive as posted events, so the strip itself changes in the GUI thread.
 */
#include "framework/core/uTabLeiste.h"

#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uFileLoad.h"
#include "foundation/uTextCaps.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uSheet.h"
#include "framework/widgets/uBuiltInImages.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

constexpr TColor LineDark = 0x808080;
constexpr TColor LineLight = 0xA0A0A0;
constexpr TColor InactiveFace = 0xC0C0C0;
constexpr int MinTabWidth = 80;
constexpr int MaxTabWidth = 200;
// Pixels the pointer may stray from the press point in either direction and still click: 10 is a
// click, 11 is not.
constexpr int MoveSlack = 10;

// One value for all strips, so the strip built or coloured last decides how active tabs are
// painted.
std::atomic<TColor> TheSharedTabColor{TTabLeiste::DefaultTabColor};

// Asks the GUI thread to select a tab.
class TSelectTabEvent : public QEvent {
public:
    // customEvent casts by this number, so no other event type sent to the strip may share it.
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User + 121);
    explicit TSelectTabEvent(int index) : QEvent(EventType), Index(index) {}
    const int Index;
};

QColor Q(TColor color)
{
    return uDrawHelpers::ToQColor(color);
}

// A line from (x0, y0) to (x1, y1) without its end pixel, as the drawing
// routines of the tabs expect.
void LineTo(QPainter& painter, int x0, int y0, int x1, int y1, TColor color)
{
    painter.setPen(Q(color));
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // Integer line stepping: error tracks the distance from the ideal line, and one pass may step
    // in x, in y or in both. The loop ends before the end point is drawn, so callers pass a
    // coordinate one past the last pixel, such as -1 to include row or column 0. Equal end points
    // draw nothing.
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        painter.drawPoint(x0, y0);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

QImage MakeArrow(bool right, bool enabled)
{
    const int w = TTabArrow::ArrowWidth;
    const int h = TTabArrow::ArrowHeight;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(127, 127, 127));
    const QColor face(195, 195, 195);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            image.setPixelColor(x, y, face);
    const QColor glyph = enabled ? QColor(90, 90, 90) : QColor(127, 127, 127);
    // The glyph is laid out for the left arrow and mirrored for the right one: in the 21 pixel
    // wide image column 6 lands on column 14.
    auto put = [&](int x, int y) { image.setPixelColor(right ? w - 1 - x : x, y, glyph); };
    for (int y = 4; y <= 15; ++y) {
        put(6, y);
        put(7, y);
    }
    // The triangle: its point at the bar, its base (full 12 rows) at 13 and 14.
    for (int x = 8; x <= 14; ++x) {
        // Column 8 has half 1 and fills rows 9 and 10, column 12 has half 5 and fills rows 5 to
        // 14, and columns 13 and 14 fill rows 4 to 15.
        const int half = x >= 13 ? 6 : x - 7;
        for (int y = 10 - half; y <= 9 + half; ++y)
            put(x, y);
    }
    return image;
}

void RegisterArrows()
{
    // The static initializer runs once however many strips and lookups call this, so the pictures
    // are drawn and registered a single time.
    static const bool done = [] {
        uBuiltInImages::Register(QStringLiteral("aktiv_links"), MakeArrow(false, true));
        uBuiltInImages::Register(QStringLiteral("aktiv_rechts"), MakeArrow(true, true));
        uBuiltInImages::Register(QStringLiteral("inaktiv_links"), MakeArrow(false, false));
        uBuiltInImages::Register(QStringLiteral("inaktiv_rechts"), MakeArrow(true, false));
        return true;
    }();
    (void)done;
}

} // namespace

QImage uTabLeiste::ArrowImage(const QString& name)
{
    // Registering here as well lets a lookup succeed before any strip has been built.
    RegisterArrows();
    return uBuiltInImages::Find(name);
}

// --- TTab ---

// The caption font is the strip's, which it takes from the host form.
TTab::TTab(TTabLeiste* strip, const QString& caption) : QWidget(strip), FStrip(strip), FCaption(caption)
{
}

void TTab::SetCaption(const QString& caption)
{
    // Measured and drawn on every layout of the strip: bounded as the
    // rename field and the file reader bound it.
    FCaption = caption.left(uTextCaps::MaxTextLength);
    update();
}

// Measures in bold even for an inactive tab, so selecting a tab changes its width by the overlap
// alone and its neighbours stay put. At height 20 a text of 100 pixels needs 116, one of 40 is
// raised to 80 and one of 300 is cut to 200.
int TTab::NeededWidth() const
{
    QFont bold = font();
    bold.setBold(true);
    const int text = QFontMetrics(bold).horizontalAdvance(FCaption);
    return std::clamp(text + height() / 2 + 6, MinTabWidth, MaxTabWidth);
}

void TTab::PaintActive(QImage& face)
{
    const int w = width();
    const int h = height();
    face.fill(Q(TTabLeiste::SharedTabColor()));
    QPainter painter(&face);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QFontMetrics metrics(bold);
    painter.setPen(Qt::black);
    // The centre is moved right by half of 3 + h / 2, about 6 pixels at height 20, to keep the
    // caption clear of the slanted left edge.
    painter.drawText((w + 3 + h / 2 - metrics.horizontalAdvance(FCaption)) / 2,
                     (h - metrics.height()) / 2 + metrics.ascent(), FCaption);
    LineTo(painter, 0, 0, h, h, LineDark);
    LineTo(painter, 1, 0, h, h - 1, LineLight);
    LineTo(painter, h - 1, h - 1, w - 1, h - 1, LineDark);
    LineTo(painter, w - 1, h - 1, w - 1, -1, LineDark);
    // The triangle below the slanted edge is cut away; the neighbour shows.
    QPolygon shape;
    shape << QPoint(0, 0) << QPoint(w, 0) << QPoint(w, h) << QPoint(h, h);
    // The mask also takes the cut-off triangle out of the tab's mouse area, so a click there
    // reaches the neighbour that shows through.
    setMask(QRegion(shape));
}

void TTab::PaintInactive(QImage& face)
{
    const int w = width();
    const int h = height();
    face.fill(Q(InactiveFace));
    QPainter painter(&face);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Q(TTabLeiste::StripColor));
    // An inactive tab has no mask; its lower left corner is painted in the strip's colour instead,
    // with legs of half the height.
    QPolygon corner;
    corner << QPoint(0, h / 2) << QPoint(h / 2, h) << QPoint(0, h);
    painter.drawPolygon(corner);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    painter.setPen(Qt::black);
    painter.drawText((h / 6 + w - metrics.horizontalAdvance(FCaption)) / 2,
                     (h - metrics.height()) / 2 + metrics.ascent(), FCaption);
    LineTo(painter, 0, h / 2, h / 2, h, LineDark);
    LineTo(painter, 0, h / 2 - 1, h / 2, h - 1, LineLight);
    LineTo(painter, h / 2, h - 1, w - 1, h - 1, LineDark);
    LineTo(painter, w - 1, h - 1, w - 1, 0, LineDark);
    LineTo(painter, w - 1, 0, -1, 0, LineDark);
    // The tab may have been active at its last paint, and the old mask would still cut off its
    // left side.
    clearMask();
}

void TTab::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    Face = QImage(size(), QImage::Format_RGB32);
    if (Active)
        PaintActive(Face);
    else
        PaintInactive(Face);
    QPainter painter(this);
    painter.drawImage(0, 0, Face);
}

void TTab::mousePressEvent(QMouseEvent* event)
{
    DownX = event->position().toPoint().x();
    DownY = event->position().toPoint().y();
    DownButton = event->button();
    // Moved stays set once the slack is exceeded, even if the pointer returns, and is cleared by
    // the next press.
    Moved = false;
    // Tabs take no keyboard focus when clicked, so the rename field would not notice the press by
    // itself; the strip has to be told.
    FStrip->TabPressed();
}

void TTab::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (std::abs(p.x() - DownX) > MoveSlack || std::abs(p.y() - DownY) > MoveSlack)
        Moved = true;
}

void TTab::mouseReleaseEvent(QMouseEvent* event)
{
    // There is no test against the tab's rectangle: a release slightly outside still counts if it
    // stayed within the slack. A release of another button than the one pressed last is ignored.
    if (!Moved && event->button() == DownButton)
        FStrip->TabReleased(this, event->button(), event->globalPosition().toPoint());
}

// --- TTabDummy ---

TTabDummy::TTabDummy(TTabLeiste* strip) : QWidget(strip), FStrip(strip)
{
}

void TTabDummy::SetAtStart(bool atStart)
{
    if (AtStart == atStart)
        return;
    AtStart = atStart;
    update();
}

void TTabDummy::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    Face = QImage(size(), QImage::Format_RGB32);
    QPainter face(&Face);
    if (AtStart) {
        Face.fill(Q(TTabLeiste::StripColor));
        // Each row moves the slanted edge one pixel right: dark at i + 10, light at i + 11, tab
        // colour from i + 12 on. At height 20 the filler is 20 wide, so the edge leaves it after
        // row 9.
        for (int i = 0; i <= h / 2; ++i) {
            LineTo(face, i + 12, i, w, i, InactiveFace);
            face.setPen(Q(LineDark));
            face.drawPoint(i + 10, i);
            face.setPen(Q(LineLight));
            face.drawPoint(i + 11, i);
        }
        LineTo(face, 0, 0, w, 0, LineDark);
    } else {
        // With tabs hidden on the left the filler looks like the right end of a tab: framed at the
        // top, right and bottom, open on the left.
        Face.fill(Q(InactiveFace));
        LineTo(face, 0, 0, w - 1, 0, LineDark);
        LineTo(face, w - 1, 0, w - 1, h - 1, LineDark);
        LineTo(face, w - 1, h - 1, -1, h - 1, LineDark);
    }
    // Painting on the image has to be finished before the image itself is drawn to the widget.
    face.end();
    QPainter painter(this);
    painter.drawImage(0, 0, Face);
}

void TTabDummy::mouseReleaseEvent(QMouseEvent* event)
{
    // Leaving the filler before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        FStrip->DummyClick();
}

// --- TTabArrow ---

TTabArrow::TTabArrow(QWidget* parent, int direction) : QWidget(parent), FDirection(direction)
{
    resize(ArrowWidth, ArrowHeight);
}

void TTabArrow::SetArrowEnabled(bool enabled)
{
    if (FEnabled == enabled)
        return;
    FEnabled = enabled;
    update();
}

QString TTabArrow::ImageName() const
{
    return QStringLiteral("%1_%2").arg(FEnabled ? QStringLiteral("aktiv") : QStringLiteral("inaktiv"),
                                       FDirection == 0 ? QStringLiteral("links") : QStringLiteral("rechts"));
}

void TTabArrow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, uTabLeiste::ArrowImage(ImageName()));
}

void TTabArrow::mouseReleaseEvent(QMouseEvent* event)
{
    // A greyed arrow still calls OnClick; the strip's handlers return early when there is nothing
    // to scroll to.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}

// --- TTabLeiste ---

TTabLeiste::TTabLeiste(QWidget* owner) : QWidget(owner)
{
    // The order matters here: Arrange uses both arrows, the filler and TabList without null
    // checks, so they must exist before it runs.
    RegisterArrows();
    TabColor = DefaultTabColor;
    TheSharedTabColor.store(TabColor);
    Overlap = height() / 2;
    LeftArrow = new TTabArrow(this, 0);
    LeftArrow->move(0, 0);
    LeftArrow->OnClick = [this] { LeftArrowClick(); };
    RightArrow = new TTabArrow(this, 1);
    RightArrow->move(width() - RightArrow->width(), 0);
    RightArrow->OnClick = [this] { RightArrowClick(); };
    Dummy = new TTabDummy(this);
    Dummy->setGeometry(LeftArrow->width(), 0, height() / 2 + 10, height());
    auto* first = new TTab(this, Tr(utableiste::stlblatt) + QStringLiteral(" 1"));
    first->setGeometry(30, 0, 150, height());
    // Set directly, not through ActivateTab, because Arrange works out width and position from
    // this flag.
    first->Active = true;
    TabList.push_back(first);
    Arrange();
    BuildMenu();
    RenameEdit = new QLineEdit(this);
    RenameEdit->hide();
    RenameEdit->setMaxLength(uTextCaps::MaxTextLength);
    RenameEdit->setFrame(false);
    RenameEdit->setAlignment(Qt::AlignCenter);
    // Fires on Return and when the field loses focus, so clicking into another input also accepts
    // the new name.
    connect(RenameEdit, &QLineEdit::editingFinished, this, [this] { FinishRename(); });
    PublishState();
    TFunctionBase::SetSheetHook(&FSheetSwitch);
    Initialized = true;
}

TTabLeiste::~TTabLeiste()
{
    // Another strip may have registered itself since; its hook and its context entry must survive
    // this one's end. Without the reset, callers would keep a pointer into a destroyed object.
    if (TFunctionBase::SheetHook() == &FSheetSwitch)
        TFunctionBase::SetSheetHook(nullptr);
    if (TElementContext* context = TElementContext::Current())
        if (context->TabStrip == this)
            context->TabStrip = nullptr;
}

TColor TTabLeiste::SharedTabColor()
{
    return TheSharedTabColor.load();
}

void TTabLeiste::AnchorToHost()
{
    QWidget* host = parentWidget();
    if (!host)
        return;
    // Later calls skip the filter and just place the strip again.
    if (!FAnchored)
        host->installEventFilter(this);
    FAnchored = true;
    FollowHost();
}

void TTabLeiste::FollowHost()
{
    const QWidget* host = parentWidget();
    // For a host 600 high the strip covers rows 579 to 598, leaving the bottom row free. The host
    // must not be null; both callers make sure of that.
    setGeometry(0, host->height() - 21, host->width(), 20);
}

bool TTabLeiste::eventFilter(QObject* watched, QEvent* event)
{
    if (FAnchored && watched == parentWidget() && event->type() == QEvent::Resize)
        FollowHost();
    return QWidget::eventFilter(watched, event);
}

void TTabLeiste::BuildMenu()
{
    Popup = new QMenu(this);
    MenuNew = Popup->addAction(Tr(utableiste::snew), this, [this] { AddTab(); });
    MenuDelete = Popup->addAction(Tr(utableiste::sdelete), this, [this] { DeleteTab(); });
    Popup->addSeparator();
    MenuToLeft = Popup->addAction(Tr(utableiste::stoleft), this, [this] { MoveTabLeft(); });
    MenuToRight = Popup->addAction(Tr(utableiste::storight), this, [this] { MoveTabRight(); });
    Popup->addSeparator();
    MenuRename = Popup->addAction(Tr(utableiste::srename), this, [this] { RenameTab(); });
}

void TTabLeiste::LangUpdate()
{
    // Renews the menu texts only. Tab captions are user data and keep the language they were
    // created in.
    MenuNew->setText(Tr(utableiste::snew));
    MenuDelete->setText(Tr(utableiste::sdelete));
    MenuToLeft->setText(Tr(utableiste::stoleft));
    MenuToRight->setText(Tr(utableiste::storight));
    MenuRename->setText(Tr(utableiste::srename));
}

// Must follow each change of TabList or FActiveIndex, because other threads read these copies and
// never the list itself.
void TTabLeiste::PublishState()
{
    FSheetSwitch.Count.store(TabCount());
    FSheetSwitch.Active.store(FActiveIndex);
}

int TTabLeiste::IndexOf(const TTab* tab) const
{
    const auto found = std::find(TabList.begin(), TabList.end(), tab);
    return found == TabList.end() ? -1 : static_cast<int>(found - TabList.begin());
}

TTab* TTabLeiste::Tab(int index) const
{
    // Null for an index out of range; the callers rely on this as their range check.
    return index >= 0 && index < TabCount() ? TabList[static_cast<std::size_t>(index)] : nullptr;
}

QString TTabLeiste::GetCaption(int index) const
{
    if (const TTab* tab = Tab(index))
        return tab->Caption();
    uDebugLog::DebugLn("GetCaption:aIndex:", std::to_string(index));
    return {};
}

void TTabLeiste::SetCaption(int index, const QString& caption)
{
    TTab* tab = Tab(index);
    if (!tab)
        return;
    tab->SetCaption(caption);
    // A caption loaded from a file needs its width at once.
    Arrange();
}

void TTabLeiste::SetTabColor(TColor color)
{
    if (color == TabColor)
        return;
    TabColor = color;
    TheSharedTabColor.store(color);
    for (TTab* tab : TabList)
        tab->update();
    update();
}

int TTabLeiste::SelectableCount() const
{
    const TElementContext* context = TElementContext::Current();
    const int sheets = context ? static_cast<int>(context->SheetList.size()) : TabCount();
    // Tabs and sheets can differ in number for a while, since AddTab appends the tab before it
    // fires OnNew. The smaller count keeps a selection valid in both lists: with 3 tabs and 2
    // sheets, index 2 is refused.
    return std::min(sheets, TabCount());
}

void TTabLeiste::ActivateTab(int index, bool active)
{
    TTab* tab = Tab(index);
    if (!tab)
        return;
    tab->Active = active;
    // The right edge stays and the left edge moves: with Overlap 10, a tab at x 100 and 80 wide
    // goes to x 90 and 90 wide, and back when deactivated. Calls must therefore alternate;
    // activating an active tab would widen it twice.
    const int shift = active ? -Overlap : Overlap;
    tab->setGeometry(tab->x() + shift, tab->y(), tab->width() - shift, tab->height());
    // Raising compares the tab with all its siblings: a load raises the
    // active tab once, when it arranges the strip.
    if (active && !TFileLoad::Loading)
        tab->raise();
    tab->update();
}

void TTabLeiste::SetActiveTab(int index)
{
    // Refusing the active index also keeps ActivateTab from shifting the same tab twice.
    if (index == FActiveIndex || index < 0 || index >= SelectableCount())
        return;
    PrevIndex = FActiveIndex;
    FActiveIndex = index;
    // Switching updates off and on walks every tab, and raising compares
    // with every tab; while a project loads nothing of the strip is shown
    // before it is arranged anyway.
    if (TFileLoad::Loading) {
        ActivateTab(PrevIndex, false);
        ActivateTab(FActiveIndex, true);
        FArrangeAfterLoad = true;
    } else {
        setUpdatesEnabled(false);
        ActivateTab(PrevIndex, false);
        ActivateTab(FActiveIndex, true);
        setUpdatesEnabled(true);
        // The tab just raised may reach under the right arrow and would cover it.
        RightArrow->raise();
        // The tab after LastVisible can show in part and be clicked; this brings it fully into
        // view.
        if (FActiveIndex > LastVisible)
            ScrollTo(FirstForLast(FActiveIndex));
    }
    // Published before the callback, so a listener already finds the new index.
    PublishState();
    if (OnChange)
        OnChange();
}

void TTabLeiste::AddTab()
{
    // back() needs a tab in the list. The constructor adds one, DeleteTab refuses to remove the
    // last and ResetTabs keeps the first.
    const TTab* last = TabList.back();
    auto* tab = new TTab(this, Tr(utableiste::stlblatt) + QStringLiteral(" %1").arg(TabCount() + 1));
    tab->setGeometry(last->geometry().right() + 1, 0, tab->NeededWidth(), height());
    TabList.push_back(tab);
    PublishState();
    if (OnNew)
        OnNew();
    // Comes after OnNew, so a caption set or a tab selected by the listener is part of the layout.
    // It also shows the new tab, which starts hidden.
    Arrange();
}

void TTabLeiste::DeleteTab()
{
    // PopupTab clears itself when its tab is destroyed; IndexOf then gives -1 and the command does
    // nothing.
    const int i = IndexOf(PopupTab.data());
    if (TabCount() <= 1 || i < 0)
        return;
    if (i == FActiveIndex) {
        if (i == 0) {
            // The right neighbour is selected while both tabs still exist, so OnChange sees index
            // 1. It becomes index 0 once the first tab is erased, which the next line anticipates.
            SetActiveTab(1);
            FActiveIndex = 0;
        } else {
            SetActiveTab(i - 1);
        }
    } else if (FActiveIndex > i) {
        // The same tab stays active and just moves up in the list: with tab 3 active, deleting tab
        // 1 makes it tab 2. No OnChange is fired for that.
        --FActiveIndex;
    }
    TTab* tab = TabList[static_cast<std::size_t>(i)];
    // The tab's pointer would clear itself, but the edit field would stay visible over the gap.
    if (FRenameTab == tab)
        FinishRename();
    TabList.erase(TabList.begin() + i);
    delete tab;
    uDebugLog::DebugLn("TabDelete:", std::to_string(i));
    PublishState();
    Arrange();
    // Fired when the strip is consistent again; i is the index the tab had before removal.
    if (OnDelete)
        OnDelete(i);
}

void TTabLeiste::MoveTabLeft()
{
    const int i = IndexOf(PopupTab.data());
    if (TabCount() <= 1 || i <= 0)
        return;
    // The active tab stays the same widget, so only its index follows the swap, whether it is the
    // moved tab or the neighbour that makes room. OnChange is not fired.
    if (FActiveIndex == i)
        FActiveIndex = i - 1;
    else if (FActiveIndex == i - 1)
        FActiveIndex = i;
    std::swap(TabList[static_cast<std::size_t>(i - 1)], TabList[static_cast<std::size_t>(i)]);
    PublishState();
    Arrange();
    if (OnMove)
        OnMove(i - 1, i);
}

void TTabLeiste::MoveTabRight()
{
    const int i = IndexOf(PopupTab.data());
    if (TabCount() <= 1 || i < 0 || i >= TabCount() - 1)
        return;
    if (FActiveIndex == i)
        FActiveIndex = i + 1;
    else if (FActiveIndex == i + 1)
        FActiveIndex = i;
    std::swap(TabList[static_cast<std::size_t>(i)], TabList[static_cast<std::size_t>(i + 1)]);
    PublishState();
    Arrange();
    if (OnMove)
        OnMove(i, i + 1);
}

void TTabLeiste::RenameTab()
{
    TTab* tab = PopupTab.data();
    if (!tab)
        return;
    FRenameTab = tab;
    // The field lies exactly over the tab and needs the focus, since losing it is one way the
    // renaming ends.
    RenameEdit->setGeometry(tab->geometry());
    RenameEdit->setText(tab->Caption());
    RenameEdit->show();
    RenameEdit->raise();
    RenameEdit->setFocus();
}

void TTabLeiste::FinishRename()
{
    TTab* tab = FRenameTab.data();
    // Cleared before hiding: hiding a focused field can fire editingFinished and enter here again,
    // and that inner call must find no tab to rename.
    FRenameTab.clear();
    RenameEdit->hide();
    if (!tab)
        return;
    tab->SetCaption(RenameEdit->text());
    Arrange();
}

void TTabLeiste::TabPressed()
{
    if (FRenameTab)
        FinishRename();
}

void TTabLeiste::TabReleased(TTab* tab, Qt::MouseButton button, const QPoint& global)
{
    if (button == Qt::LeftButton) {
        SetActiveTab(IndexOf(tab));
    } else if (button == Qt::RightButton && Initialized) {
        PopupTab = tab;
        // popup returns at once, so a command runs after the tab's mouse handler has ended and may
        // destroy that tab.
        Popup->popup(global);
    }
}

void TTabLeiste::ResetTabs()
{
    // The rename ends while its tab still exists. The rest of the reset fires neither OnDelete nor
    // OnChange, so the caller has to bring the sheets in line itself.
    FinishRename();
    while (TabCount() > 1) {
        delete TabList.back();
        TabList.pop_back();
    }
    FActiveIndex = 0;
    PrevIndex = 0;
    FirstVisible = 0;
    TTab* first = TabList.front();
    first->hide();
    first->Active = true;
    first->SetCaption(Tr(utableiste::stlblatt) + QStringLiteral(" 1"));
    PublishState();
    Arrange();
}

void TTabLeiste::UpdateTabWidths()
{
    for (TTab* tab : TabList) {
        // The active tab carries its overlap on top of the needed width. Positions are not
        // touched; ScrollTo has to follow.
        const int w = tab->NeededWidth() + (tab->Active ? Overlap : 0);
        tab->resize(w, height());
    }
}

void TTabLeiste::Arrange()
{
    if (TFileLoad::Loading) {
        FArrangeAfterLoad = true;
        return;
    }
    UpdateTabWidths();
    ScrollTo(FirstVisible);
}

void TTabLeiste::FinishLoad()
{
    // Does nothing unless the load asked for a layout. Loading must already be false here, or
    // Arrange would only set the flag again.
    if (!std::exchange(FArrangeAfterLoad, false))
        return;
    if (TTab* active = Tab(FActiveIndex))
        active->raise();
    Arrange();
    if (FActiveIndex > LastVisible)
        ScrollTo(FirstForLast(FActiveIndex));
}

void TTabLeiste::ScrollTo(int first)
{
    const int last = TabCount() - 1;
    // A first index beyond the last tab (a single tab wider than the room
    // between the arrows, or the last tab deleted while shown first) shows
    // the last tab, so LastVisible stays a tab and the left arrow can page.
    first = std::clamp(first, 0, last);
    RightArrow->raise();
    FirstVisible = first;
    for (int i = 0; i < first; ++i)
        TabList[static_cast<std::size_t>(i)]->hide();
    int x = LeftArrow->width() + Dummy->width();
    // A tab may reach 10 pixels under the right arrow and still count as visible. With strip width
    // 400, height 20 and the filler 20 wide, tabs start at 41 and the limit is 389; 80 pixel tabs
    // end at 121, 201, 281, 361 and 441, so tab 3 is the last visible one when starting at 0.
    const int limit = width() - RightArrow->width() + 10;
    int lastShown = last;
    for (int i = first; i <= last; ++i) {
        TTab* tab = TabList[static_cast<std::size_t>(i)];
        // The active tab starts half a height further left, over its neighbour; its extra width
        // makes up for this, so the following tabs do not move.
        tab->move(tab->Active ? x - height() / 2 : x, 0);
        tab->show();
        x = tab->x() + tab->width();
        if (x > limit) {
            lastShown = std::max(i - 1, first);
            break;
        }
    }
    LastVisible = lastShown;
    // The tab right after LastVisible stays shown in part under the arrow, as a hint that more
    // follow.
    for (int i = LastVisible + 2; i <= last; ++i)
        TabList[static_cast<std::size_t>(i)]->hide();
    LeftArrow->SetArrowEnabled(first > 0);
    Dummy->SetAtStart(first == 0);
    RightArrow->SetArrowEnabled(LastVisible < last);
    LeftArrow->raise();
    RightArrow->raise();
}

// Walks left from last, adding widths without overlap until the room is used up, and returns the
// leftmost tab that still fits. At width 400 with 80 pixel tabs and last 4, the sum is 372 at tab
// 1 and 452 at tab 0, so the result is 1. The 10 matches the tolerance in ScrollTo; change both
// together.
int TTabLeiste::FirstForLast(int last) const
{
    int used = LeftArrow->width() + Dummy->width() + RightArrow->width() - 10;
    int result = 0;
    for (int i = std::min(last, TabCount() - 1); i >= 0; --i) {
        const TTab* tab = TabList[static_cast<std::size_t>(i)];
        used += tab->width() - (tab->Active ? Overlap : 0);
        if (used > width())
            return i + 1;
        result = i;
    }
    return result;
}

// Starts at target if the tabs from there on overflow the strip; otherwise moves the start left to
// fill the room. With six 80 pixel tabs and width 400, target 1 stays 1, while target 4 would
// leave a gap and gives 2.
int TTabLeiste::FirstToShow(int target) const
{
    if (target <= 0)
        return 0;
    int used = LeftArrow->width() + Dummy->width() + RightArrow->width();
    for (int i = target; i < TabCount(); ++i) {
        const TTab* tab = TabList[static_cast<std::size_t>(i)];
        used += tab->width() - (tab->Active ? Overlap : 0);
        if (used > width())
            return target;
    }
    return FirstForLast(TabCount() - 1);
}

void TTabLeiste::RightArrowClick()
{
    if (LastVisible >= TabCount() - 1)
        return;
    UpdateTabWidths();
    // Pages so that the first tab not fully visible comes to the front, unless the end of the row
    // is reached earlier.
    ScrollTo(FirstToShow(LastVisible + 1));
}

void TTabLeiste::LeftArrowClick()
{
    if (FirstVisible == 0)
        return;
    UpdateTabWidths();
    // Pages back so that the tab just left of the view becomes the last visible one.
    ScrollTo(FirstForLast(FirstVisible - 1));
}

void TTabLeiste::DummyClick()
{
    if (Dummy->AtStart)
        return;
    // The filler stands for the nearest hidden tab; AtStart is false only while FirstVisible is
    // above 0, so the index is valid. If that tab is already active, just the scrolling below
    // takes effect.
    SetActiveTab(FirstVisible - 1);
    ScrollTo(FirstToShow(FActiveIndex));
}

void TTabLeiste::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Q(StripColor));
    LineTo(painter, 0, 0, width(), 0, LineDark);
}

void TTabLeiste::resizeEvent(QResizeEvent*)
{
    const int h = height();
    // Set before Arrange, which adds it to the active tab's width.
    Overlap = h / 2;
    RightArrow->move(width() - RightArrow->width(), 0);
    Dummy->setGeometry(LeftArrow->width(), 0, h / 2 + 10, h);
    for (TTab* tab : TabList) {
        // The height is set here because Arrange puts its work off during a load.
        tab->resize(tab->width(), h);
        tab->update();
    }
    Arrange();
}

void TTabLeiste::customEvent(QEvent* event)
{
    // The index is checked in SetActiveTab at delivery, as tabs may have gone since the request
    // was posted.
    if (event->type() == TSelectTabEvent::EventType)
        SetActiveTab(static_cast<TSelectTabEvent*>(event)->Index);
}

void TTabLeiste::TSheetSwitch::RequestActiveTab(int index)
{
    // postEvent may be called from any thread and takes ownership of the event. The caller does
    // not wait, so ActiveSheet keeps the old value until the GUI thread has handled it.
    QCoreApplication::postEvent(&FStrip, new TSelectTabEvent(index));
}
