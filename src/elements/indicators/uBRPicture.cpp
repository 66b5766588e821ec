/*
 * Turns the element's value into a picture number and shows that picture in a framed panel holding
 * ten stacked image controls. UpdateDisplay computes the number, HidePicture or SelectPicture acts
 * on it, and ShowPicture swaps the visible control. Layout runs both ways: ArrangePicture fits an
 * image control to the panel, while AdaptSize fits the element to the current picture in the
 * fixed-width, fixed-height and original-size modes. PanelResize and the accessors start these
 * steps and then notify. The editor rows belong to the class, not to one element, so they are kept
 * in file-level pointers and brought up to date from the accessors.
 */
#include "elements/indicators/uBRPicture.h"

#include "foundation/uConvert.h"
#include "foundation/uDebugLog.h"
#include "foundation/uFileLoad.h"
#include "foundation/uFileNames.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEEFileEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <string>

namespace {

TClassListing ClassListing;
// The size row and the ten file rows, which the accessors change.
QPointer<TEEEIntPaar> SizeRow;
// Slot i - 1 holds the row of picture i. A QPointer turns null when its row is destroyed, so a
// rebuilt or closed listing leaves no dangling pointer here.
std::array<QPointer<TEEEintrag>, TBRPicture::MaxPictures> FileRows;

// The names follow the order of TViewMode, from vmFit to vmOrig. Reordering one without the other
// would pair names with the wrong modes.
const std::vector<std::string>& ModeNames()
{
    static const std::vector<std::string> names{"fit", "stretch", "fixWidth", "fixHeight", "orig"};
    return names;
}

int Round(double value)
{
    return static_cast<int>(uConvert::RoundHalfEven(value));
}

} // namespace

// --- the image control ---

TImageView::TImageView(QWidget* parent) : QWidget(parent)
{
    // Mouse events pass through to the widget beneath, so the picture does not take clicks meant
    // for the element.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Stretch wins over proportional. An empty picture gives an empty rectangle, which also keeps the
// divisions below from dividing by zero.
QRect TImageView::DrawRect(QSize picture, QSize control, bool proportional, bool stretch)
{
    const int pw = picture.width();
    const int ph = picture.height();
    if (pw <= 0 || ph <= 0)
        return QRect();
    if (stretch)
        return QRect(QPoint(0, 0), control);
    // This branch shrinks but does not enlarge: a picture that fits in both directions falls
    // through to its natural size.
    if (proportional && (pw > control.width() || ph > control.height())) {
        // Width is tried first, then height if the result is too tall. In a 100x100 control a
        // 400x200 picture gives 100x50 at once; a 200x400 picture first gives 100x200, so it
        // becomes 50x100. Multiplying before dividing keeps the integer arithmetic from losing the
        // ratio.
        int w = control.width();
        int h = ph * control.width() / pw;
        if (h > control.height()) {
            h = control.height();
            w = pw * control.height() / ph;
        }
        return QRect(0, 0, w, h);
    }
    return QRect(QPoint(0, 0), picture);
}

void TImageView::paintEvent(QPaintEvent*)
{
    if (Picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(DrawRect(Picture.size(), size(), Proportional, Stretch), Picture);
}

// --- the element ---

TBRPicture::TBRPicture(QWidget* owner) : TBRElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRPicture");
    Direction = fdNumberIn;
    FileSet = ClassSet();
    InitialValue = 1.0;
    resize(DefaultSize, DefaultSize);
    PicturePanel = new QWidget(this);
    // Without auto-fill a child widget would not paint the window colour set in the palette below.
    PicturePanel->setAutoFillBackground(true);
    QPalette grey = PicturePanel->palette();
    grey.setColor(QPalette::Window, uDrawHelpers::ToQColor(0x808080));
    PicturePanel->setPalette(grey);
    PicturePanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A provisional place; PanelResize at the end of the constructor replaces it with one based on
    // the frame width.
    PicturePanel->setGeometry(6, 6, width() - 12, height() - 12);
    // The controls exist for the full ten pictures whatever FPicQty is, so Image() has a valid
    // pointer for 1 to MaxPictures. Picture 1 starts visible to match the initial FCurrent.
    for (int i = 0; i < MaxPictures; ++i) {
        auto* image = new TImageView(PicturePanel);
        image->setGeometry(0, 0, PicturePanel->width(), PicturePanel->height());
        image->setVisible(i == 0);
        FImages.at(static_cast<std::size_t>(i)) = image;
    }
    // Made after the images, because later siblings are stacked on top and the caption must stay
    // readable over the picture.
    CaptionLabel = uElementClass::NewElementLabel(PicturePanel, Qt::AlignLeft | Qt::AlignTop);
    CaptionLabel->move(4, 2);
    FontChanged();
    PicturePanel->show();
    // Must come after the panel, the images and the caption exist, since it lays them out and runs
    // the whole resize chain.
    PanelResize(this);
    TEditComp::CreateForElement(this);
    Refresh = true;
}

TBRElement* TBRPicture::ElemCreate()
{
    return CreateOnCurrentSheet<TBRPicture>();
}

TEEListing* TBRPicture::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRPicture::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRPicture::BuildListing()
{
    using E = TBRElement;
    using P = TBRPicture;
    namespace c = ubrcontrols;
    namespace t = ubrpicture;
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::spictitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, P::ShowDenomField.Get,
                             P::ShowDenomField.Set);
    TEEEEingangUAuswahl::Add(&E::GetSource, &E::SetSource, P::ShowSourceField.Get, P::ShowSourceField.Set);
    TEEELinie::Add();
    // The choices stand in the order of TViewMode, because the accessors exchange the mode as a
    // plain number.
    TEEEAuswahlbox::Add(
        Tr(t::spicmodus),
        {Tr(t::spicmfit), Tr(t::spicmstretch), Tr(t::spicmfixedwidth), Tr(t::spicmfixedheight), Tr(t::spicmorigsize)},
        &P::GetViewMode, &P::SetViewMode);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    // Kept so that UpdateSizeEntry can lock the field whose value the view mode derives.
    SizeRow = TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                               &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(t::spicpicqty), &P::GetPicQty, &P::SetPicQty);
    for (int i = 1; i <= MaxPictures; ++i) {
        // The ten rows share one accessor pair without a picture parameter; the index set on the
        // row tells them apart.
        TEEEintrag* row =
            TEEEBildDatei::Add(Tr(t::spicfile) + QStringLiteral(" (=%1)").arg(i), &P::GetPicFile, &P::SetPicFile);
        row->Indexed = true;
        row->Index = i;
        // One visible row matches the initial FPicQty of 1; UpdateFileRows adapts this to the
        // element being edited.
        row->setVisible(i == 1);
        FileRows.at(static_cast<std::size_t>(i - 1)) = row;
    }
    TEEELinie::Add();
    TEEERealFeld::Add(Tr(t::spicinitval), &E::GetInitialValue, &E::SetInitialValue);
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), P::FontField.Get, P::FontField.Set);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::spicdescr));
    TEEELinie::Add();
}

