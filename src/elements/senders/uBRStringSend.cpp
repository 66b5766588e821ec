/*
 * Puts a free text field and a send button inside a filled frame, with an optional caption row
 * above. A click or Enter runs SendClick, which turns the field's text into a payload, sends it
 * and keeps the outcome in LastSend. Font, text colour and field background have no members of
 * their own: their accessors read and write the line edit directly. Caption changes go through
 * UpdateLabels, which fixes LabelHeight before PanelResize divides the remaining height.
 */
#include "elements/senders/uBRStringSend.h"

#include "elements/senders/uSenderPictures.h"
#include "foundation/uTextCaps.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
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

// Shared by all elements of the class; BuildListing fills it and Listing returns it.
TClassListing ClassListing;

void Fill(QWidget* widget, QPalette::ColorRole role, TColor colour)
{
    // A plain child widget does not paint its own background unless this is set, so the colour
    // alone would not show.
    widget->setAutoFillBackground(true);
    // The palette is copied, changed in one role and set again, which leaves the widget's other
    // colours as they were.
    QPalette p = widget->palette();
    p.setColor(role, uDrawHelpers::ToQColor(colour));
    widget->setPalette(p);
}

} // namespace

TBRStringSend::TBRStringSend(QWidget* owner) : TBRAnimElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRStringSend");
    Direction = fdOut;
    FileSet = ClassSet();
    uSenderPictures::RegisterOnce();
    resize(DefaultWidth, DefaultHeight);
    // Creation order is stacking order in Qt: the frame lies at the bottom, the button above it
    // and the field on top. PanelResize relies on this where the three overlap.
    Shape = new QFrame(this);
    Fill(Shape, QPalette::Window, 0x707070);
    Shape->setGeometry(6, 6, width() - 12, height() - 12);
    Shape->show();
    Button = new QPushButton(this);
    Button->setGeometry(8, 8, width() - 16, height() - 16);
    Button->show();
    QObject::connect(Button, &QPushButton::clicked, this, [this] { SendClick(); });
    Edit = new QLineEdit(this);
    Edit->setMaxLength(uTextCaps::MaxTextLength); // what a project file keeps
    Edit->setFrame(false);
    Edit->setGeometry(8, 8, width() - 16, height() - 16);
    // Routes the field's events through eventFilter, which is how Enter comes to send.
    Edit->installEventFilter(this);
    Edit->show();
    // Created last, so that the Caption test in PanelResize also stands for the frame, button and
    // field.
    Caption = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    Caption->hide();
    PanelResize(this);
    TEditComp::CreateForElement(this);
    Refresh = false;
}

TBRElement* TBRStringSend::ElemCreate()
{
    return CreateOnCurrentSheet<TBRStringSend>();
}

TEEListing* TBRStringSend::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRStringSend::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRStringSend::BuildListing()
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using S = TBRStringSend;
    namespace c = ubrcontrols;
    namespace t = ubrstringsend;
    // Has to precede the Add calls, which name no listing themselves; they appear in the order
    // written.
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::sstrotitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, S::ShowNameField.Get,
                             S::ShowNameField.Set);
    TEEEAusgangUAuswahl::Add(&E::GetSource, &E::SetSource, S::ShowSourceField.Get, S::ShowSourceField.Set);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(c::sbranimation), Tr(c::sbrshow), &A::GetShowAnim, &A::SetShowAnim);
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), &S::GetFont, &S::SetFont);
    TEEEFarbe::Add(Tr(c::sbrbackcol), &E::GetBckGndColor, &E::SetBckGndColor);
    TEEEFarbe::Add(Tr(t::sstrocoltextback), &S::GetEditBackColor, &S::SetEditBackColor);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::sstrodescr));
    TEEELinie::Add();
}

void TBRStringSend::BuildFLSet()
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using S = TBRStringSend;
    // The Create calls after this one add to the set opened here. Their keys identify stored
    // values and have to stay as they are for saved values to be found again.
    TFLSet::Create(SectionKey, &S::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    TFLEBool::Create("showName", S::ShowNameField.Get, S::ShowNameField.Set);
    TFLEBool::Create("showSource", S::ShowSourceField.Get, S::ShowSourceField.Set);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEFont::Create("font", &S::GetFont, &S::SetFont);
    TFLEColor::Create("bckGndColor", &E::GetBckGndColor, &E::SetBckGndColor);
    TFLEColor::Create("editBackColor", &S::GetEditBackColor, &S::SetEditBackColor);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
    // The text typed into the field is kept with the element, though the property listing has no
    // entry for it.
    TFLEString::Create("edittext", &S::GetEditText, &S::SetEditText);
    TFLEBool::Create("showAnim", &A::GetShowAnim, &A::SetShowAnim);
}

void TBRStringSend::SendClick()
{
    // No check of the content comes first, unlike a numeric field: whatever was typed goes through
    // TextPayload.
    LastSend = uSendSteps::Send(*this, uSendSteps::TextPayload(Edit->text()));
}

bool TBRStringSend::eventFilter(QObject* watched, QEvent* event)
{
    // Only Enter is taken out; other keys fall through to the base class, so no character is
    // refused.
    if (watched == Edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SendClick();
            return true; // the field never sees Enter
        }
    }
    return TBRAnimElement::eventFilter(watched, event);
}

