/*
 * Builds a bar of switches on a panel, lays them out, and turns each effective click into a
 * payload for the output channel. All ten switches exist from the constructor on; the quantity
 * only decides which of them are shown and may be clicked. Geometry goes through PanelResize,
 * which the setters call again after a change of quantity, direction or label. The listing and the
 * file set are shared by the whole class and reach the single switch through
 * TFileLoad::EntryIndex, so their caption entries have to be fitted to the element at hand, which
 * UpdateCaptionRows does.
 */
#include "elements/senders/uBRSwitch.h"

#include "foundation/uConvert.h"
#include "foundation/uDebugLog.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QPointer>

#include <algorithm>
#include <string>

namespace {

// One listing serves every switch bar, so what its rows show depends on the element read last.
TClassListing ClassListing;
// Filled by BuildListing, one row per possible switch. A QPointer turns null by itself when its
// row is destroyed, so no dangling pointer stays behind.
std::array<QPointer<TEEEintrag>, TBRSwitch::MaxSwitches> CaptionRows;

// The words for the file, by position: 0 is horizontal and 1 vertical, as GetOrientation reports
// them.
const std::vector<std::string>& OrientationNames()
{
    static const std::vector<std::string> names{"horz", "vert"};
    return names;
}

// The order has to follow TMode, since the position in this list is the mode's number.
const std::vector<std::string>& ModeNames()
{
    static const std::vector<std::string> names{"xor", "switchbar", "dipSwitch"};
    return names;
}

} // namespace

TBRSwitch::TBRSwitch(QWidget* owner) : TBRAnimElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRSwitch");
    Direction = fdOut;
    FileSet = ClassSet();
    resize(DefaultWidth, DefaultHeight);
    Frame.BrushColor = 0xEEEEEE;
    for (int i = 0; i < MaxSwitches; ++i) {
        auto* s = new TSwitch(this);
        s->Tag = i;
        s->hide();
        // The index is captured by value, so each switch keeps reporting its own number after the
        // loop has ended.
        QObject::connect(s, &TSwitch::clicked, this, [this, i] { ButtonClick(i); });
        FSwitches.at(static_cast<std::size_t>(i)) = s;
    }
    Switch(0)->show();
    Switch(1)->show();
    // Matches the initial FLastPressed of 0: xor mode releases that switch when another one is
    // clicked.
    Switch(0)->SetPressed(true);
    // Fixed captions, like the marks on a real switch.
    Switch(0)->SetCaption(QStringLiteral("Aus"));
    Switch(1)->SetCaption(QStringLiteral("Ein"));
    Caption = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    // The earlier resize found no Caption and laid out nothing, so the first real layout is made
    // here.
    PanelResize(this);
    TEditComp::CreateForElement(this);
    Refresh = false;
}

TBRElement* TBRSwitch::ElemCreate()
{
    return CreateOnCurrentSheet<TBRSwitch>();
}

TEEListing* TBRSwitch::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRSwitch::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRSwitch::BuildListing()
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using S = TBRSwitch;
    namespace c = ubrcontrols;
    namespace t = ubrswitch;
    // The Add calls below name no listing, so this has to come before them. They are also the
    // order of the rows on screen.
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::sswititel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, S::ShowDenomField.Get,
                             S::ShowDenomField.Set);
    TEEEAusgangUAuswahl::Add(&E::GetSource, &E::SetSource, S::ShowSourceField.Get, S::ShowSourceField.Set);
    TEEELinie::Add();
    TEEEAuswahlbox::Add(Tr(c::sbrorient), {Tr(c::sbrhorz), Tr(c::sbrvert)}, &S::GetOrientation, &S::SetIsVert);
    // The choices stand in the order of TMode; the position picked becomes the mode.
    TEEEAuswahlbox::Add(Tr(c::sbrmodus), {Tr(t::sswixor), Tr(t::sswiswibar), Tr(t::sswidip)}, S::ModeField.Get,
                        S::ModeField.Set);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(t::sswiquanty), &S::GetSwitchQty, &S::SetSwitchQty);
    for (int i = 0; i < MaxSwitches; ++i) {
        TEEEintrag* row =
            TEEEZeichenfeld::Add(Tr(t::sswibeschr) + QStringLiteral(" (=%1)").arg(i), &S::GetCaption, &S::SetCaption);
        // All the caption rows share GetCaption and SetCaption, which know the switch only by the
        // entry index; the row therefore has to carry its own.
        row->Indexed = true;
        row->Index = i;
        // Two rows fit the default quantity; UpdateCaptionRows shows or hides the others later.
        row->setVisible(i < 2);
        CaptionRows.at(static_cast<std::size_t>(i)) = row;
    }
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(c::sbranimation), Tr(c::sbrshow), &A::GetShowAnim, &A::SetShowAnim);
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), &S::GetFont, &S::SetFont);
    TEEEFarbe::Add(Tr(c::sbrbackcol), &E::GetBckGndColor, &E::SetBckGndColor);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::sswidescr));
    TEEELinie::Add();
}

