/*
 * Sends a payload when a push button is clicked, pressed or released, and describes the button to
 * the property editor and the saved sections. Clicks arrive through Qt's clicked signal, presses
 * and releases through an event filter on B1; all three handlers ask uSendSteps for the payload of
 * the current mode and drop an empty one. The editor listing and the section set use the same
 * accessors, so an edited and a loaded value take the same path. Reading the mode as well as
 * setting it adjusts the payload entries.
 */
#include "elements/senders/uBRButton.h"

#include "foundation/uFileLoad.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementClass.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace {

// One listing serves all buttons, so the two rows below belong to the class and not to an
// instance. A QPointer turns null when its row is deleted.
TClassListing ClassListing;
// The two payload rows, shown by the mode.
QPointer<TEEEintrag> TextRow;
QPointer<TEEEintrag> NumberRow;

// The saved words stand in the same order as the captions from ubrbutton::Modes. Both lead to
// SetMode, so the two lists have to be changed together.
const char* const ModeNames[] = {"standard", "doubleNotify", "freeText", "freeNumber"};

} // namespace

TBRButton::TBRButton(QWidget* owner) : TBRAnimElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRButton");
    Direction = fdOut;
    FileSet = ClassSet();
    resize(DefaultWidth, DefaultHeight);
    B1 = new QPushButton(this);
    // This geometry is provisional: PanelResize, called below, replaces it with one that follows
    // the frame width.
    B1->setGeometry(6, 6, width() - 12, height() - 12);
    // The clicked signal tells nothing of the press, nor of the right and middle buttons, so these
    // events are caught by a filter.
    B1->installEventFilter(this);
    QObject::connect(B1, &QPushButton::clicked, this, [this] { B1MouseClick(); });
    B1->show();
    Frame.BrushColor = DefaultBackground;
    PanelResize(this);
    TEditComp::CreateForElement(this);
    std::string denom = Tr(ubrbutton::sbuttitel).toStdString();
    SetDenom(denom);
    FShowDenom = true;
    UpdateLabels();
    NotifyChanged(this);
    Refresh = false;
    FMode = bmStandard;
    ShowAnim = true;
}

// --- class procedures ---

TBRElement* TBRButton::ElemCreate()
{
    return CreateOnCurrentSheet<TBRButton>();
}

TEEListing* TBRButton::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRButton::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRButton::BuildListing()
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using B = TBRButton;
    namespace c = ubrcontrols;
    namespace t = ubrbutton;
    const bool created = uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::sbuttitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, B::ShowDenomField.Get,
                             B::ShowDenomField.Set);
    TEEEAusgangUAuswahl::Add(&E::GetSource, &E::SetSource, B::ShowSourceField.Get, B::ShowSourceField.Set);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEEAuswahlbox::Add(Tr(c::sbrmodus), t::Modes(), &B::GetMode, &B::SetMode);
    TEEEintrag* textRow = TEEEZeichenfeld::Add(Tr(t::sbutausgabetext), B::FreeTextField.Get, B::FreeTextField.Set);
    TEEEintrag* numberRow = TEEERealFeld::Add(Tr(t::sbutausgabewert), B::FreeNumberField.Get, B::FreeNumberField.Set);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(c::sbranimation), Tr(c::sbrshow), &A::GetShowAnim, &A::SetShowAnim);
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), B::FontField.Get, B::FontField.Set);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::sbutdescr));
    TEEELinie::Add();
    // Both payload rows start hidden, which suits the modes without a free payload;
    // UpdateModeEntries later shows the row that the mode needs.
    if (created) {
        textRow->hide();
        numberRow->hide();
        TEEListing::Arrange(ClassListing.Get());
    }
    // The pointers change only after the rows are complete. A mode refresh that ran earlier would
    // still work on the previous rows, or on null.
    TextRow = textRow;
    NumberRow = numberRow;
}

void TBRButton::BuildFLSet()
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using B = TBRButton;
    TFLSet::Create(SectionKey, &B::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    TFLEBool::Create("showDenom", B::ShowDenomField.Get, B::ShowDenomField.Set);
    TFLEBool::Create("showSource", B::ShowSourceField.Get, B::ShowSourceField.Set);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEEnum& mode = TFLEEnum::Create("mode", &B::GetMode, &B::SetMode);
    mode.Names.assign(std::begin(ModeNames), std::end(ModeNames));
    TFLEString::Create("freeText", B::FreeTextField.Get, B::FreeTextField.Set);
    TFLEReal::Create("freeNumber", B::FreeNumberField.Get, B::FreeNumberField.Set);
    TFLEFont::Create("font", B::FontField.Get, B::FontField.Set);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
    TFLEBool::Create("showAnim", &A::GetShowAnim, &A::SetShowAnim);
}

// --- sending ---

void TBRButton::Send(std::string_view payload)
{
    // Each send replaces the outcome, so after a press and a release LastSend tells of the later
    // one that had a payload.
    LastSend = uSendSteps::Send(*this, payload);
}