void TBRStringSend::UpdateLabels()
{
    // Name Cmd and source #5 give "Cmd => #5"; the source alone gives "=> #5".
    QString text;
    if (FShowName && !Denom.isEmpty())
        text = Denom + QLatin1Char(' ');
    if (FShowSource && !Source.isEmpty())
        text += QStringLiteral("=> ") + Source;
    Caption->setText(text);
    // The switches decide, not the text: with a switch on and an empty name, the caption row still
    // takes up its height.
    if (FShowName || FShowSource) {
        LabelHeight = uDrawHelpers::TextHeightOf(Caption->font());
        Caption->show();
    } else {
        LabelHeight = 0;
        Caption->hide();
    }
    // LabelHeight moves the frame, field and button, so the layout runs after it is set.
    PanelResize(this);
}

void TBRStringSend::SourceChanged()
{
    UpdateLabels();
}

void TBRStringSend::PanelResize(QObject*)
{
    if (!Caption)
        return; // the base constructor's first resize
    const int fw = FrameWidth;
    const int w = width();
    const int h = height();
    Caption->setGeometry(fw + 6, fw + 3, std::max(w - 2 * fw - 6, 0), LabelHeight);
    // With a caption the frame starts 5 below the label's height plus the border; without one it
    // fills the element inside the border.
    const int shapeTop = LabelHeight > 0 ? LabelHeight + fw + 5 : fw;
    const int shapeHeight = std::max(LabelHeight > 0 ? h - shapeTop - fw : h - 2 * fw, 0);
    Shape->setGeometry(fw, shapeTop, std::max(w - 2 * fw, 0), shapeHeight);
    // Example for 200 x 60, border 2, label height 15: the frame starts at 22 and is 196 x 36, and
    // the field is 196 - 36 - 1 = 159 wide, which leaves a square for the button.
    const int editWidth = std::max(Shape->width() - shapeHeight - 1, 0);
    // Set in by 1 at the left, top and bottom, so the frame shows there as a thin line around the
    // borderless field.
    Edit->setGeometry(fw + 1, shapeTop + 1, editWidth, std::max(shapeHeight - 2, 0));
    // In the same example the button is 38 square at 161, 21. It reaches 1 beyond the frame at the
    // top, right and bottom and covers the frame's edge there, while the field overlaps its first
    // column.
    const int side = shapeHeight + 2;
    Button->setGeometry(fw + editWidth, shapeTop - 1, side, side);
    const int picture = std::max(side - 4, 0);
    Button->setIcon(uSenderPictures::ButtonIcon(uBuiltInImages::Find(QStringLiteral("ausgang4")), picture));
    Button->setIconSize(QSize(picture, picture));
}

void TBRStringSend::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRStringSend::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

// --- accessors ---

void TBRStringSend::GetFont(uDrawHelpers::TBRFont& value)
{
    // Built from the widget's own font and palette, so it reports what the field currently shows.
    value = uDrawHelpers::FromQFont(Edit->font(), uDrawHelpers::FromQColor(Edit->palette().color(QPalette::Text)));
}

void TBRStringSend::SetFont(uDrawHelpers::TBRFont& value)
{
    uDrawHelpers::TBRFont font;
    // Works on a copy, so the caller's value is not the object used below.
    uDrawHelpers::CopyFont(font, value);
    Edit->setFont(uDrawHelpers::ToQFont(font));
    // The default colour means no colour of its own: the palette is left alone, and a text colour
    // set earlier stays. The caption's font is not touched either, so LabelHeight remains valid
    // and no new layout is needed.
    if (font.Color != uDrawHelpers::clDefault) {
        QPalette p = Edit->palette();
        p.setColor(QPalette::Text, uDrawHelpers::ToQColor(font.Color));
        Edit->setPalette(p);
    }
    NotifyChanged(this);
}

void TBRStringSend::GetEditBackColor(TColor& value)
{
    // Base is the palette role a line edit paints behind its text; the element's own background is
    // a separate property.
    value = uDrawHelpers::FromQColor(Edit->palette().color(QPalette::Base));
}

void TBRStringSend::SetEditBackColor(TColor& value)
{
    QPalette p = Edit->palette();
    p.setColor(QPalette::Base, uDrawHelpers::ToQColor(value));
    Edit->setPalette(p);
    NotifyChanged(this);
}

void TBRStringSend::GetEditText(std::string& value)
{
    value = Edit->text().toStdString();
}

void TBRStringSend::SetEditText(std::string& value)
{
    // Cut by QLineEdit to the maximum length set in the constructor.
    Edit->setText(QString::fromStdString(value));
    NotifyChanged(this);
}

using S = TBRStringSend;
// Both switches share CaptionChanged, because either one can add or remove the caption row and so
// shift the whole layout.
const TFieldAccess<bool> S::ShowNameField = uFieldAccess::Bool(&S::FShowName, &S::CaptionChanged);
const TFieldAccess<bool> S::ShowSourceField = uFieldAccess::Bool(&S::FShowSource, &S::CaptionChanged);

void TBRStringSend::CaptionChanged()
{
    // Labels and layout are brought up to date before the change is announced.
    UpdateLabels();
    NotifyChanged(this);
}
