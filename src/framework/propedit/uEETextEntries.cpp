/*
 * Builds the one-line text rows, alone or with a check box, and the tinted input and output
 * variants. Each Add obtains its row, gives it accessors if it is new and then sets the captions;
 * the variants share this work through AddAs and AddRow. LoadValue copies from getter to widget,
 * and OnEditDone carries the user's change to the setter for TPropertyEditor::CurrentElement. Both
 * apply the row's index first, because accessors of numbered properties work on the member that
 * TFileLoad::EntryIndex names.
 */
#include "framework/propedit/uEETextEntries.h"

#include "foundation/uDebugLog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

// ---- text row ------------------------------------------------------------------

TEEEZeichenfeld::TEEEZeichenfeld()
    : Label(MakeLabel(10, 10, 130, 20, QStringLiteral("Zeichenfeld"))),
      Edit(MakeEdit(140, 7, 220, 20, QStringLiteral("Input1"), [this] { OnEditDone(); }))
{
}

TEEEZeichenfeld* TEEEZeichenfeld::Add(const QString& caption, TStringMethod getter, TStringMethod setter)
{
    bool created = false;
    auto* row = Obtain<TEEEZeichenfeld>(created);
    // created is false when a re-run returns the existing row, which keeps its accessors while the
    // caption takes the new text.
    if (created) {
        row->Getter = std::move(getter);
        row->Setter = std::move(setter);
    }
    row->SetCaption(caption);
    return row;
}

void TEEEZeichenfeld::SetCaption(const QString& caption)
{
    Label->setText(caption);
}

void TEEEZeichenfeld::LoadValue(const TFLObjectRef& element)
{
    ApplyIndex();
    std::string text;
    Getter(element, text);
    // setText does not emit editingFinished, so showing a value does not store it back.
    Edit->setText(QStr(text));
}

void TEEEZeichenfeld::OnEditDone()
{
    // Needed again after loading: an indexed row that loaded later has left its own number in
    // EntryIndex, and the setter would write to that member.
    ApplyIndex();
    std::string text = StdStr(Edit->text());
    Setter(TPropertyEditor::CurrentElement, text);
}

// ---- text with check box ---------------------------------------------------------

TEEEZeichenUAuswahl::TEEEZeichenUAuswahl()
    : Label(MakeLabel(10, 10, 130, 20, QStringLiteral("Zeichenfeld"))),
      Edit(MakeEdit(140, 7, 150, 20, QStringLiteral("Input1"), [this] { OnEditDone(Edit); })),
      CheckBox(new QCheckBox(QStringLiteral("Aktiv"), this))
{
    CheckBox->setGeometry(300, 9, 60, 20);
    // clicked, unlike toggled, is not emitted by setChecked, so LoadValue does not set off
    // BoolSetter. The widget passed along tells OnEditDone which of the two values to store.
    connect(CheckBox, &QCheckBox::clicked, this, [this] { OnEditDone(CheckBox); });
}

// Makes the row as the class Row, so one body serves the plain, input and output variants. It is
// defined in this source file, so the Add methods that instantiate it have to be here too.
template <class Row>
Row* TEEEZeichenUAuswahl::AddAs(const QString& caption, const QString& checkCaption, TStringMethod getter,
                                TStringMethod setter, TBoolMethod boolGetter, TBoolMethod boolSetter)
{
    bool created = false;
    auto* row = Obtain<Row>(created);
    if (created) {
        row->Getter = std::move(getter);
        row->Setter = std::move(setter);
        row->BoolGetter = std::move(boolGetter);
        row->BoolSetter = std::move(boolSetter);
    }
    SetCaptions(row, caption, checkCaption);
    return row;
}

TEEEZeichenUAuswahl* TEEEZeichenUAuswahl::Add(const QString& caption, const QString& checkCaption, TStringMethod getter,
                                              TStringMethod setter, TBoolMethod boolGetter, TBoolMethod boolSetter)
{
    return AddAs<TEEEZeichenUAuswahl>(caption, checkCaption, std::move(getter), std::move(setter),
                                      std::move(boolGetter), std::move(boolSetter));
}

void TEEEZeichenUAuswahl::SetCaptions(TEEEZeichenUAuswahl* row, const QString& caption, const QString& checkCaption)
{
    row->Label->setText(caption);
    // 60 is the least width: a caption needing 45 pixels still gets 60, while a longer one widens
    // the box up to the row's right edge at most.
    SetCheckCaption(row->CheckBox, checkCaption, 60);
}

