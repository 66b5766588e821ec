/*
 * Implements a clickable colour swatch and the two rows that use it, one for a colour and one for
 * a font. LoadValue fills the widgets from the getter and keeps a working copy, DialogColor or
 * WorkingFont, from which the dialogs start. Typed text and dialog results update that copy and
 * the widgets first and then go to the setter with TPropertyEditor::CurrentElement. The setter's
 * result is not read back, so the row shows what was entered until the next LoadValue.
 */
#include "framework/propedit/uEEColorEntries.h"

#include "foundation/uConvert.h"
#include "framework/widgets/uRibbonButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

// ---- swatch ----------------------------------------------------------------------

TEEColorShape::TEEColorShape(QWidget* parent, std::function<void()> click)
    : QWidget(parent), Click(std::move(click))
{
}

void TEEColorShape::SetBrushColor(TColor color)
{
    FColor = color;
    update();
}

void TEEColorShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), uDrawHelpers::ToQColor(FColor));
    p.setPen(uDrawHelpers::ToQColor(PenColor));
    // drawRect with a one-pixel pen covers one pixel more than the size it is given, so a swatch
    // of 92 by 28 needs 91 by 27 to keep its right and bottom edges visible.
    p.drawRect(0, 0, width() - 1, height() - 1);
}

void TEEColorShape::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that got the press, even when the pointer has left it.
    // The rect test lets the user cancel by dragging off, and the last test keeps an empty Click
    // from throwing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Click) {
        Click();
    }
}

// ---- colour row ------------------------------------------------------------------

TEEEFarbe::TEEEFarbe()
    : Label(MakeLabel(10, 10, 130, 20, QString())),
      Edit(MakeEdit(140, 7, 90, 20, QStringLiteral("Farbe"), [this] { OnEditDone(); })),
      ColorShape(new TEEColorShape(this, [this] { PickClick(); })),
      PickButton(MakeArrowButton([this] { PickClick(); }))
{
    ColorShape->setGeometry(235, 7, 92, 28);
}

TEEEFarbe* TEEEFarbe::Add(const QString& caption, TColorMethod getter, TColorMethod setter)
{
    bool created = false;
    auto* row = Obtain<TEEEFarbe>(created);
    if (created) {
        row->Getter = std::move(getter);
        row->Setter = std::move(setter);
    }
    row->SetCaption(caption);
    return row;
}

void TEEEFarbe::SetCaption(const QString& caption)
{
    // Caption keeps the result of CutCaption, while the label gets the uncut text.
    Caption = CutCaption(caption, 32);
    Label->setText(caption);
}

void TEEEFarbe::LoadValue(const TFLObjectRef& element)
{
    ApplyIndex();
    TColor color = 0;
    Getter(element, color);
    Edit->setText(QStr(uConvert::ColorToText(color)));
    ColorShape->SetBrushColor(color);
    DialogColor = color;
}

void TEEEFarbe::OnEditDone()
{
    ApplyIndex();
    bool ok = false;
    TColor color = uConvert::TryTextToInt(StdStr(Edit->text()), ok);
    // Text that is no number stays in the edit, but the swatch, DialogColor and the element keep
    // the last valid colour.
    if (!ok) {
        return;
    }
    ColorShape->SetBrushColor(color);
    DialogColor = color;
    Setter(TPropertyEditor::CurrentElement, color);
}

void TEEEFarbe::PickClick()
{
    // A cancelled dialog returns no colour and must leave the row as it was, so ApplyIndex and all
    // updates come after this check.
    const std::optional<TColor> chosen = TPropertyEditor::Dialogs().PickColor(this, DialogColor);
    if (!chosen) {
        return;
    }
    ApplyIndex();
    TColor color = *chosen;
    DialogColor = color;
    ColorShape->SetBrushColor(color);
    Edit->setText(QStr(uConvert::ColorToText(color)));
    Setter(TPropertyEditor::CurrentElement, color);
}

