/*
 * Runs a form as a modal dialog inside its owner window. An item binds a form to a manager, and
 * Execute hands the item to ShowModal, which lays out the picture, box and bars, then blocks in a
 * local event loop. Buttons, Escape, a click on the pale picture, closing the form and a resize
 * all end in Finish, which stores the result and quits the loop. Only after the loop has returned
 * does ShowModal clean up and report the result. One dialog runs at a time per manager, guarded by
 * FLooping.
 */
#include "framework/widgets/EmbeddedModalForm.h"

#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRgba64>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

constexpr TColor BoxColor = 0xFFFFFF;
constexpr TColor ShadowColor = 0x808080;
constexpr TColor BarColor = 0xE4E4E4;
constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 32;
constexpr int ButtonTop = 9;

// The palette entry alone is not enough: the widget must also use that role as its background and
// fill itself, or its parent would show through.
void Colour(QWidget* widget, QPalette::ColorRole role, TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, uDrawHelpers::ToQColor(color));
    widget->setPalette(palette);
    widget->setBackgroundRole(role);
    widget->setAutoFillBackground(true);
}

// Bars start hidden; ApplyItem shows those that the item asks for.
QFrame* MakeBar(QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setFrameShape(QFrame::NoFrame);
    Colour(bar, QPalette::Window, BarColor);
    bar->hide();
    return bar;
}

// Pales the picture: each 16-bit channel c with the other two channels o1 and
// o2 of its pixel becomes (6c + o1 + o2) div 16 + 32767.
void Lighten(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgba64*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const unsigned r = line[x].red(), g = line[x].green(), b = line[x].blue();
            // The result stays within 16 bits: white gives 8 * 65535 / 16 + 32767 = 65534 and
            // black gives 32767, so the picture keeps only the upper half of the range. Pure red
            // becomes 57342 in red and 36862 in green and blue.
            const auto mix = [](unsigned c, unsigned o1, unsigned o2) {
                return static_cast<quint16>((6 * c + o1 + o2) / 16 + 32767);
            };
            line[x] = QRgba64::fromRgba64(mix(r, g, b), mix(g, r, b), mix(b, r, g), line[x].alpha());
        }
    }
}

void ShowMessage(const QString& text)
{
    QMessageBox::information(nullptr, QGuiApplication::applicationDisplayName(), text);
}

} // namespace

// ---------------------------------------------------------------------------

TEmbeddedModalFormManager::TEmbeddedModalFormManager(QWidget* owner) : QFrame(owner)
{
    uDebugLog::DebugLn("TEmbeddedModalFormManager.Create");
    setFrameShape(QFrame::NoFrame);

    FImage = new QLabel(this);
    FImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Mouse events on the picture are clicks outside the dialog; eventFilter turns them into a
    // cancel.
    FImage->installEventFilter(this);
    FImage->hide();

    FScrollBox = new QScrollArea(this);
    FScrollBox->setFrameShape(QFrame::NoFrame);
    // The form is stretched to the box, but not below its minimum size, which Present sets.
    FScrollBox->setWidgetResizable(true);
    Colour(FScrollBox->viewport(), QPalette::Base, BoxColor);
    FScrollBox->hide();

    // A plain grey area behind the box and its bars shows as a one-pixel rim.
    FShadow = new QFrame(this);
    Colour(FShadow, QPalette::Window, ShadowColor);
    FShadow->stackUnder(FScrollBox);

    // Siblings made later lie higher, so the bars cover the shadow without being raised.
    FButtonBar = MakeBar(this);
    FButtonBar->setObjectName(QStringLiteral("ButtonBar"));
    FTitleBar = MakeBar(this);

    FButtonOK = new QPushButton(QStringLiteral("OK"), FButtonBar);
    FButtonOK->installEventFilter(this);
    connect(FButtonOK, &QPushButton::clicked, this, [this] { Finish(true); });
    FButtonClose = new QPushButton(QStringLiteral("Close"), FButtonBar);
    FButtonClose->installEventFilter(this);
    connect(FButtonClose, &QPushButton::clicked, this, [this] { Finish(false); });

    FTitleLabel = new QLabel(FTitleBar);
    FTitleLabel->move(12, 7);
    QFont bold = FTitleLabel->font();
    bold.setBold(true);
    FTitleLabel->setFont(bold);

    if (owner) {
        // The manager is no part of a layout, so it learns of the owner's new size through this
        // filter.
        owner->installEventFilter(this);
        setGeometry(owner->rect());
    }
    hide();
}

// Ends a loop that is still running; RunLoop then finds its guarded pointer null and touches no
// member.
TEmbeddedModalFormManager::~TEmbeddedModalFormManager()
{
    if (FLoop)
        FLoop->quit();
}

// Only hides the form and makes it a child of the scroll box. It becomes the scrolled widget in
// PlaceInScrollBox, when it is first shown, so several forms can wait here side by side.
void TEmbeddedModalFormManager::AdoptForm(QWidget* form)
{
    form->hide();
    form->setParent(FScrollBox); // a child now: no frame, no title of its own
    form->installEventFilter(this);
}

