/*
 * Provides the common ground for elements that show pictures and send: a stack of image widgets
 * with one caption over them that takes the mouse. The caption passes presses, moves, releases,
 * clicks and hovering on through callbacks. The first picture decides the element's size, so
 * loading it leads by way of ImageLoaded to PanelResize. The listing and section functions are
 * building blocks which a concrete class calls in order, head first and tail last, with mode and
 * picture parts between. Pictures are counted from 1 throughout.
 */
#include "elements/senders/uBmpElement.h"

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
#include "framework/widgets/uBuiltInImages.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// --- image and caption ---

TBmpImage::TBmpImage(QWidget* parent) : QWidget(parent)
{
    // The pictures let the mouse through, so they never take a click away from the widgets around
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// An empty file name selects the built-in picture. If nothing can be loaded, the picture shown so
// far stays and the result is false.
bool TBmpImage::Load(std::string_view file, const QString& builtIn)
{
    const QImage image = file.empty() ? uBuiltInImages::Find(builtIn) : uFileNames::OpenPicture(file);
    if (image.isNull())
        return false;
    FPicture = image;
    update();
    return true;
}

void TBmpImage::paintEvent(QPaintEvent*)
{
    // Drawn unscaled from the top left corner; whatever reaches beyond the widget is cut off.
    QPainter(this).drawImage(QPoint(0, 0), FPicture);
}

TBmpCaption::TBmpCaption(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(false);
}

void TBmpCaption::mousePressEvent(QMouseEvent* event)
{
    // Remembered for the release: a click counts only if its press also began on this caption.
    if (event->button() == Qt::LeftButton)
        FLeftDown = true;
    if (OnPress)
        OnPress(event->button(), event->position().toPoint());
}

// Reports the release first and the click after it. Qt sends the release to the widget that was
// pressed even when the pointer has left it, hence the test against rect().
void TBmpCaption::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (OnRelease)
        OnRelease(event->button(), at);
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = FLeftDown && rect().contains(at);
    // Cleared before OnClick runs, so the handler finds the caption ready for the next press.
    FLeftDown = false;
    if (click && OnClick)
        OnClick();
}

// Unless mouse tracking is turned on, Qt delivers moves only while a button is held down.
void TBmpCaption::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMove)
        OnMove(event->position().toPoint());
}

void TBmpCaption::enterEvent(QEnterEvent*)
{
    if (OnHover)
        OnHover(true);
}

void TBmpCaption::leaveEvent(QEvent*)
{
    if (OnHover)
        OnHover(false);
}

// --- element ---

TBRBmpElement::TBRBmpElement(QWidget* owner, const TLook& look, TRows& rows)
    : TBRAnimElement(owner), FLook(look), FRows(rows)
{
    // Has to come before the loop, whose Load calls look the built-in pictures up by name.
    uBmpElement::RegisterBuiltIns();
    Direction = fdOut;
    for (int i = 1; i <= FLook.Images; ++i) {
        auto* image = new TBmpImage(this);
        // The empty file name makes Load take the built-in picture.
        image->Load({}, QString::fromLatin1(FLook.BuiltIns[static_cast<std::size_t>(i)]));
        // The element is shown already when its sheet is: children added
        // now stay hidden unless shown. The classes hide what they need to.
        image->show();
        FImages[static_cast<std::size_t>(i)] = image;
    }
    // Created after the pictures, so it lies on top of them. PanelResize takes a non-null Caption
    // as the sign that the pictures exist.
    Caption = new TBmpCaption(this);
    Caption->show();
    Caption->setGeometry(6, 6, std::max(width() - 12, 0), std::max(height() - 12, 0));
    Caption->OnHover = [this](bool inside) {
        FHovered = inside;
        HoverChanged();
    };
    // Takes over the label's own font, so GetFont has a proper answer before any SetFont.
    FFont = uDrawHelpers::FromQFont(Caption->font());
    Frame.BrushColor = DefaultBackground;
    Refresh = false;
}

void TBRBmpElement::Send(std::string_view payload)
{
    LastSend = uSendSteps::Send(*this, payload);
}

// With the name "Lampe" and the output "#5" the caption reads "Lampe =>#5", "Lampe" or "=>#5", and
// it is empty when both flags are off.
void TBRBmpElement::UpdateLabels()
{
    QString caption;
    if (FShowDenom && FShowSource)
        caption = Denom + QStringLiteral(" =>") + Source;
    else if (FShowDenom)
        caption = Denom;
    else if (FShowSource)
        caption = QStringLiteral("=>") + Source;
    Caption->setText(caption);
}

void TBRBmpElement::SourceChanged()
{
    UpdateLabels();
}