// ---- font row --------------------------------------------------------------------

TEEEFont::TEEEFont()
    : Label(MakeLabel(10, 10, 130, 20, QString())),
      NameEdit(MakeEdit(140, 7, 90, 20, QStringLiteral("Schriftart"), [this] { OnEditDone(); })),
      SizeEdit(MakeEdit(235, 7, 35, 20, QStringLiteral("Größe"), [this] { OnEditDone(); })),
      ColorShape(new TEEColorShape(this, [this] { ColorClick(); })),
      FontButton(MakeArrowButton([this] { FontClick(); }))
{
    ColorShape->setGeometry(275, 7, 52, 28);
}

TEEEFont* TEEEFont::Add(const QString& caption, TFontMethod getter, TFontMethod setter)
{
    bool created = false;
    auto* row = Obtain<TEEEFont>(created);
    if (created) {
        row->Getter = std::move(getter);
        row->Setter = std::move(setter);
    }
    row->SetCaption(caption);
    return row;
}

void TEEEFont::SetCaption(const QString& caption)
{
    Caption = CutCaption(caption, 32);
    Label->setText(caption);
}

void TEEEFont::ShowFontColor(TColor color)
{
    // Only the swatch replaces clDefault with black. WorkingFont.Color keeps clDefault, so storing
    // a new name or size does not turn a default colour into a fixed one.
    ColorShape->SetBrushColor(color == uDrawHelpers::clDefault ? 0x000000 : color);
}

void TEEEFont::LoadValue(const TFLObjectRef& element)
{
    uDrawHelpers::TBRFont font;
    Getter(element, font);
    NameEdit->setText(QStr(font.Name));
    SizeEdit->setText(QString::number(font.Size));
    ShowFontColor(font.Color);
    // The whole font is kept, not just the parts on show, because later edits change single
    // members and store the complete font. DialogColor is left alone here.
    WorkingFont = font;
}

void TEEEFont::OnEditDone()
{
    bool ok = false;
    int size = uConvert::TextToInt(StdStr(SizeEdit->text()), ok);
    // A size of "0" becomes 9. The replacement also hits a failed parse that returned less than 1,
    // but there ok is false and the size is dropped below.
    if (size < 1) {
        size = SizeBelowOne;
    }
    WorkingFont.Name = StdStr(NameEdit->text());
    if (ok) {
        WorkingFont.Size = size;
    } else {
        // A bad size puts the last good one back into the edit. The name is still taken over and
        // the setter still runs.
        SizeEdit->setText(QString::number(WorkingFont.Size));
    }
    Setter(TPropertyEditor::CurrentElement, WorkingFont);
}

void TEEEFont::FontClick()
{
    if (std::optional<uDrawHelpers::TBRFont> chosen = TPropertyEditor::Dialogs().PickFont(this, WorkingFont)) {
        ApplyFontDialog(std::move(*chosen));
    }
}

void TEEEFont::ApplyFontDialog(uDrawHelpers::TBRFont chosen)
{
    // The font is never stored without a name after the dialog. The dialog's font replaces
    // WorkingFont as a whole, its colour included.
    if (chosen.Name.empty()) {
        chosen.Name = "default";
    }
    WorkingFont = std::move(chosen);
    ShowFontColor(WorkingFont.Color);
    NameEdit->setText(QStr(WorkingFont.Name));
    SizeEdit->setText(QString::number(WorkingFont.Size));
    Setter(TPropertyEditor::CurrentElement, WorkingFont);
}

void TEEEFont::ColorClick()
{
    if (std::optional<TColor> chosen = TPropertyEditor::Dialogs().PickColor(this, DialogColor)) {
        ApplyColorDialog(*chosen);
    }
}

void TEEEFont::ApplyColorDialog(TColor chosen)
{
    DialogColor = chosen;
    ColorShape->SetBrushColor(chosen);
    WorkingFont.Color = chosen;
    Setter(TPropertyEditor::CurrentElement, WorkingFont);
}