void TBRSwitch::BuildFLSet()
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using S = TBRSwitch;
    // Comes first, as the entries below do not name the set they go into. The key is the one
    // ClassSet looks up.
    TFLSet::Create(SectionKey, &S::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    TFLEBool::Create("showDenom", S::ShowDenomField.Get, S::ShowDenomField.Set);
    TFLEBool::Create("showSource", S::ShowSourceField.Get, S::ShowSourceField.Set);
    TFLEEnum::Create("orientation", &S::GetOrientation, &S::SetIsVert).Names = OrientationNames();
    TFLEEnum::Create("mode", S::ModeField.Get, S::ModeField.Set).Names = ModeNames();
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    // Stands ahead of the captions because SetCaption refuses an index that the current quantity
    // does not cover.
    TFLEInteger::Create("switchQty", &S::GetSwitchQty, &S::SetSwitchQty);
    for (int i = 0; i < MaxSwitches; ++i) {
        auto& entry = TFLEString::Create("caption" + std::to_string(i), &S::GetCaption, &S::SetCaption);
        entry.Tag = i;
        entry.Indexed = true;
        // Same start as the editor rows: only caption0 and caption1 are active until the quantity
        // says otherwise.
        entry.Active = i < 2;
    }
    TFLEFont::Create("font", &S::GetFont, &S::SetFont);
    TFLEColor::Create("bckGndColor", &E::GetBckGndColor, &E::SetBckGndColor);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
    TFLEBool::Create("showAnim", &A::GetShowAnim, &A::SetShowAnim);
}

void TBRSwitch::ButtonClick(int index)
{
    if (index < 0 || index >= FSwitchQty)
        return;
    std::string payload;
    if (FMode == mdXor) {
        if (index == FLastPressed)
            return; // nothing at all
        // FLastPressed still names the old switch here; it must be released before the field takes
        // the new index.
        Switch(FLastPressed)->SetPressed(false);
        FLastPressed = index;
        Switch(index)->SetPressed(true);
        payload = "F" + std::to_string(index);
    } else {
        TSwitch* s = Switch(index);
        s->SetPressed(!s->Pressed());
        if (FMode == mdSwitchbar) {
            // The digit is the state after the toggle: switch 3 going down gives "F31", going up
            // again "F30".
            payload = "F" + std::to_string(index) + (s->Pressed() ? "1" : "0");
        } else {
            // Bit k stands for switch k, so switches 0 and 2 pressed give 1 + 4 and the payload
            // "F5". With all ten pressed the sum is 1023.
            long sum = 0;
            for (int k = 0; k < FSwitchQty; ++k)
                if (Switch(k)->Pressed())
                    sum += 1L << k;
            payload = "F" + std::to_string(sum);
        }
    }
    LastSend = uSendSteps::Send(*this, payload);
}

void TBRSwitch::UpdateLabels()
{
    Caption->setText(uElementClass::NameAndFormula(Denom, Source, FShowDenom, FShowSource));
    PanelResize(this);
}

void TBRSwitch::SourceChanged()
{
    UpdateLabels();
}

// Reserves room for the label, then divides what is left among the visible switches along the
// bar's direction.
void TBRSwitch::PanelResize(QObject*)
{
    if (!Caption)
        return; // the base constructor's first resize
    const int fw = FrameWidth;
    int wanted = 0;
    if (FShowDenom || FShowSource) {
        // Two pixels above and two below the text: a text height of 16 makes 20 wanted, while the
        // label itself stays 16 high.
        wanted = uDrawHelpers::TextHeightOf(Caption->font()) + 4;
        Caption->setGeometry(fw + 4, fw + 2, std::max(width() - 2 * fw - 8, 0), wanted - 4);
        Caption->show();
    } else {
        Caption->hide();
    }
    if (wanted != LabelHeight) {
        // A label makes the element taller instead of squeezing the switches.
        int h = height() + wanted - LabelHeight;
        // Stored before the height changes, so that a layout run set off by SetElemHeight finds
        // nothing left to add. Turning on a label of 20 takes a height of 50 to 70, and turning it
        // off goes back to 50.
        LabelHeight = wanted;
        SetElemHeight(h);
    }
    const int top = LabelHeight + fw;
    const int freeWidth = std::max(width() - 2 * fw, 0);
    const int freeHeight = std::max(height() - top - fw, 0);
    const int free = FIsVert ? freeHeight : freeWidth;
    const int size = free / FSwitchQty;
    // The leftover pixels go one each to the first switches, so the bar is filled without a gap.
    // For 123 pixels and ten switches, size is 12 and rest 3: three switches get 13, seven get 12,
    // and 39 + 84 is 123.
    int rest = free % FSwitchQty;
    int pos = FIsVert ? top : fw;
    for (int i = 0; i < MaxSwitches; ++i) {
        TSwitch* s = Switch(i);
        if (i >= FSwitchQty) {
            s->hide();
            continue;
        }
        const int extent = size + (rest > 0 ? 1 : 0);
        rest = std::max(rest - 1, 0);
        if (FIsVert)
            s->setGeometry(fw, pos, freeWidth, extent);
        else
            s->setGeometry(pos, top, extent, freeHeight);
        pos += extent;
        s->show();
    }
}