void TBRPicture::BuildFLSet()
{
    using E = TBRElement;
    using P = TBRPicture;
    TFLSet::Create(SectionKey, &P::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    TFLEBool::Create("showDenom", P::ShowDenomField.Get, P::ShowDenomField.Set);
    TFLEBool::Create("showSource", P::ShowSourceField.Get, P::ShowSourceField.Set);
    TFLEEnum::Create("viewMode", &P::GetViewMode, &P::SetViewMode).Names = ModeNames();
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    // Stands before the file entries: SetPicFile arranges a picture only if its number is within
    // FPicQty, so the count has to be set first.
    TFLEInteger::Create("picQty", &P::GetPicQty, &P::SetPicQty);
    for (int i = 1; i <= MaxPictures; ++i) {
        // The name prefix must stay the same as the one passed to ShowCounted in UpdateFileRows.
        auto& entry = TFLEString::Create("picFile" + std::to_string(i), &P::GetPicFile, &P::SetPicFile);
        entry.Tag = i;
        entry.Indexed = true;
        entry.Active = i == 1;
    }
    TFLEReal::Create("init", &E::GetInitialValue, &E::SetInitialValue);
    TFLEFont::Create("font", P::FontField.Get, P::FontField.Set);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
}

// --- choosing and showing ---

void TBRPicture::UpdateDisplay()
{
    // Cleared before the value is read, so a value arriving during the update marks the element
    // again instead of being lost.
    Changed.store(false);
    // Fractions go up, so 1.2 selects picture 2 when there are at least two.
    const int index = uElementClass::RoundedUpIndex(GetValue(), FPicQty);
    if (index == 0)
        HidePicture();
    else
        SelectPicture(index);
}

// HideInRun remembers that the value asks for hiding, so repeated zeros do nothing more. In edit
// mode the flag is set too, but the element stays visible with picture 1 so that it can still be
// edited.
void TBRPicture::HidePicture()
{
    if (HideInRun)
        return;
    HideInRun = true;
    if (!TEditPanel::EditMode())
        hide();
    else
        ShowPicture(1);
}

void TBRPicture::SelectPicture(int index)
{
    // Swapped before show(), so a hidden element reappears with the new picture and not briefly
    // with the old one.
    ShowPicture(index);
    if (HideInRun) {
        show();
        HideInRun = false;
    }
}

// The index must be within 1 to MaxPictures; Image() throws on anything else.
void TBRPicture::ShowPicture(int index)
{
    if (index == FCurrent)
        return;
    Image(FCurrent)->hide();
    FCurrent = index;
    Image(FCurrent)->show();
    // Follows the change of FCurrent, because the size is derived from the current picture.
    AdaptSize();
}

// Reads the name from FFiles, which must be set first. A failed load replaces the former picture
// with a null image: paintEvent then draws nothing, and ArrangePicture and AdaptSize return early.
void TBRPicture::LoadPicture(int index)
{
    TImageView* image = Image(index);
    // Project directory first, then the working directory: the file row
    // stores a picture from the project directory by its bare name.
    image->Picture = uFileNames::OpenPicture(FFiles.at(static_cast<std::size_t>(index - 1)).toStdString());
    if (image->Picture.isNull())
        uDebugLog::DebugLn("TBRPicture.LoadPicture: Datei konnte nicht geladen werden");
    else
        uDebugLog::DebugLn("Bild geladen");
    if (index != FCurrent)
        image->hide();
    // Assigning the image does not repaint the control by itself.
    image->update();
}

void TBRPicture::ArrangePicture(int index)
{
    if (index < 1 || index > MaxPictures || index > FPicQty) {
        uDebugLog::DebugLn("FEHLER-aIndex außerhalb des Bereichs:", std::to_string(index));
        return;
    }
    TImageView* image = Image(index);
    if (image->Picture.isNull() || image->Picture.width() == 0 || image->Picture.height() == 0)
        return;
    // vmOrig leaves both flags false, which makes DrawRect use the natural size.
    image->Proportional = FViewMode == vmFit || FViewMode == vmFixWidth || FViewMode == vmFixHeight;
    image->Stretch = FViewMode == vmStretch;
    const QSize panel = PicturePanel->size();
    // One side comes from the panel and the other from the picture's aspect. A 300x100 picture (r
    // = 3) in a 200x100 panel (e = 2) gets a 300x100 control. The height test guards the division.
    if (FViewMode == vmFit && panel.height() > 0) {
        const double r = image->Picture.width() / static_cast<double>(image->Picture.height());
        const double e = panel.width() / static_cast<double>(panel.height());
        if (r > e)
            image->setGeometry(0, 0, Round(panel.height() * r), panel.height());
        else
            image->setGeometry(0, 0, panel.width(), Round(panel.width() / r));
    } else {
        image->setGeometry(0, 0, panel.width(), panel.height());
    }
    image->update();
}

// Fit and stretch leave the element's size alone. The other modes set a size only when it differs:
// a resize leads back here through PanelResize and Relaid, and the comparison ends that loop.
void TBRPicture::AdaptSize()
{
    const QImage& picture = Image(FCurrent)->Picture;
    if (picture.isNull() || picture.height() == 0)
        return;
    const int fw = FrameWidth;
    const double r = picture.width() / static_cast<double>(picture.height());
    if (FViewMode == vmFixWidth) {
        // The frame is taken off before the aspect is applied and added again afterwards. With
        // width 200, frame 5 and a 380x190 picture, 190 / 2 = 95, so the height becomes 105.
        int h = Round((width() - 2 * fw) / r) + 2 * fw;
        if (h != height())
            SetElemHeight(h);
    } else if (FViewMode == vmFixHeight) {
        int w = Round((height() - 2 * fw) * r) + 2 * fw;
        if (w != width())
            SetElemWidth(w);
    } else if (FViewMode == vmOrig) {
        if (PicturePanel->width() != picture.width() || PicturePanel->height() != picture.height()) {
            int w = picture.width() + 2 * fw;
            int h = picture.height() + 2 * fw;
            SetElemWidth(w);
            SetElemHeight(h);
        }
    }
}

void TBRPicture::UpdateSizeEntry()
{
    TEEEIntPaar* row = SizeRow.data();
    // Compared by address: the editor's element may be gone already.
    if (!row || !(TPropertyEditor::CurrentElement == TFLObjectRef(this)))
        return;
    // A side that the mode computes is locked: the height for fixed width, the width for fixed
    // height, both for original size.
    const bool widthFree = FViewMode != vmFixHeight && FViewMode != vmOrig;
    const bool heightFree = FViewMode != vmFixWidth && FViewMode != vmOrig;
    row->Edit1->setEnabled(widthFree);
    row->Edit2->setEnabled(heightFree);
    // Only locked fields are rewritten, so text being typed into a free field stays untouched.
    if (!widthFree)
        row->Edit1->setText(QString::number(width()));
    if (!heightFree)
        row->Edit2->setText(QString::number(height()));
}

// --- overrides ---

void TBRPicture::UpdateLabels()
{
    CaptionLabel->setText(uElementClass::NameAndFormula(Denom, Source, FShowDenom, FShowSource));
    CaptionLabel->adjustSize();
}

void TBRPicture::SourceChanged()
{
    UpdateLabels();
}

void TBRPicture::PanelResize(QObject*)
{
    if (!PicturePanel)
        return; // the base constructor's first resize
    const int fw = FrameWidth;
    // Clamped at zero because a frame wider than half the element would give a negative size.
    PicturePanel->setGeometry(fw, fw, std::max(width() - 2 * fw, 0), std::max(height() - 2 * fw, 0));
    for (TImageView* image : FImages)
        image->resize(PicturePanel->size());
    ArrangePicture(FCurrent);
    Relaid();
}

// AdaptSize runs first, so the size row, the listeners and the mark frames work with the final
// size.
void TBRPicture::Relaid()
{
    AdaptSize();
    UpdateSizeEntry();
    NotifyChanged(this);
    TEditPanel::UpdateMarkFrames();
}

void TBRPicture::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRPicture::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

void TBRPicture::SetInitialValue(double& value)
{
    TBRElement::SetInitialValue(value);
    // The base has stored the value by now, so the picture follows the new initial value at once.
    UpdateDisplay();
    NotifyChanged(this);
}

// --- accessors ---

void TBRPicture::GetViewMode(int& value)
{
    value = FViewMode;
    // Reading the mode also refreshes the locks of the size row, which may still show those of
    // another element.
    UpdateSizeEntry();
}

void TBRPicture::SetViewMode(int& value)
{
    uConvert::LimitInt(value, vmFit, vmOrig);
    if (value == FViewMode)
        return;
    FViewMode = value;
    // The scaling flags are kept per image control, so hidden pictures need the new mode too.
    for (int i = 1; i <= FPicQty; ++i)
        ArrangePicture(i);
    Relaid();
}

void TBRPicture::UpdateFileRows()
{
    TEEEintrag* rows[MaxPictures];
    for (int i = 0; i < MaxPictures; ++i)
        rows[i] = FileRows.at(static_cast<std::size_t>(i));
    uElementClass::ShowCounted(FileSet, "picFile", rows, MaxPictures, FPicQty, ClassListing.Get());
}

void TBRPicture::GetPicQty(int& value)
{
    value = FPicQty;
    UpdateFileRows();
}

// The lower limit of 1 keeps picture 1 available. Lowering the count leaves the file names and
// loaded images in place, so raising it brings them back.
void TBRPicture::SetPicQty(int& value)
{
    uConvert::LimitInt(value, 1, MaxPictures);
    if (value == FPicQty)
        return;
    FPicQty = value;
    UpdateFileRows();
    NotifyChanged(this);
}

void TBRPicture::GetPicFile(std::string& value)
{
    // The picture number comes from the shared EntryIndex, which must be set before the call.
    // Clamping keeps the array access in range: 0 reads picture 1.
    value = FFiles.at(static_cast<std::size_t>(std::clamp(TFileLoad::EntryIndex, 1, MaxPictures) - 1)).toStdString();
}

// The order matters: LoadPicture reads the stored name, ArrangePicture needs the loaded image, and
// AdaptSize needs its proportions. Setting the same name again reloads the file.
void TBRPicture::SetPicFile(std::string& value)
{
    const int index = std::clamp(TFileLoad::EntryIndex, 1, MaxPictures);
    FFiles.at(static_cast<std::size_t>(index - 1)) = QString::fromStdString(value);
    LoadPicture(index);
    ArrangePicture(index);
    AdaptSize();
    NotifyChanged(this);
    TEditPanel::UpdateMarkFrames();
}

using P = TBRPicture;
// Each accessor pairs a field with the action to run after a change, so the caption or font is
// brought up to date without a hand-written setter.
const TFieldAccess<bool> P::ShowDenomField = uFieldAccess::Bool(&P::FShowDenom, &P::CaptionChanged);
const TFieldAccess<bool> P::ShowSourceField = uFieldAccess::Bool(&P::FShowSource, &P::CaptionChanged);
const TFieldAccess<uDrawHelpers::TBRFont> P::FontField = uFieldAccess::Font(&P::FFont, &P::FontChanged);

void TBRPicture::CaptionChanged()
{
    UpdateLabels();
    NotifyChanged(this);
}

void TBRPicture::FontChanged()
{
    uElementClass::ApplyLabelFont(CaptionLabel, FFont);
    // The caption has no layout to size it, so it must be refitted to its text in the new font.
    CaptionLabel->adjustSize();
    NotifyChanged(this);
}
