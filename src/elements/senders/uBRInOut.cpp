/*
 * Receives the values and texts of an input formula and passes them straight on through a child
 * output element. SetValue and SetText run in the port thread; both let SpecFor describe the send
 * and hand it to uSendSteps. The remaining code builds the labels and arrow, binds the accessors
 * to editor rows and file entries, and keeps the layout in step with the name line. The two sides
 * meet in the atomic members, through which the port thread learns whether to animate.
 */
#include "elements/senders/uBRInOut.h"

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

namespace {

TClassListing ClassListing;
// The guarded pointer turns null when the row is destroyed, so SetShowDenom can test whether there
// is still a row to update.
QPointer<TEEEIntPaar> SizeRow;

// The 20 x 28 arrow "forward", painted once and registered before the first
// forwarder shows it.
void RegisterPicture()
{
    static const bool done = [] {
        QImage image(20, 28, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x1F, 0x5F, 0x9F), 1.0));
        p.setBrush(QColor(0x3C, 0x8C, 0xDC));
        // The outline is symmetrical about y = 14, the middle of the 28 pixels: the shaft spans 10
        // to 18, the head 4 to 24.
        p.drawPolygon(QPolygonF({QPointF(2, 10), QPointF(10, 10), QPointF(10, 4), QPointF(18, 14), QPointF(10, 24),
                                 QPointF(10, 18), QPointF(2, 18)}));
        // Ends painting before the image is handed on; otherwise the painter would stay active on
        // it until the lambda returns.
        p.end();
        uBuiltInImages::Register(QStringLiteral("forward"), image);
        return true;
    }();
    (void)done;
}

} // namespace

TBRInOut::TBRInOut(QWidget* owner) : TBRElement(owner)
{
    TypeName = QStringLiteral("BRInOut");
    Direction = fdNumberText;
    FileSet = ClassSet();
    RegisterPicture();
    // Must exist before anything calls UpdateLabels or ShowCompileState, since both dereference
    // Output without a test.
    Output = uElementClass::NewOutputElement(this, QStringLiteral("BRInOutLineOut"));
    resize(DefaultWidth, DefaultHeight);
    int frameWidth = 4;
    SetFrameWidth(frameWidth);
    Frame.BrushColor = 0xC0C0C0;
    Frame.PenColor = 0xC0C0C0;
    NameLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    InLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    OutLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    NameLabel->move(3, 0);
    InLabel->move(28, RowHeight);
    OutLabel->move(28, 2 * RowHeight);
    Arrow = new QLabel(this);
    Arrow->setPixmap(QPixmap::fromImage(uBuiltInImages::Find(QStringLiteral("forward"))));
    // The y of 27 is RowHeight + 7, the same offset SetShowDenom applies. The arrow ends at x = 6
    // + 20 = 26, just before the texts at 28.
    Arrow->setGeometry(6, 27, 20, 28);
    Arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    Arrow->show();
    // The labels were created after the resize above, so they get their size here: at the default
    // width, 120 - 3 = 117 by 20.
    PanelResize(this);
    TEditComp::CreateForElement(this);
    // SetDenom takes a non-const reference, hence the named variable.
    std::string name = Tr(ubrinout::siodenom).toStdString();
    SetDenom(name);
    UpdateLabels();
    NotifyChanged(this);
    Streaming = true;
    Refresh = false;
}

TBRInOut::~TBRInOut()
{
    // The output element leaves the sheet's list before the forwarder.
    delete Output;
}

TBRElement* TBRInOut::ElemCreate()
{
    return CreateOnCurrentSheet<TBRInOut>();
}

TEEListing* TBRInOut::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRInOut::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRInOut::BuildListing()
{
    using E = TBRElement;
    using F = TBRInOut;
    namespace c = ubrcontrols;
    namespace t = ubrinout;
    // The Add calls below name no listing, so this call has to come first to set the one they
    // fill.
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::siotitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, &F::GetShowDenom,
                             &F::SetShowDenom);
    TEEEEingang::Add(&E::GetSource, &E::SetSource);
    TEEEAusgang::Add(&F::GetOutSource, &F::SetOutSource);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    // Kept because SetShowDenom changes the height behind the editor's back and has to write the
    // new number into this row.
    SizeRow = TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                               &E::GetElemHeight, &E::SetElemHeight);
    // The height is not free to choose: it follows from the number of lines, 60 with the name and
    // 40 without.
    SizeRow->Edit2->setEnabled(false);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::sioonrun), Tr(t::siohide), F::HideInRunField.Get, F::HideInRunField.Set);
    TEEEAuswahlFeld::Add(Tr(c::sbrsendanim), Tr(c::sbrshow), &F::GetShowAnim, &F::SetShowAnim);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::siodescr));
    TEEELinie::Add();
}