// Sets the element to the first picture plus the frame on both sides, whatever size was asked for:
// a 100 by 40 picture with a frame of 2 gives 104 by 44.
void TBRBmpElement::PanelResize(QObject*)
{
    // Taking the picture's size raises the resize event once more.
    if (!Caption || FLayingOut)
        return;
    FLayingOut = true;
    const int fw = FrameWidth;
    const QSize picture = FImages[1]->PictureSize();
    const QSize size(picture.width() + 2 * fw, picture.height() + 2 * fw);
    // Only a real change resizes and notifies; the layout below runs every time, as the frame or a
    // picture may have changed.
    if (this->size() != size) {
        resize(size);
        // The edit handle takes the new size too: it is what edit mode
        // shows and what a click there selects.
        NotifyChanged(this);
    }
    LayOut();
    Caption->setGeometry(fw, fw, std::max(width() - 2 * fw, 0), std::max(height() - 2 * fw, 0));
    FLayingOut = false;
}

// Puts all pictures on the same spot inside the frame, one over the other. One larger than the
// first is cut off, since the first sets the size.
void TBRBmpElement::LayOut()
{
    const int fw = FrameWidth;
    for (int i = 1; i <= FLook.Images; ++i)
        FImages[static_cast<std::size_t>(i)]->setGeometry(fw, fw, std::max(width() - 2 * fw, 0),
                                                          std::max(height() - 2 * fw, 0));
}

void TBRBmpElement::Clone()
{
    LastClone = CloneThroughFileSet();
}

// Expects the new name in FFiles already. After a failed load the old picture stays, a line goes
// to the log, and the steps below still run.
void TBRBmpElement::LoadImage(int i)
{
    const auto n = static_cast<std::size_t>(i);
    if (!FImages[n]->Load(FFiles[n].toStdString(), QString::fromLatin1(FLook.BuiltIns[n])))
        uDebugLog::DebugLn("Bild konnte nicht geladen werden");
    ImageLoaded(i);
    UpdateImageFlags();
}

// Only the first picture decides the size, so the others need no new layout.
void TBRBmpElement::ImageLoaded(int i)
{
    if (i == 1)
        PanelResize(this);
}

// --- accessors ---

void TBRBmpElement::GetShowDenom(bool& value)
{
    value = FShowDenom;
}

void TBRBmpElement::SetShowDenom(bool& value)
{
    FShowDenom = value;
    UpdateLabels();
    NotifyChanged(this);
}

void TBRBmpElement::GetShowSource(bool& value)
{
    value = FShowSource;
}

void TBRBmpElement::SetShowSource(bool& value)
{
    FShowSource = value;
    UpdateLabels();
    NotifyChanged(this);
}

void TBRBmpElement::GetFont(uDrawHelpers::TBRFont& value)
{
    value = FFont;
}

void TBRBmpElement::SetFont(uDrawHelpers::TBRFont& value)
{
    // Kept beside the label's font, so that GetFont returns exactly what was set.
    FFont = value;
    uElementClass::ApplyLabelFont(Caption, value);
    NotifyChanged(this);
}

void TBRBmpElement::GetFileImage(std::string& value)
{
    // The clamp turns an index of 0 into 1 and one beyond the last picture into the last.
    value = FFiles[static_cast<std::size_t>(std::clamp(TFileLoad::EntryIndex, 1, FLook.Images))].toStdString();
}

void TBRBmpElement::SetFileImage(std::string& value)
{
    const int i = std::clamp(TFileLoad::EntryIndex, 1, FLook.Images);
    // Stored before loading, because LoadImage reads the name from here. It is kept even if the
    // file cannot be opened.
    FFiles[static_cast<std::size_t>(i)] = QString::fromStdString(value);
    LoadImage(i); // a new first picture resizes the element
    NotifyChanged(this);
    // The marks in edit mode have to follow the size that the first picture may have changed.
    if (i == 1)
        TEditPanel::UpdateMarkFrames();
}

// Asking for the mode also decides which of the two payload rows is shown, so the listing fits the
// element being read.
void TBRBmpElement::GetMode(int& value)
{
    value = FMode;
    UpdateModeEntries();
}

void TBRBmpElement::SetMode(int& value)
{
    // With three modes a 5 becomes 2. The inner max keeps the upper limit at 0 for a look without
    // modes, as clamp needs limits in order. The caller's variable is not corrected.
    FMode = std::clamp(value, 0, std::max(FLook.Modes - 1, 0));
    UpdateModeEntries();
}

void TBRBmpElement::GetFreeText(std::string& value)
{
    value = FFreeText.toStdString();
}

void TBRBmpElement::SetFreeText(std::string& value)
{
    FFreeText = QString::fromStdString(value);
}

void TBRBmpElement::GetFreeNumber(double& value)
{
    value = FFreeNumber;
}

void TBRBmpElement::SetFreeNumber(double& value)
{
    FFreeNumber = value;
}

// At most the text or the number belongs to a mode. A look whose TextMode or NumberMode lies
// outside its range of modes never gets that entry.
void TBRBmpElement::UpdateModeEntries()
{
    uElementClass::ShowPayloadEntries(FileSet, FMode == FLook.TextMode, FMode == FLook.NumberMode, FRows.TextRow,
                                      FRows.NumberRow, FRows.Listing.Get());
}

// --- listing and section ---

