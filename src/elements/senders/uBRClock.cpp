/*
 * Computes a formula at a fixed interval during a connection and sends the result as a number on
 * the output channel. StreamStart starts the timer and StreamStop stops it; each Tick calculates
 * the helper element Formula, frames its value, sends it and refreshes the display. Up to three
 * text rows show the name, the formula with its value, and the output. UpdateHeight sets the
 * height and ArrangeLines the texts and widths, and the setters call them to keep the face in step
 * with the fields. The editor rows are shared by all clocks, while each clock owns its Formula.
 */
#include "elements/senders/uBRClock.h"

#include "foundation/uConvert.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uTerminal.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uSendAnim.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/widgets/uBuiltInImages.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

TClassListing ClassListing;
// These rows belong to the one listing of the class and are null until BuildListing has run, so
// their users test for that or go through the listing.
QPointer<TEEEIntPaar> SizeRow;
QPointer<TEEEintrag> DecimalsRow;
QPointer<TEEEintrag> FixedRow;

constexpr int AnimHeight = 6;

// The 24 x 20 clock face "Taktausgabe", painted once and registered before
// the first clocked output shows it.
void RegisterPicture()
{
    static const bool done = [] {
        QImage image(24, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x3C, 0x46, 0x50), 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3, 1, 18, 18));
        p.setPen(QPen(QColor(0x3C, 0x46, 0x50), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 10), QPointF(12, 4));
        p.drawLine(QPointF(12, 10), QPointF(16.5, 12));
        p.setPen(QPen(QColor(0x2E, 0x6D, 0xB4), 1.2));
        // Draws four marks, at 12, 3, 6 and 9 o'clock. For i = 3 the angle is 90 degrees and the
        // mark runs from (19.5, 10) to (21, 10); the cosine is subtracted because y grows
        // downwards.
        for (int i = 0; i < 12; i += 3) {
            const double a = i * M_PI / 6;
            p.drawLine(QPointF(12 + 7.5 * std::sin(a), 10 - 7.5 * std::cos(a)),
                       QPointF(12 + 9 * std::sin(a), 10 - 9 * std::cos(a)));
        }
        // Painting has to end before the image is handed on, as an image should not be shared
        // while a painter is still active on it.
        p.end();
        uBuiltInImages::Register(QStringLiteral("Taktausgabe"), image);
        return true;
    }();
    (void)done;
}

} // namespace

TBRClock::TBRClock(QWidget* owner) : TBRAnimElement(owner)
{
    TypeName = QStringLiteral("BRClock");
    Direction = fdOut;
    FileSet = ClassSet();
    RegisterPicture();
    // The formula is compiled with the run but listens to no channel: only
    // the clock computes it.
    Formula = uElementClass::NewOutputElement(this, QStringLiteral("BRClockFormelCh"));
    Formula->Direction = fdNumberIn;
    Formula->Calculated = false;
    resize(DefaultWidth, DefaultHeight);
    int frameWidth = 4;
    SetFrameWidth(frameWidth);
    Frame.BrushColor = 0xC0C0C0;
    Frame.PenColor = 0xC0C0C0;
    NameLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    NameLabel->setGeometry(28, 0, width() - 31, RowHeight);
    ValueLabel = uElementClass::NewElementLabel(this, Qt::AlignRight | Qt::AlignVCenter);
    ValueLabel->setGeometry(width() - 53, RowHeight, 50, RowHeight);
    InLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    InLabel->setGeometry(3, RowHeight, 0, RowHeight);
    OutLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    OutLabel->setGeometry(3, 2 * RowHeight, width() - 6, RowHeight);
    // Picture has to be created after Formula and the four labels: PanelResize takes a non-null
    // Picture as the sign that ArrangeLines can use them all.
    Picture = new QLabel(this);
    Picture->setPixmap(QPixmap::fromImage(uBuiltInImages::Find(QStringLiteral("Taktausgabe"))));
    Picture->setGeometry(1, 0, 24, 20);
    Picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    Picture->show();
    // The timer is only prepared here; it runs between StreamStart and StreamStop.
    Timer = new TElementTimer(this, [this] { Tick(); });
    PanelResize(this);
    TEditComp::CreateForElement(this);
    ShowAnim = true;
    std::string name = Tr(ubrclock::sclkdenom).toStdString();
    SetDenom(name);
    UpdateLabels();
    NotifyChanged(this);
    Streaming = true;
    Refresh = false;
}

