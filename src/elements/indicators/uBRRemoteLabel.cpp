/*
 * Shows the element's stored text in a label that fills the area inside the frame. Text is stored
 * apart from the label; UpdateDisplay copies it over, unless the stored value is marked numeric.
 * ResetValue puts the placeholder text back through the same path. The listing and the file set
 * are built once for the class from the same accessors, so the editor and the stored section
 * change an element in the same way.
 */
#include "elements/indicators/uBRRemoteLabel.h"

#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementClass.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <algorithm>

namespace {

TClassListing ClassListing;

} // namespace

TBRRemoteLabel::TBRRemoteLabel(QWidget* owner) : TBRElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRRemoteLabel");
    Direction = fdTextIn;
    FileSet = ClassSet();
    Refresh = true;
    resize(DefaultWidth, DefaultHeight);
    // Must exist before FontChanged, PanelResize and UpdateDisplay below, which all work on it.
    Label = uElementClass::NewElementLabel(this, Qt::AlignCenter);
    Label->setWordWrap(true);
    // Provisional margins; PanelResize further down replaces them with the frame width.
    Label->setGeometry(8, 8, std::max(width() - 16, 0), std::max(height() - 16, 0));
    FontChanged();
    // Gives the element a stored text to show until one is received; UpdateDisplay at the end
    // copies it to the label.
    SetText(Tr(ubrremotelabel::srlblempty));
    TEditComp::CreateForElement(this);
    PanelResize(this);
    UpdateDisplay();
}

TBRElement* TBRRemoteLabel::ElemCreate()
{
    return CreateOnCurrentSheet<TBRRemoteLabel>();
}

TEEListing* TBRRemoteLabel::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRRemoteLabel::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRRemoteLabel::BuildListing()
{
    using E = TBRElement;
    using R = TBRRemoteLabel;
    namespace c = ubrcontrols;
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(ubrremotelabel::srlbltitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenfeld::Add(Tr(c::sbrname), &E::GetDenom, &E::SetDenom);
    TEEEEingang::Add(&E::GetSource, &E::SetSource);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), R::FontField.Get, R::FontField.Set);
    TEEEFarbe::Add(Tr(c::sbrbackcol), &E::GetBckGndColor, &E::SetBckGndColor);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(ubrremotelabel::srlbldescr));
    TEEELinie::Add();
}

void TBRRemoteLabel::BuildFLSet()
{
    using E = TBRElement;
    using R = TBRRemoteLabel;
    // Registered under the same key that ClassSet looks up; the factory passed along creates the
    // element for a section.
    TFLSet::Create(SectionKey, &R::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEFont::Create("font", R::FontField.Get, R::FontField.Set);
    TFLEColor::Create("bckGndColor", &E::GetBckGndColor, &E::SetBckGndColor);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
}

void TBRRemoteLabel::UpdateDisplay()
{
    // Cleared before the text is read: a text stored meanwhile marks the
    // element again and shows on the next tick.
    Changed.store(false);
    // While the value is marked numeric, the label keeps the text it last showed.
    if (!Numeric.load())
        Label->setText(GetText());
}

void TBRRemoteLabel::ResetValue()
{
    // The placeholder is stored before the numeric mark is cleared, so an update in between cannot
    // show the old text. The mark must be cleared before UpdateDisplay, which would otherwise
    // leave the label unchanged.
    StoreText(Tr(ubrremotelabel::srlblempty));
    Numeric.store(false);
    UpdateDisplay();
}

void TBRRemoteLabel::PanelResize(QObject*)
{
    if (!Label)
        return; // the base constructor's first resize
    const int f = FrameWidth;
    // With the default 200x50 and a frame of 3, the label gets 194x44 at 3, 3. A frame too wide
    // for the element gives size 0 instead of a negative one.
    Label->setGeometry(f, f, std::max(width() - 2 * f, 0), std::max(height() - 2 * f, 0));
}

void TBRRemoteLabel::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRRemoteLabel::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

// --- fields ---

using R = TBRRemoteLabel;
// Changing the font through this accessor runs FontChanged, so the label follows the stored font.
const TFieldAccess<uDrawHelpers::TBRFont> R::FontField = uFieldAccess::Font(&R::FFont, &R::FontChanged);

// Also called from the constructor, so it may rely on the label but not on the later set-up steps.
void TBRRemoteLabel::FontChanged()
{
    uElementClass::ApplyLabelFont(Label, FFont);
    NotifyChanged(this);
}
