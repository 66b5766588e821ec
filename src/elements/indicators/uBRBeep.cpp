/*
 * Turns incoming numbers into tones with a small state machine per beeper and one stack shared by
 * all beepers. SetValue does no sounding itself: it posts an on or off message or sets FPending.
 * HandleValueMessage and TimerTick then move FState between idle, sounding and pause, and call
 * Start and Silence, which pass the beeper to TSoundManager. StreamStart clears what an earlier
 * run left behind, and StreamStop ends timer and tone. The remaining code ties the settings to the
 * property editor and to the saved sections.
 */
#include "elements/indicators/uBRBeep.h"

#include "foundation/uConsoleSpeaker.h"
#include "foundation/uConvert.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/widgets/uBuiltInImages.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// One listing serves all beepers, so its rows show whichever beeper is being edited.
TClassListing ClassListing;
// A QPointer turns null by itself when its row is deleted. It is also null before BuildListing has
// run, so users have to check it.
QPointer<TEEEIntPaar> SizeRow;
QPointer<TEEEintrag> OnTimeRow;

// The position of a word is the number of its TBeepModus, so "pulsed" at index 1 is bmPulsed. The
// order has to follow the enum.
const std::vector<std::string>& ModeNames()
{
    static const std::vector<std::string> names{"continuous", "pulsed", "impuls"};
    return names;
}

// Seconds to whole milliseconds: 0.5 gives 500. SetOnTime allows at most 10000 s, which is
// 10,000,000 ms and fits an int.
int IntervalOf(double onTime)
{
    return static_cast<int>(uConvert::RoundHalfEven(onTime * 1000));
}

// The 24 x 20 speaker picture "brbeep", painted once and registered before
// the first beeper shows it.
void RegisterPicture()
{
    // A static local is initialised once, so later calls skip the painting and the registration.
    static const bool done = [] {
        QImage image(24, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x3C, 0x46, 0x50), 1.0));
        p.setBrush(QColor(0x7C, 0x86, 0x90));
        p.drawPolygon(QPolygonF(
            {QPointF(2, 7), QPointF(6, 7), QPointF(11, 2.5), QPointF(11, 17.5), QPointF(6, 13), QPointF(2, 13)}));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x2E, 0x6D, 0xB4), 1.5));
        // Qt counts arc angles in sixteenths of a degree. The arc starts at -60 degrees and spans
        // 120, so it opens to the right, away from the speaker's cone.
        p.drawArc(QRectF(9, 5, 8, 10), -60 * 16, 120 * 16);
        p.drawArc(QRectF(8, 1.5, 14, 17), -60 * 16, 120 * 16);
        // The painter has to let go of the image before the image is handed on.
        p.end();
        uBuiltInImages::Register(QStringLiteral("brbeep"), image);
        return true;
    }();
    (void)done;
}

} // namespace

// --- the sound manager ---

TSoundManager& TSoundManager::Instance()
{
    static TSoundManager manager;
    return manager;
}

TSoundManager::~TSoundManager()
{
    // A console tone would outlive the program.
    if (!FItems.empty())
        TConsoleSpeaker::Current().StopTone();
}

// With A at 500 Hz sounding, a start of B at 800 Hz makes the stack A, B and 800 Hz is heard. If B
// stops, A's 500 Hz is started again; if A stops first, only its entry goes and 800 Hz continues.
void TSoundManager::StartSound(TBRBeep* beeper)
{
    // The message only reports. The beeper still gets a second entry, which is why Forget loops.
    if (IndexOf(beeper) >= 0)
        TPropertyEditor::ShowMessage(QStringLiteral("Internal Error: TSoundManager.StartSound: Called twice."));
    TConsoleSpeaker::Current().StartTone(beeper->Frequency());
    Push(beeper);
}

void TSoundManager::StopSound(TBRBeep* beeper)
{
    // An empty stack is an ordinary case: Silence also runs for beepers that are not sounding, and
    // back() needs at least one entry.
    if (FItems.empty())
        return;
    if (FItems.back() == beeper) {
        FItems.pop_back();
        if (FItems.empty())
            TConsoleSpeaker::Current().StopTone();
        else
            TConsoleSpeaker::Current().StartTone(FItems.back()->Frequency());
        return;
    }
    // The top stays as it was, so the tone is left alone. A beeper without an entry gives -1,
    // which Delete ignores.
    Delete(IndexOf(beeper));
}

