/*
 * Builds the rows that structure a listing: titles, a title with an on/off box, a separator line
 * and a text block. The plain titles share AddAs, which sets the caption through a virtual call so
 * that a derived title can style itself. The box shows the reverse of the element's disabled flag
 * and switches the listing's later rows with it. The line and the text block have heights of their
 * own, so they correct TPropertyEditor::NextTop, the shared position for the next row.
 */
#include "framework/propedit/uEETitleEntries.h"

#include "foundation/uDrawHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

void SetBold(QLabel* label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

void SetTextColor(QLabel* label, TColor color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, uDrawHelpers::ToQColor(color));
    label->setPalette(pal);
}

} // namespace

// ---- titles ----------------------------------------------------------------------

TEEETitel::TEEETitel() : Label(MakeLabel(10, 10, 200, 20, QString())) {}

template <class Row>
Row* TEEETitel::AddAs(const QString& caption)
{
    bool created = false;
    auto* row = Obtain<Row>(created);
    row->SetCaption(caption);
    return row;
}

TEEETitel* TEEETitel::Add(const QString& caption)
{
    return AddAs<TEEETitel>(caption);
}

void TEEETitel::SetCaption(const QString& caption)
{
    // Caption is the cut text for a derived title to build on; the label shows the caption in
    // full.
    Caption = CutCaption(caption, 32);
    Label->setText(caption);
    SetBold(Label, true);
}

TEEEIndexTitel* TEEEIndexTitel::Add(const QString& caption)
{
    return AddAs<TEEEIndexTitel>(caption);
}

void TEEEIndexTitel::LoadValue(const TFLObjectRef&)
{
    // Built from Caption rather than the label's text, so a later load replaces the number: "Axis
    // " gives "Axis 1", then "Axis 2". The index is read, not applied, so it is the one left by
    // the opening row or by an indexed row loaded before this one.
    Label->setText(Caption + QString::number(TFileLoad::EntryIndex));
}

TEEESubTitel* TEEESubTitel::Add(const QString& caption)
{
    return AddAs<TEEESubTitel>(caption);
}

void TEEESubTitel::SetCaption(const QString& caption)
{
    Caption = CutCaption(caption, 32);
    Label->setText(caption);
}

// ---- title with the active box ---------------------------------------------------

TEEETitelActive::TEEETitelActive()
    : Label(MakeLabel(10, 10, 200, 20, QString())), CheckBox(new QCheckBox(this))
{
    CheckBox->move(340, 10);
    CheckBox->setChecked(true);
    connect(CheckBox, &QCheckBox::clicked, this, [this] { CheckBoxChanged(); });
}

TEEETitelActive* TEEETitelActive::Add(const QString& caption, TBoolMethod getter, TBoolMethod setter)
{
    bool created = false;
    auto* row = Obtain<TEEETitelActive>(created);
    row->Getter = std::move(getter);
    row->Setter = std::move(setter);
    row->SetCaption(caption);
    return row;
}

void TEEETitelActive::SetCaption(const QString& caption)
{
    Caption = CutCaption(caption, 32);
    Label->setText(caption);
    SetBold(Label, true);
}

void TEEETitelActive::ShowActive(bool active)
{
    // Entries 0 and 1 are left alone, so this title has to be one of them for its box to stay
    // clickable on an inactive element.
    TEEListing::SetEntriesEnabled(Listing, active);
    SetTextColor(Label, active ? ActiveColor : InactiveColor);
}

void TEEETitelActive::LoadValue(const TFLObjectRef& element)
{
    bool disabled = false;
    Getter(element, disabled);
    CheckBox->setChecked(!disabled);
    ShowActive(!disabled);
}

void TEEETitelActive::CheckBoxChanged()
{
    const bool active = CheckBox->isChecked();
    ShowActive(active);
    bool disabled = !active;
    Setter(TPropertyEditor::CurrentElement, disabled);
}

// ---- line and description --------------------------------------------------------

TEEELinie::TEEELinie() : Line(new QFrame(this))
{
    Line->setGeometry(10, 0, 350, 1);
    Line->setAutoFillBackground(true);
    QPalette pal = Line->palette();
    pal.setColor(QPalette::Window, uDrawHelpers::ToQColor(LineColor));
    Line->setPalette(pal);
    resize(width(), 1);
    // The base constructor moved NextTop on by RowHeight; taking back all but 1 puts the next row
    // right under the line, at 81 for a line at 80.
    TPropertyEditor::NextTop -= TPropertyEditor::RowHeight - 1;
}

TEEELinie* TEEELinie::Add()
{
    bool created = false;
    return Obtain<TEEELinie>(created);
}

TEEEBeschreibung::TEEEBeschreibung() : Memo(new QPlainTextEdit(this))
{
    // Takes back the whole standard height, and SetText adds the real one: a block 60 high placed
    // at 100 leaves NextTop at 100 here and at 160 after SetText.
    TPropertyEditor::NextTop -= TPropertyEditor::RowHeight;
    Memo->setGeometry(6, 10, 360, TPropertyEditor::RowHeight);
    Memo->setReadOnly(true);
    Memo->setFrameStyle(QFrame::NoFrame);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setFocusPolicy(Qt::NoFocus);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row's colour shows through.
    Memo->viewport()->setAutoFillBackground(false);
    Memo->setAutoFillBackground(false);
    Memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
}

TEEEBeschreibung* TEEEBeschreibung::Add(int height, const QString& text)
{
    bool created = false;
    auto* row = Obtain<TEEEBeschreibung>(created);
    row->SetText(height, text);
    if (row->Listing) {
        row->Listing->FitContent();
    }
    return row;
}

void TEEEBeschreibung::SetText(int height, const QString& text)
{
    QString lines = text;
    // The pair has to go first: replacing the single carriage return before it would turn each
    // pair into two line breaks and show a blank line.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Memo->setPlainText(lines);
    resize(width(), height);
    Memo->resize(Memo->width(), height);
    TPropertyEditor::NextTop += height;
    setEnabled(false);
}
