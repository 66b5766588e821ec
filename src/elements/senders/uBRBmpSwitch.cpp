/*
 * Flips a two-position picture switch on each click and sends the new position as a digit. A click
 * changes FAtPosition0, redraws through ShowImage and hands the payload to the base class.
 * ShowImage chooses the visible pictures from the position, the hover state and two usable flags,
 * which UpdateImageFlags derives from the file names. The editor rows live in one static store
 * shared by all switches.
 */
#include "elements/senders/uBRBmpSwitch.h"

#include "foundation/uConvert.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/propedit/uPropertyEditor.h"

namespace {

// The picture names line up with TImage, which starts at 1, so slot 0 stays null. Both marked
// pictures use the same built-in name.
const TBRBmpElement::TLook SwitchLook{
    {nullptr, "BRBmpSwitchOff", "BRBmpSwitchOn", "BRBmpSwitchMarked", "BRBmpSwitchMarked"},
    4,
    3,
    TBRBmpSwitch::smFreeText,
    TBRBmpSwitch::smFreeNumber};

} // namespace

TBRBmpSwitch::TBRBmpSwitch(QWidget* owner) : TBRBmpElement(owner, SwitchLook, Rows())
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRBmpSwitch");
    FileSet = ClassSet();
    Caption->OnClick = [this] { B1MouseClick(); };
    FShowDenom = false;
    std::string denom = Tr(ubrbmpswitch::sbmpswiname).toStdString();
    SetDenom(denom);
    UpdateLabels();
    PanelResize(this);
    ShowImage();
    TEditComp::CreateForElement(this);
    ShowAnim = true;
}

TBRElement* TBRBmpSwitch::ElemCreate()
{
    return CreateOnCurrentSheet<TBRBmpSwitch>();
}

TBRBmpElement::TRows& TBRBmpSwitch::Rows()
{
    // Built on the first call, so the constructor, Listing and BuildListing reach the same rows in
    // whatever order they run.
    static TRows rows;
    return rows;
}

TEEListing* TBRBmpSwitch::Listing()
{
    return Rows().Listing.Get();
}

TFLSet* TBRBmpSwitch::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

TEEListing* TBRBmpSwitch::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

void TBRBmpSwitch::BuildListing()
{
    namespace t = ubrbmpswitch;
    TRows& rows = Rows();
    const bool created = ListingHead(rows.Listing, t::sbmpswititel);
    ModeRows(rows, created, {Tr(t::sbmpswistandard), Tr(t::sbmpswifreitext), Tr(t::sbmpswifreizahl)},
             t::sbmpswiausgabetext, t::sbmpswiausgabewert);
    PictureRows({t::sbmpswiswitchpos0, t::sbmpswiswitchpos1, t::sbmpswiswitchpos0marked, t::sbmpswiswitchpos1marked});
    ListingTail(DescriptionHeight, t::sbmpswidescr);
    if (created)
        TEEListing::Arrange(rows.Listing.Get());
}

void TBRBmpSwitch::BuildFLSet()
{
    SectionHead(SectionKey, &TBRBmpSwitch::ElemCreate);
    ModeKeys({"standard", "freeText", "freeNumber"});
    PictureKeys({"fileImage1", "fileImage2", "fileImage3", "fileImage4"});
    SectionTail();
}

void TBRBmpSwitch::B1MouseClick()
{
    // The position flips even when nothing can be sent.
    FAtPosition0 = !FAtPosition0;
    ShowImage();
    // FAtPosition0 has already flipped, so the digit is the new position. Going from 0 to 1 gives
    // "F1" in standard mode and "SAB1" with the free text "AB"; no separator is put before the
    // digit.
    const std::string digit = FAtPosition0 ? "0" : "1";
    std::string payload;
    if (FMode == smFreeText)
        payload = "S" + FFreeText.toStdString() + digit;
    else if (FMode == smFreeNumber)
        payload = "F" + uConvert::RealToText(FFreeNumber) + digit;
    else
        payload = "F" + digit;
    Send(payload);
}

void TBRBmpSwitch::HoverChanged()
{
    ShowImage();
}

void TBRBmpSwitch::ShowImage()
{
    const bool zero = FAtPosition0;
    Image(imPos0)->setVisible(zero);
    Image(imPos1)->setVisible(!zero);
    // The marked picture is shown in addition to the plain one of the same position, not in its
    // place.
    Image(imMarked0)->setVisible(zero && FHovered && FMarked0Usable);
    Image(imMarked1)->setVisible(!zero && FHovered && FMarked1Usable);
}

void TBRBmpSwitch::UpdateImageFlags()
{
    // An own position-0 picture without own marked pictures switches the
    // built-in highlight off for both positions.
    const bool own = !FileName(imPos0).isEmpty();
    // Each position is judged by its own marked picture: with own files for imPos0 and imMarked0
    // only, position 0 keeps its highlight and position 1 loses it. An own picture for position 1
    // alone changes neither flag.
    FMarked0Usable = !(own && FileName(imMarked0).isEmpty());
    FMarked1Usable = !(own && FileName(imMarked1).isEmpty());
    ShowImage();
}
