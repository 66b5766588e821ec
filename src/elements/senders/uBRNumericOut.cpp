/*
 * Puts an editable number field, a send button and labels for name, source and unit on one
 * element. A click, or Enter caught by the event filter, goes to SendClick, which parses the text
 * as a check but sends the text itself and leaves the outcome in LastSend. Setters and load
 * entries reach the same fields through the accessors defined near the end. A label change runs
 * UpdateLabels, which sets the texts and UnitWidth and then calls PanelResize, so the widths are
 * measured before the layout uses them.
 */
#include "elements/senders/uBRNumericOut.h"

#include "elements/senders/uSenderPictures.h"
#include "foundation/uConvert.h"
#include "foundation/uTerminal.h"
#include "foundation/uTextCaps.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/widgets/uBuiltInImages.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// One listing shared by all elements of the class: BuildListing fills it, Listing hands it out,
// and GetEditorListing passes both functions on.
TClassListing ClassListing;

} // namespace

TBRNumericOut::TBRNumericOut(QWidget* owner) : TBRAnimElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRNumericOut");
    Direction = fdOut;
    FileSet = ClassSet();
    uSenderPictures::RegisterOnce();
    resize(DefaultWidth, DefaultHeight);
    Frame.BrushColor = 0xF0F0F0;
    Edit = new QLineEdit(QStringLiteral("0"), this);
    Edit->setMaxLength(uTextCaps::MaxTextLength); // what a project file keeps
    Edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit->setGeometry(8, 8, width() - 16, height() - 16);
    // Without this registration eventFilter would not see the field's key presses, so neither
    // Enter nor the character check would work.
    Edit->installEventFilter(this);
    Edit->show();
    NameLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignTop);
    UnitLabel = uElementClass::NewElementLabel(this, Qt::AlignRight | Qt::AlignTop);
    // The button is the last child created. PanelResize tests only this pointer, so a child added
    // after it would need its own check there.
    Button = new QPushButton(this);
    Button->setGeometry(8, 8, width() - 16, height() - 16);
    Button->show();
    // With this as the context object, Qt drops the connection when the element is destroyed, so
    // the lambda cannot run on a dead element.
    QObject::connect(Button, &QPushButton::clicked, this, [this] { SendClick(); });
    // Needs the field and both labels to exist, since it sets their fonts and then runs
    // UpdateLabels, which lays everything out.
    FontChanged();
    PanelResize(this);
    TEditComp::CreateForElement(this);
    Refresh = false;
    Streaming = false;
    StoreValue(0.0);
    Numeric.store(true);
}

TBRElement* TBRNumericOut::ElemCreate()
{
    return CreateOnCurrentSheet<TBRNumericOut>();
}

TEEListing* TBRNumericOut::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRNumericOut::ClassSet()
{
    // Looks up the set by the key BuildFLSet creates it under; the constructor stores the result
    // in FileSet, so both must use SectionKey.
    return uElementClass::FindSet(SectionKey);
}

void TBRNumericOut::BuildListing()
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using N = TBRNumericOut;
    namespace c = ubrcontrols;
    namespace t = ubrnumericout;
    // Must come first: the Add calls below name no listing, and their order is the order of the
    // entries. The typed text has no entry here, although BuildFLSet does keep it.
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::snumotitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, N::ShowNameField.Get,
                             N::ShowNameField.Set);
    TEEEAusgangUAuswahl::Add(&E::GetSource, &E::SetSource, N::ShowSourceField.Get, N::ShowSourceField.Set);
    TEEEZeichenUAuswahl::Add(Tr(c::sbrunit), Tr(c::sbrshow), N::UnitField.Get, N::UnitField.Set, N::ShowUnitField.Get,
                             N::ShowUnitField.Set);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::snumonatval), QString(), N::IntOnlyField.Get, N::IntOnlyField.Set);
    TEEEAuswahlFeld::Add(Tr(c::sbranimation), Tr(c::sbrshow), &A::GetShowAnim, &A::SetShowAnim);
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), N::FontField.Get, N::FontField.Set);
    TEEEFarbe::Add(Tr(c::sbrbackcol), &E::GetBckGndColor, &E::SetBckGndColor);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::snumodescr));
    TEEELinie::Add();
}