void TBRSwitch::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRSwitch::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

// --- accessors ---

void TBRSwitch::UpdateCaptionRows()
{
    // Starts at 1 because the quantity is never below 1, so the first caption stays active.
    for (int i = 1; i < MaxSwitches; ++i)
        uElementClass::SetEntryActive(FileSet, "caption" + std::to_string(i), i < FSwitchQty);
    // The listing may not have been built yet; the file entries above are adjusted in either case.
    if (TEEListing* listing = ClassListing.Get()) {
        for (int i = 1; i < MaxSwitches; ++i)
            uElementClass::ShowRow(CaptionRows.at(static_cast<std::size_t>(i)), i < FSwitchQty);
        TEEListing::Arrange(listing);
    }
}

// Reading has a side effect on purpose: the rows are shared by the class, so they are fitted to
// this element whenever its quantity is asked for.
void TBRSwitch::GetSwitchQty(int& value)
{
    value = FSwitchQty;
    UpdateCaptionRows();
}

void TBRSwitch::SetSwitchQty(int& value)
{
    // The lower limit also protects PanelResize, which divides by the quantity.
    uConvert::LimitInt(value, 1, MaxSwitches);
    if (value == FSwitchQty)
        return;
    FSwitchQty = value;
    PanelResize(this);
    NotifyChanged(this);
    UpdateCaptionRows();
}

// The clamp keeps the lookup inside the array, and captions of hidden switches can be read as
// well.
void TBRSwitch::GetCaption(std::string& value)
{
    value = Switch(std::clamp(TFileLoad::EntryIndex, 0, MaxSwitches - 1))->Caption().toStdString();
}

// Stricter than the getter: an index beyond the visible switches is logged and dropped. A larger
// quantity therefore has to be set before its captions.
void TBRSwitch::SetCaption(std::string& value)
{
    const int index = TFileLoad::EntryIndex;
    if (index < 0 || index >= FSwitchQty) {
        uDebugLog::DebugLn("TBRSwitch.SetCaption: index out of range:", std::to_string(index));
        return;
    }
    const QString caption = QString::fromStdString(value);
    if (Switch(index)->Caption() == caption)
        return;
    Switch(index)->SetCaption(caption);
    NotifyChanged(this);
}

void TBRSwitch::GetOrientation(int& value)
{
    value = FIsVert ? 1 : 0;
}

void TBRSwitch::SetIsVert(int& value)
{
    uConvert::LimitInt(value, 0, 1);
    const bool vertical = value == 1;
    if (vertical == FIsVert)
        return;
    // Set before the resize, so that a layout set off by it already runs in the new direction.
    FIsVert = vertical;
    const int fw = FrameWidth;
    // Taken before anything moves. With a frame of 1 and no label, a 120 by 50 bar has two
    // switches of 59 by 48; turned vertical it becomes 61 by 98.
    const QSize each = Switch(0)->size();
    // Each switch keeps its size.
    if (vertical)
        resize(each.width() + 2 * fw, FSwitchQty * each.height() + 2 * fw + LabelHeight);
    else
        resize(FSwitchQty * each.width() + 2 * fw, each.height() + 2 * fw + LabelHeight);
    // Needed even when the outer size comes out the same, because resize then raises no event.
    PanelResize(this);
    NotifyChanged(this);
    TEditPanel::UpdateMarkFrames();
    TPropertyEditor::RefreshValues();
}

// Switch 0 can speak for all, since SetFont gives every switch the same font.
void TBRSwitch::GetFont(uDrawHelpers::TBRFont& value)
{
    value = uDrawHelpers::FromQFont(Switch(0)->font());
}

void TBRSwitch::SetFont(uDrawHelpers::TBRFont& value)
{
    uDrawHelpers::TBRFont font;
    uDrawHelpers::CopyFont(font, value);
    // Hidden switches get the font too, so they match when a larger quantity brings them into
    // view.
    for (TSwitch* s : FSwitches) {
        s->setFont(uDrawHelpers::ToQFont(font));
        s->update();
    }
    NotifyChanged(this);
}

using S = TBRSwitch;
// The 3 is the number of TMode values and has to grow with the enum.
const TFieldAccess<int> S::ModeField = uFieldAccess::Choice(&S::FMode, 3);
const TFieldAccess<bool> S::ShowDenomField = uFieldAccess::Bool(&S::FShowDenom, &S::CaptionChanged);
const TFieldAccess<bool> S::ShowSourceField = uFieldAccess::Bool(&S::FShowSource, &S::CaptionChanged);

// The label comes first, as it may change the element's height; the notification then goes out
// with the final size.
void TBRSwitch::CaptionChanged()
{
    UpdateLabels();
    NotifyChanged(this);
}
