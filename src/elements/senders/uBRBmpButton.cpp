/*
 * Links the mouse events of the caption label to a picture and to a message. Press and release
 * update FPressed, ShowImage then picks the one visible picture, and the payload for that step is
 * taken from the current mode and free texts. UpdateImageFlags decides which of the pressed and
 * hover pictures may be used at all, and ShowImage falls back when one may not. The editor rows
 * live in a single static object shared by all buttons.
 */
#include "elements/senders/uBRBmpButton.h"

#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/propedit/uPropertyEditor.h"

namespace {

// The slots line up with TImage: the first is null because imUp is 1.
const TBRBmpElement::TLook ButtonLook{{nullptr, "BRBmpButtonUp", "BRBmpButtonDown", "BRBmpButtonOver", nullptr},
                                      3,
                                      4,
                                      uSendSteps::pmFreeText,
                                      uSendSteps::pmFreeNumber};

} // namespace

TBRBmpButton::TBRBmpButton(QWidget* owner) : TBRBmpElement(owner, ButtonLook, Rows())
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRBmpButton");
    FileSet = ClassSet();
    Caption->OnPress = [this](Qt::MouseButton button, QPoint) { B1MouseDown(button); };
    Caption->OnRelease = [this](Qt::MouseButton button, QPoint) { B1MouseUp(button); };
    Caption->OnClick = [this] { B1MouseClick(); };
    FShowDenom = true;
    std::string denom = Tr(ubrbmpbutton::sbmpbutname).toStdString();
    SetDenom(denom);
    UpdateLabels();
    PanelResize(this);
    // Both usable flags start true and nothing is pressed yet, so the constructor settles on one
    // picture here.
    ShowImage();
    TEditComp::CreateForElement(this);
    ShowAnim = true;
}

TBRElement* TBRBmpButton::ElemCreate()
{
    return CreateOnCurrentSheet<TBRBmpButton>();
}

TBRBmpElement::TRows& TBRBmpButton::Rows()
{
    // Created on first use, as the constructor passes it to the base class before the button
    // itself is built.
    static TRows rows;
    return rows;
}

TEEListing* TBRBmpButton::Listing()
{
    return Rows().Listing.Get();
}

TFLSet* TBRBmpButton::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

TEEListing* TBRBmpButton::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

void TBRBmpButton::BuildListing()
{
    namespace t = ubrbmpbutton;
    TRows& rows = Rows();
    const bool created = ListingHead(rows.Listing, t::sbmpbuttitel);
    // The four labels stand in the same order as the keys given to ModeKeys, so a position means
    // the same mode in the editor and in the file.
    ModeRows(rows, created,
             {Tr(t::sbmpbutstandard), Tr(t::sbmpbutonoff), Tr(t::sbmpbutfreitext), Tr(t::sbmpbutfreizahl)},
             t::sbmpbutausgabetext, t::sbmpbutausgabewert);
    PictureRows({t::sbmpbutunpressed, t::sbmpbutpressed, t::sbmpbutmarked});
    ListingTail(DescriptionHeight, t::sbmpbutdescr);
    if (created)
        TEEListing::Arrange(rows.Listing.Get());
}

void TBRBmpButton::BuildFLSet()
{
    SectionHead(SectionKey, &TBRBmpButton::ElemCreate);
    ModeKeys({"standard", "doubleNotify", "freeText", "freeNumber"});
    PictureKeys({"fileImageUp", "fileImageDown", "fileImageOver"});
    SectionTail();
}

// --- mouse ---

void TBRBmpButton::SendIfAny(const std::string& payload)
{
    // An empty payload means that the current mode has nothing to send at this step.
    if (!payload.empty())
        Send(payload);
}

void TBRBmpButton::B1MouseClick()
{
    SendIfAny(uSendSteps::PayloadsOf(FMode, FFreeText, FFreeNumber).Click);
}

void TBRBmpButton::B1MouseDown(Qt::MouseButton)
{
    // Set before ShowImage, which reads it; the picture changes before the message goes out.
    FPressed = true;
    ShowImage();
    SendIfAny(uSendSteps::PayloadsOf(FMode, FFreeText, FFreeNumber).Press);
}

void TBRBmpButton::B1MouseUp(Qt::MouseButton)
{
    FPressed = false;
    ShowImage();
    // The payload is worked out afresh at each step, so it follows the mode in force at release,
    // not the one at press.
    SendIfAny(uSendSteps::PayloadsOf(FMode, FFreeText, FFreeNumber).Release);
}

void TBRBmpButton::HoverChanged()
{
    ShowImage();
}

// --- pictures ---

void TBRBmpButton::ShowImage()
{
    // Pressed goes before hover, and released is the fallback. A pressed button without a usable
    // pressed picture still shows the hover picture if the pointer is over it and that picture is
    // usable.
    TImage shown = imUp;
    if (FPressed && FDownUsable)
        shown = imDown;
    else if (FHovered && FOverUsable)
        shown = imOver;
    for (const TImage i : {imUp, imDown, imOver})
        Image(i)->setVisible(i == shown);
}

void TBRBmpButton::UpdateImageFlags()
{
    // The built-in pressed and hover pictures go with the built-in released
    // one only.
    const bool ownUp = !FileName(imUp).isEmpty();
    // With an own released picture and no own pressed one, the pressed picture is unusable; adding
    // an own pressed picture, or removing the released one, makes it usable again.
    FDownUsable = !(ownUp && FileName(imDown).isEmpty());
    FOverUsable = !(ownUp && FileName(imOver).isEmpty());
    ShowImage();
}