void TBRNumericOut::BuildFLSet()
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using N = TBRNumericOut;
    // Opens the set that the Create calls below add to without naming it. The quoted keys identify
    // the stored values, so renaming one cuts the link to values saved under the old key.
    TFLSet::Create(SectionKey, &N::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    TFLEString::Create("unit", N::UnitField.Get, N::UnitField.Set);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEBool::Create("showName", N::ShowNameField.Get, N::ShowNameField.Set);
    TFLEBool::Create("showSource", N::ShowSourceField.Get, N::ShowSourceField.Set);
    TFLEBool::Create("showUnit", N::ShowUnitField.Get, N::ShowUnitField.Set);
    TFLEBool::Create("intOnly", N::IntOnlyField.Get, N::IntOnlyField.Set);
    TFLEFont::Create("font", N::FontField.Get, N::FontField.Set);
    TFLEColor::Create("bckGndColor", &E::GetBckGndColor, &E::SetBckGndColor);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
    TFLEString::Create("edittext", &N::GetEditText, &N::SetEditText);
    TFLEBool::Create("showAnim", &A::GetShowAnim, &A::SetShowAnim);
}

bool TBRNumericOut::KeyPasses(QChar c, bool intOnly)
{
    // Character 8 is backspace. A minus passes at any position, because only the single character
    // is judged here; whether the whole text is a number is found out in SendClick.
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c.unicode() == 8)
        return true;
    const bool fraction =
        c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E');
    // With intOnly off, 1,5 and 2e3 can be typed; with it on, the comma and the e are refused.
    return fraction && !intOnly;
}

bool TBRNumericOut::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter is handled before the character test below, because its text is not printable
            // and would be passed on there. Returning true ends the event, so the field does not
            // handle it as well.
            SendClick();
            return true;
        }
        // Keys without a printable character (arrows, Delete, shortcuts such
        // as paste) are not judged; pasted text is judged when sent.
        const QString text = key->text();
        if ((key->modifiers() & Qt::ControlModifier) || text.isEmpty() || !text.at(0).isPrint())
            return TBRAnimElement::eventFilter(watched, event);
        // Returning true without forwarding swallows the key, so a refused character never reaches
        // the field.
        if (!KeyPasses(text.at(0), FIntOnly))
            return true;
    }
    return TBRAnimElement::eventFilter(watched, event);
}

void TBRNumericOut::SendClick()
{
    // Not connected and not bound come first, as the common steps order them;
    // then a text that is no number refuses like an unbound output.
    const TTerminal* terminal = uTerminal::Terminal();
    // A null terminal counts as not connected.
    const bool connected = terminal && terminal->Connected.load();
    const std::string typed = Edit->text().toStdString();
    bool ok = false;
    // Only ok matters; the parsed number is dropped. The system separator is used for this test
    // alone, while the payload below is built from the typed text with the user's separator, so
    // digits such as the last zero of 1,50 are not reformatted.
    uConvert::TextToReal(uConvert::ToSystemSeparator(typed), ok);
    // Typed abc, connected and compiled: refused here with skUnbound. Typed abc while not
    // connected: the text still goes to Send, which settles the outcome. Typed 12,3 with a comma
    // as the chosen separator gives the payload F12,3.
    if (connected && Compiled && !ok)
        LastSend = uSendSteps::Refuse(uSendSteps::SpecOf(*this), skUnbound);
    else
        LastSend = uSendSteps::Send(*this, "F" + uConvert::ToUserSeparator(typed));
}

void TBRNumericOut::ResetValue()
{
    // Returns the stored value to the constructor's starting 0; the text in the field is not
    // written here.
    StoreValue(0.0);
    UpdateDisplay();
}

void TBRNumericOut::UpdateLabels()
{
    // Both parts end in an equals sign: name U and source #5 give "U=#5=", the source alone "#5=".
    // An empty name or source adds nothing, not even the sign.
    QString caption;
    if (FShowName && !Denom.isEmpty())
        caption = Denom + QLatin1Char('=');
    if (FShowSource && !Source.isEmpty())
        caption += Source + QLatin1Char('=');
    NameLabel->setText(caption);
    if (FShowUnit) {
        UnitLabel->setText(FUnit);
        // Measured with the label's current font, so a new font has to be set before this method
        // runs, as FontChanged does.
        UnitWidth = uDrawHelpers::TextWidthOf(FUnit, UnitLabel->font());
    } else {
        UnitLabel->setText(QString());
        UnitWidth = 0;
    }
    // The new text widths move the field's edges, so the layout has to follow every label change.
    PanelResize(this);
}