TBRClock::~TBRClock()
{
    // The formula element leaves the sheet's list before the clock.
    delete Formula;
}

TBRElement* TBRClock::ElemCreate()
{
    return CreateOnCurrentSheet<TBRClock>();
}

TEEListing* TBRClock::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRClock::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRClock::BuildListing()
{
    using E = TBRElement;
    using C = TBRClock;
    namespace c = ubrcontrols;
    namespace t = ubrclock;
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::sclktitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, &C::GetShowDenom,
                             &C::SetShowDenom);
    TEEEZeichenUAuswahl::SetCaptions(
        TEEEEingangUAuswahl::Add(&C::GetInSource, &C::SetInSource, &C::GetShowInSource, &C::SetShowInSource),
        Tr(t::sclkvalue), Tr(c::sbrshow));
    TEEEAusgangUAuswahl::Add(&E::GetSource, &E::SetSource, &C::GetShowOutSource, &C::SetShowOutSource);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    SizeRow = TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                               &E::GetElemHeight, &E::SetElemHeight);
    // The height follows from the rows that are shown, so its edit field is for display only and
    // UpdateHeight fills it.
    SizeRow->Edit2->setEnabled(false);
    TEEELinie::Add();
    TEEERealFeld::Add(Tr(t::sclkcycle), &C::GetInterval, &C::SetInterval);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::sclkoutvalue), Tr(c::sbrshow), &C::GetShowValue, &C::SetShowValue);
    DecimalsRow = TEEEIntFeld::Add(Tr(t::sclkdecimal), &C::GetDecimals, &C::SetDecimals);
    FixedRow = TEEEAuswahlFeld::Add(Tr(t::sclkfixeddecim), QString(), &C::GetFixedDecimal, &C::SetFixedDecimal);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::sclkonrun), Tr(t::sclkhide), &C::GetHideInRun, &C::SetHideInRun);
    TEEEAuswahlFeld::Add(Tr(c::sbrsendanim), Tr(c::sbrshow), &C::GetShowAnim, &C::SetShowAnim);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::sclkdescr));
    TEEELinie::Add();
}