bool TEmbeddedModalFormManager::ShowModal(TEmbeddedModalFormItem& item)
{
    uDebugLog::DebugLn("TEmbeddedModalFormManager.ShowModal");
    // Guarded, because the form may be destroyed while the loop runs; CleanUp then receives null.
    const QPointer<QWidget> form = item.Form();
    if (FLooping || !item.Usable() || !form || item.Manager() != this)
        return false;
    // Kept as a plain pointer that eventFilter reads during the loop, so the item must live until
    // ShowModal returns.
    FCurrentItem = &item;
    Present(item, form);
    if (!RunLoop())
        return false; // the manager went away with its window
    CleanUp(form);
    return FModalResult;
}

// The order matters: the manager takes the owner's size first because LayoutBox centres within it,
// and the snapshot is taken while the manager is still hidden so that it does not picture itself.
void TEmbeddedModalFormManager::Present(const TEmbeddedModalFormItem& item, QWidget* form)
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    TakeSnapshot();
    PlaceInScrollBox(form);
    // A form that grew since it was designed (another language, say) keeps
    // its whole content.
    const QSize formSize = item.DesignSize().expandedTo(form->minimumSizeHint());
    // Keeps the resizable scroll area from squeezing a tall form into the box; the form scrolls
    // instead.
    form->setMinimumSize(formSize);
    LayoutBox(item, formSize);
    FScrollBox->show();
    show();
    ApplyItem(item);
    form->show();
    WatchKeys(form);
    // Focus has to move into the dialog, since Escape is noticed only on the widgets that
    // eventFilter watches.
    if (item.ShowOK)
        FButtonOK->setFocus();
    else if (item.ShowClose)
        FButtonClose->setFocus();
    else
        form->setFocus();
    raise();
}

void TEmbeddedModalFormManager::TakeSnapshot()
{
    QWidget* main = parentWidget() ? parentWidget() : this;
    const QSize size = main->size();
    QImage snapshot = main->grab(QRect(QPoint(0, 0), size)).toImage();
    // On a high-density screen the grab comes in device pixels, for instance 1600 x 1200 for a
    // window of 800 x 600 at a ratio of 2.
    if (snapshot.size() != size)
        snapshot = snapshot.scaled(size);
    // Lighten reads the scan lines as QRgba64, so the image must have this format before the call.
    snapshot = snapshot.convertToFormat(QImage::Format_RGBA64);
    Lighten(snapshot);
    FImage->setGeometry(0, 0, size.width(), size.height());
    FImage->setPixmap(QPixmap::fromImage(snapshot));
    FImage->show();
}

void TEmbeddedModalFormManager::PlaceInScrollBox(QWidget* form)
{
    if (FScrollBox->widget() == form)
        return;
    // setWidget would delete the form docked before. Taking it out first and giving it back to the
    // scroll box as a plain child keeps it alive for its next showing.
    if (QWidget* previous = FScrollBox->takeWidget()) {
        previous->hide();
        previous->setParent(FScrollBox);
    }
    FScrollBox->setWidget(form);
}

// In a manager 600 high, a form of 300 fits (300 + 160 <= 600) and gets its top at 150. A form of
// 500 does not: the box becomes 440 high with its top at 80, which leaves room for the title bar
// of 35 above and the button bar of 50 below.
void TEmbeddedModalFormManager::LayoutBox(const TEmbeddedModalFormItem& item, QSize formSize)
{
    int boxWidth = formSize.width();
    int boxHeight = formSize.height();
    const bool scrolls = boxHeight + VerticalReserve > height();
    if (scrolls) {
        boxHeight = std::max(0, height() - VerticalReserve);
        boxWidth += FScrollBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FScrollBox);
    }
    // Decided here rather than by the scroll box, so the box and the form
    // agree on the room the scroll bar takes from the start.
    FScrollBox->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int left = (width() - boxWidth) / 2;
    const int top = (height() - boxHeight) / 2;
    FScrollBox->setGeometry(left, top, boxWidth, boxHeight);

    FButtonBar->setGeometry(left, top + boxHeight, boxWidth, ButtonBarHeight);
    // Positions count from the bar's right end: in a box 400 wide, Close covers 290 to 390 and OK
    // 180 to 280. Without Close, OK moves into the right-hand place.
    FButtonClose->setGeometry(boxWidth - 110, ButtonTop, ButtonWidth, ButtonHeight);
    FButtonOK->setGeometry(item.ShowClose ? boxWidth - 220 : boxWidth - 110, ButtonTop, ButtonWidth, ButtonHeight);
    FTitleBar->setGeometry(left, top - TitleBarHeight, boxWidth, TitleBarHeight);

    // One pixel larger than the box on each side, then stretched behind the bars that show, so the
    // rim surrounds box and bars as one block.
    QRect shadow(left - 1, top - 1, boxWidth + 2, boxHeight + 2);
    if (item.ShowOK || item.ShowClose)
        shadow.setBottom(shadow.bottom() + ButtonBarHeight);
    if (item.ShowTitle)
        shadow.setTop(shadow.top() - TitleBarHeight);
    FShadow->setGeometry(shadow);
}