void TBRButton::SendIfAny(const std::string& payload)
{
    // An empty payload stands for nothing to send at this step, which lets the three handlers call
    // this without looking at the mode.
    if (!payload.empty())
        Send(payload);
}

void TBRButton::B1MouseClick()
{
    SendIfAny(uSendSteps::PayloadsOf(FMode, FFreeText, FFreeNumber).Click);
}

void TBRButton::B1MouseDown(Qt::MouseButton)
{
    // The button argument is not used: a press of the right or middle button sends the same
    // payload as one of the left.
    SendIfAny(uSendSteps::PayloadsOf(FMode, FFreeText, FFreeNumber).Press);
}

void TBRButton::B1MouseUp(Qt::MouseButton)
{
    SendIfAny(uSendSteps::PayloadsOf(FMode, FFreeText, FFreeNumber).Release);
}

bool TBRButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == B1) {
        // Every mouse button; the keyboard never comes this way.
        if (event->type() == QEvent::MouseButtonPress)
            B1MouseDown(static_cast<QMouseEvent*>(event)->button());
        else if (event->type() == QEvent::MouseButtonRelease)
            B1MouseUp(static_cast<QMouseEvent*>(event)->button());
    }
    // The filter only watches; the base class decides whether B1 gets the event. It runs before B1
    // handles the event, so a release payload goes out ahead of the click that the release
    // completes.
    return TBRAnimElement::eventFilter(watched, event);
}

// --- overrides ---

void TBRButton::UpdateLabels()
{
    if (!B1)
        return;
    QString caption;
    // With the name "Start" and the source "#5" the caption is "Start =>#5", with the source alone
    // "=>#5". With both switched off it is empty.
    if (FShowDenom && FShowSource)
        caption = Denom + QStringLiteral(" =>") + Source;
    else if (FShowDenom)
        caption = Denom;
    else if (FShowSource)
        caption = QStringLiteral("=>") + Source;
    B1->setText(caption);
}

void TBRButton::SourceChanged()
{
    UpdateLabels();
}

void TBRButton::PanelResize(QObject*)
{
    // B1 is still null while the constructor sets the first size, so a call at that point has
    // nothing to lay out.
    if (!B1)
        return;
    const int fw = FrameWidth;
    // The button overlaps the frame by one pixel on each side: width 100 and frame width 4 give x
    // = 3 and a button width of 94, which leaves 3 pixels at the right. On a very small panel the
    // size stops at 0 instead of going negative.
    B1->setGeometry(fw - 1, fw - 1, std::max(width() - 2 * fw + 2, 0), std::max(height() - 2 * fw + 2, 0));
}

void TBRButton::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRButton::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

void TBRButton::UpdateModeEntries()
{
    // At most one of the two flags is true, and in the other modes both are false. This may run
    // before the editor listing was built, for example when a loaded mode is set; the row pointers
    // are then null.
    uElementClass::ShowPayloadEntries(FileSet, FMode == bmFreeText, FMode == bmFreeNumber, TextRow, NumberRow,
                                      ClassListing.Get());
}

// --- fields ---

using B = TBRButton;
// The second argument is the action after a change. The free text and free number name none, since
// neither appears on the button's face.
const TFieldAccess<uDrawHelpers::TBRFont> B::FontField = uFieldAccess::Font(&B::FFont, &B::FontChanged);
const TFieldAccess<bool> B::ShowSourceField = uFieldAccess::Bool(&B::FShowSource, &B::CaptionChanged);
const TFieldAccess<bool> B::ShowDenomField = uFieldAccess::Bool(&B::FShowDenom, &B::CaptionChanged);
const TFieldAccess<std::string> B::FreeTextField = uFieldAccess::Text<B>(&B::FFreeText, -1);
const TFieldAccess<double> B::FreeNumberField = uFieldAccess::Real<B>(&B::FFreeNumber);

void TBRButton::FontChanged()
{
    B1->setFont(uDrawHelpers::ToQFont(FFont));
    QPalette palette = B1->palette();
    // The palette is taken from B1 and still holds an earlier font colour, so clDefault has to put
    // the application's colour back explicitly.
    if (FFont.Color != uDrawHelpers::clDefault)
        palette.setColor(QPalette::ButtonText, uDrawHelpers::ToQColor(FFont.Color));
    else
        palette.setColor(QPalette::ButtonText, QPalette().color(QPalette::ButtonText));
    B1->setPalette(palette);
    NotifyChanged(this);
}

void TBRButton::CaptionChanged()
{
    UpdateLabels();
    NotifyChanged(this);
}

void TBRButton::GetMode(int& value)
{
    value = FMode;
    // Reading has this side effect because the rows are shared: when the editor reads another
    // button, they have to fit that button's mode.
    UpdateModeEntries();
}

void TBRButton::SetMode(int& value)
{
    // A number outside the known modes, for example from a saved section, is moved to the nearest
    // end of the range. Only FMode gets the limited number; the caller's value stays as it was.
    FMode = std::clamp(value, static_cast<int>(bmStandard), static_cast<int>(bmFreeNumber));
    UpdateModeEntries();
}