void TSoundManager::Forget(TBRBeep* beeper)
{
    // Each pass removes the beeper's highest entry, so the loop ends even when there are several.
    while (IndexOf(beeper) >= 0)
        StopSound(beeper);
}

void TSoundManager::Push(TBRBeep* beeper)
{
    // With 20 entries the newcomer takes the place of the top one. The replaced beeper is not
    // heard again when the newcomer stops, and its own StopSound finds no entry and changes
    // nothing.
    if (Count() == MaxItems)
        FItems.back() = beeper; // the top is dropped, the tone stays
    else
        FItems.push_back(beeper);
}

int TSoundManager::IndexOf(const TBRBeep* beeper) const
{
    // Searches from the top down, so of two entries the newer one is found first.
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems.at(static_cast<std::size_t>(i)) == beeper)
            return i;
    return -1;
}

void TSoundManager::Delete(int index)
{
    if (index >= 0 && index < Count())
        FItems.erase(FItems.begin() + index);
}

// --- the element ---

TBRBeep::TBRBeep(QWidget* owner) : TBRElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRBeep");
    Direction = fdNumberIn;
    FileSet = ClassSet();
    RegisterPicture();
    TSoundManager::Instance();
    // A named variable is needed because SetFrameWidth takes its argument by reference; the same
    // goes for the name passed to SetDenom.
    int frameWidth = 4;
    SetFrameWidth(frameWidth);
    resize(DefaultWidth, DefaultHeight);
    PaintFrame(IdleColor);
    Speaker = new QLabel(this);
    Speaker->setPixmap(QPixmap::fromImage(uBuiltInImages::Find(QStringLiteral("brbeep"))));
    Speaker->setGeometry(0, 0, 24, 20);
    // Lets a click on the picture reach the element beneath it.
    Speaker->setAttribute(Qt::WA_TransparentForMouseEvents);
    Speaker->show();
    NameLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    FormulaLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    NameLabel->move(28, 0);
    FormulaLabel->move(3, RowHeight);
    Timer = new TElementTimer(this, [this] { TimerTick(); });
    // Called by hand because the resize above came before the labels existed, when PanelResize has
    // nothing to lay out.
    PanelResize(this);
    TEditComp::CreateForElement(this);
    std::string name = Tr(ubrbeep::sbeepdenom).toStdString();
    SetDenom(name);
    UpdateLabels();
    NotifyChanged(this);
    Refresh = false;
    Streaming = true;
}

TBRBeep::~TBRBeep()
{
    // The stack must not keep a freed beeper; the right tone goes on.
    TSoundManager::Instance().Forget(this);
}

TBRElement* TBRBeep::ElemCreate()
{
    return CreateOnCurrentSheet<TBRBeep>();
}

TEEListing* TBRBeep::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRBeep::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRBeep::BuildListing()
{
    using E = TBRElement;
    using B = TBRBeep;
    namespace c = ubrcontrols;
    namespace t = ubrbeep;
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::sbeeptitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, &B::GetShowDenom,
                             &B::SetShowDenom);
    TEEEEingang::Add(&E::GetSource, &E::SetSource);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    SizeRow = TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                               &E::GetElemHeight, &E::SetElemHeight);
    // The height follows from whether the name is shown, one row of 20 or two, so it cannot be
    // typed in.
    SizeRow->Edit2->setEnabled(false);
    TEEELinie::Add();
    TEEEAuswahlbox::Add(Tr(c::sbrmodus), {Tr(t::sbeepdauerton), Tr(t::sbeepintervton), Tr(t::sbeepimpulston)},
                        &B::GetMode, &B::SetMode);
    TEEELinie::Add();
    // Remembered so that UpdateOnTimeEntry can hide the row in continuous mode.
    OnTimeRow = TEEERealFeld::Add(Tr(t::sbeepeindauer), &B::GetOnTime, &B::SetOnTime);
    TEEEIntFeld::Add(Tr(t::sbeepfreq), &B::GetFrequency, &B::SetFrequency);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::sbeeponrun), Tr(t::sbeephide), B::HideInRunField.Get, B::HideInRunField.Set);
    TEEEAuswahlFeld::Add(Tr(t::sbeepanim), Tr(c::sbrshow), B::ShowAnimField.Get, B::ShowAnimField.Set);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::sbeepdescr));
    TEEELinie::Add();
}