void TBRClock::BuildFLSet()
{
    using E = TBRElement;
    using C = TBRClock;
    TFLSet::Create(SectionKey, &C::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("inSource", &C::GetInSource, &C::SetInSource);
    TFLEString::Create("outSource", &E::GetSource, &E::SetSource);
    TFLEBool::Create("showDenom", &C::GetShowDenom, &C::SetShowDenom);
    TFLEBool::Create("showInSource", &C::GetShowInSource, &C::SetShowInSource);
    TFLEBool::Create("showOutSource", &C::GetShowOutSource, &C::SetShowOutSource);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEReal::Create("interval", &C::GetInterval, &C::SetInterval);
    TFLEBool::Create("hideInRun", &C::GetHideInRun, &C::SetHideInRun);
    TFLEBool::Create("showAnim", &C::GetShowAnim, &C::SetShowAnim);
}

// --- the clock ---

void TBRClock::StreamStart()
{
    // A clock whose output or formula did not compile stays off for this
    // connection.
    if (!Compiled || !Formula->Compiled)
        return;
    // FInterval is in seconds and the timer takes milliseconds: 0.5 becomes 500. Qt's coarse
    // timers may stray by about 5 percent, hence the precise type.
    Timer->Start(uConvert::RoundHalfEven(FInterval * 1000), Qt::PreciseTimer);
    // The first value goes out at once and not only after a full period.
    Tick();
}

void TBRClock::StreamStop()
{
    Timer->Stop();
}

void TBRClock::Tick()
{
    TTerminal* terminal = uTerminal::Terminal();
    // A tick without a connection does nothing but leaves the timer running, so later ticks can
    // send again.
    if (!terminal || !terminal->Connected.load())
        return;
    // The receive lock for the formula only; Send takes the send lock after.
    terminal->CalculateLocked(*Formula);
    // Starting from a fresh outcome keeps flags of the previous tick from lingering; Animated, for
    // one, stays at its initial value when no animation is made.
    LastSend = TSendOutcome{};
    LastSend.Frame = uSendSteps::Frame(OutChannel, uSendSteps::NumberPayload(Formula->GetValue()));
    bool accepted = false;
    terminal->Send(OutChannel, LastSend.Frame, accepted);
    LastSend.Queued = true;
    // A channel that no port admits shows red: nobody will hear the clock.
    LastSend.Kind = accepted ? skSent : skUnbound;
    if (FShowValue)
        ShowValue();
    if (ShowAnim && !HideInRun) {
        TAnim::CreateAnim(this, width(), AnimHeight, LastSend.Kind);
        LastSend.Animated = true;
    }
}

// --- lines ---

QString TBRClock::ValueText(double value, int decimals, bool fixed)
{
    return QString::fromStdString(uConvert::FixDecimals(uConvert::RealToGeneralText(value), decimals, fixed));
}

void TBRClock::ShowValue()
{
    // Shows the result of the latest calculation; nothing is calculated here, so this can also run
    // between ticks and without a connection.
    ValueLabel->setText(ValueText(Formula->GetValue(), FDecimals, FFixedDecimal));
}

void TBRClock::ArrangeLines()
{
    OutLabel->setText(FShowOutSource ? QStringLiteral("=> ") + Source : QString());
    QString formula;
    // With the formula "#1*2" and the value switched on, InLabel reads "#1*2=" and ValueLabel
    // continues the row with the result. Without the value the equals sign is left out.
    if (FShowInSource)
        formula = FShowValue ? Formula->Source + QStringLiteral("=") : Formula->Source;
    InLabel->setText(formula);
    const int formulaWidth = formula.isEmpty() ? 0 : uDrawHelpers::TextWidthOf(formula, InLabel->font());
    NameLabel->resize(std::max(width() - 31, 0), RowHeight);
    InLabel->resize(formulaWidth, RowHeight);
    // The value takes what the formula leaves of the row: at width 150 and a formula 40 wide it
    // starts at 45 and is 102 wide, ending 3 pixels before the edge. A formula that fills the row
    // leaves it width 0.
    ValueLabel->setGeometry(formulaWidth + 5, ValueLabel->y(), std::max(width() - formulaWidth - 8, 0), RowHeight);
    OutLabel->resize(std::max(width() - 6, 0), RowHeight);
    if (FShowValue)
        ShowValue();
    else
        ValueLabel->clear();
}

void TBRClock::UpdateHeight()
{
    // The name has the first row, and formula and value share the second. The output takes the
    // third row, or moves up to the second when that is free. The height is therefore three rows
    // only if both are in use, and two otherwise, even with the name alone.
    const bool second = FShowInSource || FShowValue;
    const int h = FShowOutSource && second ? 3 * RowHeight : 2 * RowHeight;
    OutLabel->move(OutLabel->x(), second ? 2 * RowHeight : RowHeight);
    resize(width(), h);
    // The edit field does not follow the resize by itself. Without a listing there is no row to
    // update.
    if (TEEEIntPaar* row = SizeRow.data())
        row->Edit2->setText(QString::number(h));
}

void TBRClock::ShowDecimalRows()
{
    // Without a listing there is nothing to show or hide; the next read through GetShowValue sets
    // the rows. Arrange comes last because the rows below have to move when these two appear or
    // vanish.
    if (TEEListing* listing = ClassListing.Get()) {
        uElementClass::ShowRow(DecimalsRow.data(), FShowValue);
        uElementClass::ShowRow(FixedRow.data(), FShowValue);
        TEEListing::Arrange(listing);
    }
}

void TBRClock::UpdateLabels()
{
    NameLabel->setText(FShowDenom ? Denom : QStringLiteral(" "));
    ArrangeLines();
}

void TBRClock::SourceChanged()
{
    UpdateLabels();
}

void TBRClock::PanelResize(QObject*)
{
    if (!Picture)
        return; // the base constructor's first resize
    ArrangeLines();
}

void TBRClock::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRClock::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

void TBRClock::ShowCompileState()
{
    if (Attached)
        return;
    // The neutral colour needs both the output and the formula to be neutral, unless the clock is
    // disabled. Otherwise both have to be compiled; one failure is enough for the error colour.
    if (Disabled || (Neutral && Formula->Neutral))
        Frame.PenColor = 0xC0C0C0;
    else
        Frame.PenColor = Compiled && Formula->Compiled ? 0x85C47D : 0x2222BD;
    update();
}

// --- accessors ---

void TBRClock::GetInSource(std::string& value)
{
    // The input text is kept in Formula, whereas the clock's own Source is the output channel.
    Formula->GetSource(value);
}

void TBRClock::SetInSource(std::string& value)
{
    Formula->SetSource(value);
    // The new text went into Formula, so the clock has to refresh its own labels itself.
    SourceChanged();
    NotifyChanged(this);
}

void TBRClock::GetInterval(double& value)
{
    value = FInterval;
}

void TBRClock::SetInterval(double& value)
{
    // std::clamp would let NaN through, since comparisons with it are false, so NaN is replaced by
    // the minimum first. The limited number is also written back to the caller.
    value = std::isnan(value) ? MinInterval : std::clamp(value, MinInterval, MaxInterval);
    if (value == FInterval)
        return;
    // A running clock keeps its period; the next start takes the new one.
    FInterval = value;
    NotifyChanged(this);
}

void TBRClock::GetShowDenom(bool& value)
{
    value = FShowDenom;
}

void TBRClock::SetShowDenom(bool& value)
{
    if (value == FShowDenom)
        return;
    FShowDenom = value;
    NameLabel->setVisible(value);
    UpdateLabels();
    NotifyChanged(this);
    TEditPanel::UpdateMarkFrames();
}

void TBRClock::GetShowInSource(bool& value)
{
    value = FShowInSource;
}

void TBRClock::SetShowInSource(bool& value)
{
    FShowInSource = value;
    // The flag has to be set before this call, which derives the height and the place of the
    // output row from it. UpdateLabels then fills the rows.
    UpdateHeight();
    UpdateLabels();
    NotifyChanged(this);
}

void TBRClock::GetShowOutSource(bool& value)
{
    value = FShowOutSource;
}

void TBRClock::SetShowOutSource(bool& value)
{
    FShowOutSource = value;
    UpdateHeight();
    UpdateLabels();
    NotifyChanged(this);
}

void TBRClock::GetShowValue(bool& value)
{
    value = FShowValue;
    // The decimals rows are shared by all clocks, so reading the flag also fits them to the clock
    // being read.
    ShowDecimalRows();
}

void TBRClock::SetShowValue(bool& value)
{
    FShowValue = value;
    ShowDecimalRows();
    UpdateHeight();
    UpdateLabels();
    NotifyChanged(this);
}

void TBRClock::GetDecimals(int& value)
{
    value = FDecimals;
}

void TBRClock::SetDecimals(int& value)
{
    // LimitInt works on the value in place, so the caller sees the limited number too.
    uConvert::LimitInt(value, 0, MaxDecimals);
    FDecimals = value;
    // Shows the last result with the new number of decimals at once, without waiting for the next
    // tick.
    ArrangeLines();
}

void TBRClock::GetFixedDecimal(bool& value)
{
    value = FFixedDecimal;
}

void TBRClock::SetFixedDecimal(bool& value)
{
    FFixedDecimal = value;
    // Only the text of the value changes, so the height and the editor rows can stay as they are.
    ArrangeLines();
}