void TEmbeddedModalFormManager::ApplyItem(const TEmbeddedModalFormItem& item)
{
    FButtonOK->setText(item.CaptionOK);
    FButtonClose->setText(item.CaptionClose);
    FButtonOK->setVisible(item.ShowOK);
    FButtonClose->setVisible(item.ShowClose);
    FButtonBar->setVisible(item.ShowOK || item.ShowClose);
    FTitleLabel->setText(item.Title);
    // The label is not in a layout and would otherwise keep the size of its former text.
    FTitleLabel->adjustSize();
    FTitleBar->setVisible(item.ShowTitle);
}

// Escape anywhere in the form cancels; controls made since the last showing
// are watched too.
void TEmbeddedModalFormManager::WatchKeys(QWidget* form)
{
    // Installing the same filter again is harmless: Qt moves it to the front and still calls it
    // once per event.
    form->installEventFilter(this);
    for (QWidget* child : form->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool TEmbeddedModalFormManager::RunLoop()
{
    // The manager may be destroyed inside exec, and this pointer on the stack is the only way to
    // tell afterwards.
    QPointer<TEmbeddedModalFormManager> self(this);
    QEventLoop loop;
    FLoop = &loop;
    FDone = false;
    // Preset to false, so a loop that ends without Finish counts as cancelled.
    FModalResult = false;
    FLooping = true;
    loop.exec();
    if (!self)
        return false;
    FLooping = false;
    // The loop object dies with this call, so the pointer must not outlast it.
    FLoop = nullptr;
    return true;
}

// Only records the result and asks the loop to stop; hiding and focus are left to CleanUp once
// exec has returned.
void TEmbeddedModalFormManager::Finish(bool result)
{
    FModalResult = result;
    FDone = true;
    if (FLoop)
        FLoop->quit();
}

void TEmbeddedModalFormManager::CancelModal()
{
    uDebugLog::DebugLn("TEmbeddedModalFormManager.CancelModal");
    Finish(false);
}

// Leaves the form docked, so showing the same form again skips the exchange in PlaceInScrollBox.
// Clearing the picture frees the snapshot.
void TEmbeddedModalFormManager::CleanUp(QWidget* form)
{
    FScrollBox->hide();
    FButtonBar->hide();
    FTitleBar->hide();
    FImage->hide();
    FImage->clear();
    hide();
    if (form)
        form->hide();
    if (FContentPanel)
        FContentPanel->setFocus();
    else if (parentWidget())
        parentWidget()->setFocus();
}

void TEmbeddedModalFormManager::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The box no longer fits the window: end the dialog at once.
    if (FLooping && isVisible()) {
        // CancelModal only requests the end of the loop, so the manager is hidden here without
        // waiting for CleanUp.
        CancelModal();
        hide();
    }
}

// Serves three sources: the owner's resizes, the mouse on the pale picture, and Close and Escape
// from the dialog's own widgets. Returning true swallows the event, false lets it go on to its
// target.
bool TEmbeddedModalFormManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // While a dialog shows, a changed size leads on to resizeEvent, which cancels the dialog.
        setGeometry(parentWidget()->rect());
        return false;
    }
    if (watched == FImage) {
        // Presses are swallowed and the cancel waits for the release of the left button; releases
        // of other buttons are swallowed without effect.
        const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (press)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            if (FLooping && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                CancelModal();
            return true;
        }
        return false;
    }
    if (!FLooping || !FCurrentItem)
        return false;
    QWidget* form = FCurrentItem->Form();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!form || !widget)
        return false;
    if (event->type() == QEvent::Close && widget == form) {
        CancelModal();
        return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The owner and forms shown earlier carry this filter too, so Escape counts only from the
        // two buttons, the current form or its descendants.
        const bool ours = widget == FButtonOK || widget == FButtonClose || widget == form || form->isAncestorOf(widget);
        if (ours) {
            CancelModal();
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------

TEmbeddedModalFormItem::TEmbeddedModalFormItem(TEmbeddedModalFormManager* manager, QWidget* form)
    : FForm(form), FManager(manager)
{
    uDebugLog::DebugLn("TEmbeddedModalFormItem.Create");
    if (!manager) {
        ShowMessage(QStringLiteral("EmbeddedModalForm - ERROR: Missing reference to a EmbeddedModalFormManager."));
        return;
    }
    if (!form) {
        ShowMessage(QStringLiteral("EmbeddedModalForm - ERROR: Create instance of embedded form before passing."));
        return;
    }
    // Read before the manager takes the form over, so it is the size the caller gave it.
    FDesignSize = form->size();
    manager->AdoptForm(form);
    FUsable = true;
}

bool TEmbeddedModalFormItem::Execute()
{
    // Both pointers turn null when their widgets are destroyed, so an item that outlives its form
    // or manager returns false here.
    if (!FUsable || !FManager || !FForm)
        return false;
    return FManager->ShowModal(*this);
}