void TBRBeep::BuildFLSet()
{
    using E = TBRElement;
    using B = TBRBeep;
    // Clone copies through this set, so a setting without an entry here would be missing from a
    // copy.
    TFLSet::Create(SectionKey, &B::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    TFLEBool::Create("showDenom", &B::GetShowDenom, &B::SetShowDenom);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEEnum::Create("mode", &B::GetMode, &B::SetMode).Names = ModeNames();
    TFLEReal::Create("onTime", &B::GetOnTime, &B::SetOnTime);
    TFLEInteger::Create("frequency", &B::GetFrequency, &B::SetFrequency);
    TFLEBool::Create("hideInRun", B::HideInRunField.Get, B::HideInRunField.Set);
    TFLEBool::Create("showAnim", B::ShowAnimField.Get, B::ShowAnimField.Set);
}

// --- sounding ---

void TBRBeep::SetValue(double value)
{
    TBRElement::SetValue(value);
    if (!TElementContext::TerminalConnected())
        return;
    // Reads the value back from the base class, so the decision rests on what was stored and not
    // on the argument.
    const double v = GetValue();
    // Written as a negated comparison so that a not-a-number counts as off. In impuls mode, two
    // on-values arriving before the first message is handled give one message and FPending, hence
    // two pulses; a third sets the same flag and adds none.
    if (!(v > 0.000001))
        PostValueMessage(this, 0, FMessage);
    else if (FMode.load() != bmImpuls)
        PostValueMessage(this, 1, FMessage);
    else if (FState.load() != szIdle)
        FPending.store(true);
    else if (!PostValueMessage(this, 1, FMessage))
        FPending.store(true); // each on-value is an impulse: a repeat held back owes one more
}

void TBRBeep::HandleValueMessage(std::int32_t arg)
{
    // Comes before every return, as the gate would otherwise go on treating this message as still
    // on its way and hold back its repeats.
    FMessage.Handled(arg);
    if (arg == 0) {
        // Without this stop, the next tick could start the tone again in pulsed mode.
        Timer->Stop();
        Silence();
        FState.store(szIdle);
        return;
    }
    // An on message posted just before a disconnect would start a tone that
    // nothing stops.
    if (!TElementContext::TerminalConnected())
        return;
    // A second Start would put the beeper on the stack twice. Continuous and pulsed tones need no
    // repeat, while impuls mode remembers one.
    if (FState.load() != szIdle) {
        if (FMode.load() == bmImpuls)
            FPending.store(true);
        return;
    }
    Start();
    // A continuous tone has no timer and lasts until an off value or the end of the run.
    if (FMode.load() != bmCont)
        Timer->Start(IntervalOf(FOnTime), Qt::PreciseTimer);
}

// Tone and pause are equally long. With 0.5 s and one pending impulse, the tone sounds from 0 to
// 500 ms, is silent to 1000, sounds to 1500, is silent to 2000 and then goes idle. The pause keeps
// two impulses apart.
void TBRBeep::TimerTick()
{
    if (FState.load() == szEin) {
        Silence();
        FState.store(szAus);
    } else if (FMode.load() == bmPulsed || FPending.load()) {
        Start();
        FPending.store(false);
    } else {
        Timer->Stop();
        FState.store(szIdle);
    }
}

void TBRBeep::Start()
{
    if (FShowAnim)
        PaintFrame(SoundingColor);
    TSoundManager::Instance().StartSound(this);
    FState.store(szEin);
}

void TBRBeep::Silence()
{
    // Painted whatever FShowAnim says, so switching the option off during a tone leaves no
    // sounding colour behind.
    PaintFrame(IdleColor);
    TSoundManager::Instance().StopSound(this);
}

void TBRBeep::PaintFrame(TColor color)
{
    Frame.BrushColor = color;
    Frame.PenColor = color;
    update();
}

void TBRBeep::StreamStart()
{
    // A message still counted as under way from the last run would otherwise hold back the first
    // one of this run.
    FMessage.Reset();
    FState.store(szIdle);
    FPending.store(false);
}

void TBRBeep::StreamStop()
{
    Timer->Stop();
    Silence();
}

// --- other overrides ---

void TBRBeep::UpdateLabels()
{
    const QString formula = QLatin1Char('=') + Source;
    // With the name hidden only the first row is left, so the formula moves up into it.
    NameLabel->setText(FShowDenom ? Denom : formula);
    FormulaLabel->setText(formula);
}

void TBRBeep::SourceChanged()
{
    UpdateLabels();
}

void TBRBeep::PanelResize(QObject*)
{
    if (!NameLabel)
        return; // the base constructor's first resize
    NameLabel->resize(std::max(width() - 3, 0), RowHeight);
    FormulaLabel->resize(std::max(width() - 3, 0), RowHeight);
}

void TBRBeep::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRBeep::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

// --- accessors ---

void TBRBeep::GetShowDenom(bool& value)
{
    value = FShowDenom;
}

void TBRBeep::SetShowDenom(bool& value)
{
    if (value == FShowDenom)
        return;
    FShowDenom = value;
    FormulaLabel->setVisible(value);
    const int h = value ? 2 * RowHeight : RowHeight;
    resize(width(), h);
    // The row exists only once the editor listing has been built; loading a file does not need it.
    if (TEEEIntPaar* row = SizeRow.data())
        row->Edit2->setText(QString::number(h));
    UpdateLabels();
    NotifyChanged(this);
    TEditPanel::UpdateMarkFrames();
}

void TBRBeep::UpdateOnTimeEntry()
{
    // Elements can be loaded and changed without a listing, and then there is no row to show or
    // hide.
    if (TEEListing* listing = ClassListing.Get()) {
        uElementClass::ShowRow(OnTimeRow.data(), FMode.load() != bmCont);
        TEEListing::Arrange(listing);
    }
}

void TBRBeep::GetMode(int& value)
{
    value = FMode.load();
    // Reading has this side effect because the row is shared: when the editor fetches another
    // beeper's mode, the row has to follow that beeper.
    UpdateOnTimeEntry();
}

void TBRBeep::SetMode(int& value)
{
    uConvert::LimitInt(value, bmCont, bmImpuls);
    if (value == FMode.load())
        return;
    FMode.store(static_cast<TBeepModus>(value));
    UpdateOnTimeEntry();
    NotifyChanged(this);
}

void TBRBeep::GetOnTime(double& value)
{
    value = FOnTime;
}

void TBRBeep::SetOnTime(double& value)
{
    // A not-a-number would pass through clamp unchanged, so it is caught first. The limited value
    // goes back to the caller through the reference.
    value = std::isnan(value) ? 0.1 : std::clamp(value, 0.1, 10000.0);
    if (std::abs(value - FOnTime) <= 0.000001)
        return;
    FOnTime = value;
    // Restarting makes the new length count at once; the present tone or pause begins anew.
    if (Timer->Running())
        Timer->Start(IntervalOf(FOnTime), Qt::PreciseTimer);
    NotifyChanged(this);
}

void TBRBeep::GetFrequency(int& value)
{
    value = FFrequency;
}

void TBRBeep::SetFrequency(int& value)
{
    uConvert::LimitInt(value, MinFrequency, MaxFrequency);
    // A tone already sounding keeps its pitch; the new frequency is used the next time this
    // beeper's tone is started.
    FFrequency = value;
    NotifyChanged(this);
}

using B = TBRBeep;
// HideInRun is a member of the base class, so the access is made for TBRElement instead of
// TBRBeep.
const TFieldAccess<bool> B::HideInRunField = uFieldAccess::Bool<TBRElement>(&TBRElement::HideInRun);
const TFieldAccess<bool> B::ShowAnimField = uFieldAccess::Bool(&B::FShowAnim);