void TEEEZeichenUAuswahl::LoadValue(const TFLObjectRef& element)
{
    ApplyIndex();
    std::string text;
    Getter(element, text);
    Edit->setText(QStr(text));
    bool flag = false;
    BoolGetter(element, flag);
    CheckBox->setChecked(flag);
}

void TEEEZeichenUAuswahl::OnEditDone(QObject* sender)
{
    uDebugLog::DebugLn("TEEEZeichenUAuswahl.OnEditDone");
    ApplyIndex();
    if (sender == Edit) {
        std::string text = StdStr(Edit->text());
        Setter(TPropertyEditor::CurrentElement, text);
    } else {
        bool flag = CheckBox->isChecked();
        BoolSetter(TPropertyEditor::CurrentElement, flag);
    }
}

TEEEEingangUAuswahl::TEEEEingangUAuswahl() : EqualsLabel(MakeLabel(128, 10, 12, 20, QStringLiteral("=")))
{
}

TEEEEingangUAuswahl* TEEEEingangUAuswahl::Add(TStringMethod getter, TStringMethod setter, TBoolMethod boolGetter,
                                              TBoolMethod boolSetter)
{
    auto* row =
        AddAs<TEEEEingangUAuswahl>(Tr(upropertyeditor::seeinput), Tr(upropertyeditor::seeshow), std::move(getter),
                                   std::move(setter), std::move(boolGetter), std::move(boolSetter));
    row->SetRowColor(RowColor);
    return row;
}

// The wider sign starts further left than the input row's, so that both end where the edit begins:
// 118 + 22 = 140 here, 128 + 12 = 140 there.
TEEEAusgangUAuswahl::TEEEAusgangUAuswahl() : EqualsLabel(MakeLabel(118, 10, 22, 20, QStringLiteral("=>")))
{
}

TEEEAusgangUAuswahl* TEEEAusgangUAuswahl::Add(TStringMethod getter, TStringMethod setter, TBoolMethod boolGetter,
                                              TBoolMethod boolSetter)
{
    auto* row =
        AddAs<TEEEAusgangUAuswahl>(Tr(upropertyeditor::seeoutput), Tr(upropertyeditor::seeshow), std::move(getter),
                                   std::move(setter), std::move(boolGetter), std::move(boolSetter));
    row->SetRowColor(RowColor);
    return row;
}

// ---- input and output rows -------------------------------------------------------

TEEEEingang::TEEEEingang()
    : Label(MakeLabel(10, 10, 130, 20, QString())), EqualsLabel(MakeLabel(128, 10, 12, 20, QStringLiteral("="))),
      Edit(MakeEdit(140, 7, 220, 20, QStringLiteral("Input1"), [this] { OnEditDone(); }))
{
}

// Leaves caption and colour to the caller, so that input and output rows can share it.
TEEEEingang* TEEEEingang::AddRow(TStringMethod getter, TStringMethod setter)
{
    bool created = false;
    auto* row = Obtain<TEEEEingang>(created);
    if (created) {
        row->Getter = std::move(getter);
        row->Setter = std::move(setter);
    }
    return row;
}

TEEEEingang* TEEEEingang::Add(TStringMethod getter, TStringMethod setter)
{
    auto* row = AddRow(std::move(getter), std::move(setter));
    SetCaption(row, Tr(upropertyeditor::seeinput));
    row->SetRowColor(InputColor);
    return row;
}

void TEEEEingang::SetCaption(TEEEEingang* row, const QString& caption)
{
    row->Label->setText(caption);
}

void TEEEEingang::LoadValue(const TFLObjectRef& element)
{
    ApplyIndex();
    std::string text;
    Getter(element, text);
    Edit->setText(QStr(text));
}

void TEEEEingang::OnEditDone()
{
    ApplyIndex();
    std::string text = StdStr(Edit->text());
    Setter(TPropertyEditor::CurrentElement, text);
}

// Returns a TEEEEingang dressed as an output row; loading and storing run through that class
// unchanged. Colour, caption and sign are set after AddRow because the constructor lays out an
// input row.
TEEEEingang* TEEEAusgang::Add(TStringMethod getter, TStringMethod setter)
{
    auto* row = AddRow(std::move(getter), std::move(setter));
    row->SetRowColor(OutputColor);
    SetCaption(row, Tr(upropertyeditor::seeoutput));
    row->EqualsLabel->setText(QStringLiteral("=>"));
    row->EqualsLabel->setGeometry(118, 10, 22, 20);
    return row;
}