bool TBRBmpElement::ListingHead(TClassListing& listing, const TKeyedText& title)
{
    using E = TBRElement;
    using B = TBRBmpElement;
    namespace c = ubrcontrols;
    // The result is handed back because ModeRows needs it to tell a new listing from an existing
    // one.
    const bool created = uElementClass::BeginListing(listing);
    TEEETitelActive::Add(Tr(title), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, &B::GetShowDenom,
                             &B::SetShowDenom);
    TEEEAusgangUAuswahl::Add(&E::GetSource, &E::SetSource, &B::GetShowSource, &B::SetShowSource);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    // The size follows the picture: shown, not edited.
    TEEEIntPaar* size = TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth,
                                         &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    size->Edit1->setEnabled(false);
    size->Edit2->setEnabled(false);
    TEEELinie::Add();
    return created;
}

// Adds the mode choice with the text and number rows that depend on it, and leaves both rows in
// TRows, where UpdateModeEntries finds them.
void TBRBmpElement::ModeRows(TRows& rows, bool created, const QStringList& words, const TKeyedText& text,
                             const TKeyedText& number)
{
    using B = TBRBmpElement;
    // The words must stand in the order of the mode numbers, starting with mode 0.
    TEEEAuswahlbox::Add(Tr(ubrcontrols::sbrmodus), words, &B::GetMode, &B::SetMode);
    TEEEintrag* textRow = TEEEZeichenfeld::Add(Tr(text), &B::GetFreeText, &B::SetFreeText);
    TEEEintrag* numberRow = TEEERealFeld::Add(Tr(number), &B::GetFreeNumber, &B::SetFreeNumber);
    TEEELinie::Add();
    // A new listing starts with both rows hidden; UpdateModeEntries brings up the one that the
    // mode calls for.
    if (created) {
        textRow->hide();
        numberRow->hide();
    }
    rows.TextRow = textRow;
    rows.NumberRow = numberRow;
}

void TBRBmpElement::PictureRows(std::initializer_list<TKeyedText> captions)
{
    using B = TBRBmpElement;
    TEEESubTitel::Add(Tr(ubrcontrols::sbrbmpdarstellung));
    int i = 0;
    for (const TKeyedText& caption : captions) {
        TEEEBildDatei* row = TEEEBildDatei::Add(Tr(caption), &B::GetFileImage, &B::SetFileImage);
        row->Indexed = true;
        // Counted up before use, so the first caption gets 1, the index of the first picture.
        // GetFileImage and SetFileImage tell the rows apart by it.
        row->Index = ++i;
    }
    TEEELinie::Add();
}

// Adds the rows that close a listing; it relies on ListingHead having begun one.
void TBRBmpElement::ListingTail(int descriptionHeight, const TKeyedText& description)
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using B = TBRBmpElement;
    namespace c = ubrcontrols;
    TEEEAuswahlFeld::Add(Tr(c::sbranimation), Tr(c::sbrshow), &A::GetShowAnim, &A::SetShowAnim);
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), &B::GetFont, &B::SetFont);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(descriptionHeight, Tr(description));
    TEEELinie::Add();
}

// Opens the file set, so it has to run before the other key functions. There is a position but no
// size among the keys, as the size comes from the first picture.
void TBRBmpElement::SectionHead(const char* key, TFLElemConstructor create)
{
    using E = TBRElement;
    using B = TBRBmpElement;
    TFLSet::Create(key, std::move(create));
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    TFLEBool::Create("showDenom", &B::GetShowDenom, &B::SetShowDenom);
    TFLEBool::Create("showSource", &B::GetShowSource, &B::SetShowSource);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
}

void TBRBmpElement::ModeKeys(std::initializer_list<const char*> words)
{
    using B = TBRBmpElement;
    TFLEEnum& mode = TFLEEnum::Create("mode", &B::GetMode, &B::SetMode);
    // The first word stands for mode 0, so the order must match the words given to ModeRows.
    mode.Names.assign(words.begin(), words.end());
    TFLEString::Create("freeText", &B::GetFreeText, &B::SetFreeText);
    TFLEReal::Create("freeNumber", &B::GetFreeNumber, &B::SetFreeNumber);
}

// The order of the keys decides which picture each one stands for, and it has to agree with the
// captions given to PictureRows.
void TBRBmpElement::PictureKeys(std::initializer_list<const char*> keys)
{
    using B = TBRBmpElement;
    int i = 0;
    for (const char* key : keys) {
        auto& entry = TFLEString::Create(key, &B::GetFileImage, &B::SetFileImage);
        // Starts at 1 like the editor rows, so that file and editor reach the same slot in FFiles.
        entry.Tag = ++i;
        entry.Indexed = true;
    }
}

// Adds the keys for font, frame and animation to the set that SectionHead opened.
void TBRBmpElement::SectionTail()
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using B = TBRBmpElement;
    TFLEFont::Create("font", &B::GetFont, &B::SetFont);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
    TFLEBool::Create("showAnim", &A::GetShowAnim, &A::SetShowAnim);
}