void TBRInOut::BuildFLSet()
{
    using E = TBRElement;
    using F = TBRInOut;
    // Comes before the entries, which do not name the set they belong to. The quoted keys identify
    // the properties, so renaming one breaks the link to stored values.
    TFLSet::Create(SectionKey, &F::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("inSource", &E::GetSource, &E::SetSource);
    TFLEString::Create("outSource", &F::GetOutSource, &F::SetOutSource);
    TFLEBool::Create("showDenom", &F::GetShowDenom, &F::SetShowDenom);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEBool::Create("hideInRun", F::HideInRunField.Get, F::HideInRunField.Set);
    TFLEBool::Create("showAnim", &F::GetShowAnim, &F::SetShowAnim);
}

// --- forwarding (port thread, under the receive lock) ---

TSendSpec TBRInOut::SpecFor(bool animate)
{
    TSendSpec spec;
    // An input that did not compile forwards nothing.
    spec.Bound = Compiled ? Output : nullptr;
    spec.Animate = animate;
    spec.AnimHost = this;
    // The widget argument is ignored because the animation belongs to this element. The kind is
    // stored before the counter grows, so a reader in another thread that sees the new count finds
    // the kind of that animation or of a later one.
    spec.StartAnim = [this](QWidget*, int kind) {
        FLastAnimKind.store(kind);
        FAnimsPosted.fetch_add(1);
        TAnim::PostAnim(this, kind);
    };
    return spec;
}

void TBRInOut::SetValue(double value)
{
    // The base class takes the value before it is forwarded. The animate flag below affects only
    // the picture; the number is sent either way.
    TBRElement::SetValue(value);
    // Neither a hidden forwarder, nor one on a sheet not shown, nor one
    // without output animates.
    const bool animate = FShowAnim.load() && FShown.load() && !Output->Neutral;
    uSendSteps::Send(SpecFor(animate), uSendSteps::NumberPayload(value));
}

void TBRInOut::SetText(const QString& text)
{
    TBRElement::SetText(text);
    // Texts are forwarded without animation, whatever the ShowAnim setting.
    uSendSteps::Send(SpecFor(false), uSendSteps::TextPayload(text));
}

void TBRInOut::showEvent(QShowEvent* event)
{
    TBRElement::showEvent(event);
    FShown.store(isVisible());
}

void TBRInOut::hideEvent(QHideEvent* event)
{
    TBRElement::hideEvent(event);
    // Asks the widget instead of storing false: minimising the window can deliver a hide event
    // while isVisible() stays true. The result is copied into an atomic because the port thread
    // must not query a widget.
    FShown.store(isVisible());
}

// --- lines and frame ---

void TBRInOut::UpdateLabels()
{
    NameLabel->setText(FShowDenom ? Denom : QStringLiteral(" "));
    InLabel->setText(Source);
    OutLabel->setText(Output->Source);
}

void TBRInOut::SourceChanged()
{
    UpdateLabels();
}

void TBRInOut::PanelResize(QObject*)
{
    if (!OutLabel)
        return; // the base constructor's first resize
    // Clamped so that an element narrower than 3 pixels yields width 0 and not a negative one.
    const int w = std::max(width() - 3, 0);
    for (QLabel* label : {NameLabel, InLabel, OutLabel})
        label->resize(w, RowHeight);
}

void TBRInOut::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRInOut::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

void TBRInOut::ShowCompileState()
{
    if (Attached)
        return;
    // The neutral colour needs both ends empty, or the element disabled. With only the output
    // empty, the compiled input decides alone, because a neutral output counts as acceptable
    // below.
    if (Disabled || (Neutral && Output->Neutral))
        Frame.PenColor = 0xC0C0C0;
    else
        Frame.PenColor = Compiled && (Output->Compiled || Output->Neutral) ? 0x85C47D : 0x2222BD;
    update();
}

// --- accessors ---

void TBRInOut::GetOutSource(std::string& value)
{
    Output->GetSource(value);
}

void TBRInOut::SetOutSource(std::string& value)
{
    // The source goes to the child first, since SourceChanged reads the label text back from
    // Output.
    Output->SetSource(value);
    SourceChanged();
    NotifyChanged(this);
}

void TBRInOut::GetShowDenom(bool& value)
{
    value = FShowDenom;
}

void TBRInOut::SetShowDenom(bool& value)
{
    // An unchanged value ends here, so it neither moves the lines nor reports a change.
    if (value == FShowDenom)
        return;
    FShowDenom = value;
    NameLabel->setVisible(value);
    // With the name, the lines sit at 20 and 40, the arrow at 27 and the height is 60. Without it
    // they move up to 0 and 20, the arrow to 7, and the height shrinks to 40.
    const int top = value ? RowHeight : 0;
    InLabel->move(InLabel->x(), top);
    OutLabel->move(OutLabel->x(), top + RowHeight);
    Arrow->move(Arrow->x(), top + 7);
    const int h = top + 2 * RowHeight;
    resize(width(), h);
    if (TEEEIntPaar* row = SizeRow.data())
        row->Edit2->setText(QString::number(h));
    UpdateLabels();
    NotifyChanged(this);
    // Comes last because the resize above has changed the outline that the mark frames surround.
    TEditPanel::UpdateMarkFrames();
}

using F = TBRInOut;
// The member lives in the base class, hence the explicit TBRElement. Its Get and Set serve both
// the editor row and the file entry.
const TFieldAccess<bool> F::HideInRunField = uFieldAccess::Bool<TBRElement>(&TBRElement::HideInRun);