void TBRNumericOut::SourceChanged()
{
    UpdateLabels();
}

void TBRNumericOut::PanelResize(QObject*)
{
    if (!Button)
        return; // the base constructor's first resize
    // Works inwards from both ends: the caption at the left, the square button at the right, the
    // unit beside the button, and the field in what remains. The std::max calls keep sizes from
    // turning negative when the element is smaller than its frame and labels.
    const int fw = FrameWidth;
    const int w = width();
    const int h = height();
    const int captionWidth = uDrawHelpers::TextWidthOf(NameLabel->text(), NameLabel->font());
    NameLabel->setGeometry(fw + 3, fw + 3, captionWidth, std::max(h - 2 * fw - 3, 0));
    // Example for 200 x 40 with frame width 2 and no labels: side is 36, the button starts at 162,
    // and the field runs from 2 with width 160, ending exactly at the button.
    const int side = std::max(h - 2 * fw, 0);
    Button->setGeometry(w - fw - side, fw, side, side);
    UnitLabel->setGeometry(w - fw - 3 - UnitWidth - side, fw + 3, UnitWidth, std::max(h - 2 * fw - 3, 0));
    const int left = captionWidth > 0 ? NameLabel->x() + NameLabel->width() + 5 : fw;
    // With a 20 wide unit in the same example, the unit label starts at 139 and the field is 139 -
    // 5 - 2 = 132 wide, which leaves a gap of 5 before the unit.
    const int editWidth = UnitWidth > 0 ? UnitLabel->x() - 5 - left : w - fw - side - left;
    Edit->setGeometry(left, fw, std::max(editWidth, 0), side);
    const int picture = std::max(side - 4, 0);
    Button->setIcon(uSenderPictures::ButtonIcon(uBuiltInImages::Find(QStringLiteral("ausgang4")), picture));
    Button->setIconSize(QSize(picture, picture));
}

void TBRNumericOut::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRNumericOut::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

void TBRNumericOut::GetEditText(std::string& value)
{
    value = Edit->text().toStdString();
}

void TBRNumericOut::SetEditText(std::string& value)
{
    // QLineEdit cuts the text to its maximum length. KeyPasses is not asked, because the filter
    // sees key presses only; the text is judged when it is sent.
    Edit->setText(QString::fromStdString(value));
    NotifyChanged(this);
}

using N = TBRNumericOut;
// The method given last is the follow-up to a change: the label fields redo the captions and
// layout, the unit also being limited to MaxUnitChars.
const TFieldAccess<std::string> N::UnitField = uFieldAccess::Text(&N::FUnit, MaxUnitChars, &N::LabelsChanged);
const TFieldAccess<bool> N::ShowNameField = uFieldAccess::Bool(&N::FShowName, &N::LabelsChanged);
const TFieldAccess<bool> N::ShowSourceField = uFieldAccess::Bool(&N::FShowSource, &N::LabelsChanged);
const TFieldAccess<bool> N::ShowUnitField = uFieldAccess::Bool(&N::FShowUnit, &N::LabelsChanged);
// No follow-up method: no label depends on this flag, and eventFilter reads it afresh at each key
// press.
const TFieldAccess<bool> N::IntOnlyField = uFieldAccess::Bool(&N::FIntOnly);
const TFieldAccess<uDrawHelpers::TBRFont> N::FontField = uFieldAccess::Font(&N::FFont, &N::FontChanged);

void TBRNumericOut::LabelsChanged()
{
    UpdateLabels();
    NotifyChanged(this);
}

void TBRNumericOut::FontChanged()
{
    // Fonts go to the widgets first, because UpdateLabels measures the caption and unit with the
    // labels' fonts; the other way round the layout would use the old widths.
    const QFont font = uDrawHelpers::ToQFont(FFont);
    Edit->setFont(font);
    uElementClass::ApplyLabelFont(NameLabel, FFont);
    uElementClass::ApplyLabelFont(UnitLabel, FFont);
    UpdateLabels();
    NotifyChanged(this);
}
