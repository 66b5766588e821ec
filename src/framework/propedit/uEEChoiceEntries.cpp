/*
 * Builds two property rows on top of TEEEintrag and ties their widgets to getter and setter
 * callbacks. Add gets a row from Obtain and fills in its captions, accessors and words, and
 * LoadValue copies the element's value into the widget. A user action runs the other way and hands
 * the widget's value to the setter together with TPropertyEditor::CurrentElement. The drop-down
 * calls ApplyIndex before it uses an accessor, the check box does not.
 */
#include "framework/propedit/uEEChoiceEntries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <algorithm>

TEEEAuswahlFeld::TEEEAuswahlFeld()
    : Label(MakeLabel(10, 10, LabelWidth, 20, QStringLiteral("Zeichenfeld"))),
      CheckBox(new QCheckBox(QStringLiteral("Aktiv"), this))
{
    CheckBox->setGeometry(10 + LabelWidth + CheckGap, 9, 60, 20);
    // clicked reports user actions only, so the setChecked in LoadValue does not send the value
    // back through the setter.
    connect(CheckBox, &QCheckBox::clicked, this, [this] { StoreValue(); });
}

TEEEAuswahlFeld* TEEEAuswahlFeld::Add(const QString& caption, const QString& checkCaption, TBoolMethod getter,
                                      TBoolMethod setter)
{
    bool created = false;
    auto* row = Obtain<TEEEAuswahlFeld>(created);
    row->Getter = std::move(getter);
    row->Setter = std::move(setter);
    row->SetCaptions(caption, checkCaption);
    return row;
}

void TEEEAuswahlFeld::SetCaptions(const QString& caption, const QString& checkCaption)
{
    // A caption longer than its column (some languages' are) pushes the
    // check box right instead of running under it.
    Label->setText(caption);
    // A caption 150 pixels wide gives a label of 152 that spans x 10 to 161, and the box lands at
    // 161 + 1 + 5 = 167. A short caption keeps the width of 130 and puts the box at 145.
    Label->resize(std::max(LabelWidth, Label->fontMetrics().horizontalAdvance(caption) + 2), Label->height());
    CheckBox->move(Label->geometry().right() + 1 + CheckGap, CheckBox->y());
    SetCheckCaption(CheckBox, checkCaption, 60);
}

void TEEEAuswahlFeld::LoadValue(const TFLObjectRef& element)
{
    bool value = false;
    Getter(element, value);
    CheckBox->setChecked(value);
}

void TEEEAuswahlFeld::StoreValue()
{
    bool value = CheckBox->isChecked();
    Setter(TPropertyEditor::CurrentElement, value);
}

TEEEAuswahlbox::TEEEAuswahlbox() : Label(MakeLabel(10, 10, 130, 20, QStringLiteral("-"))), ComboBox(new QComboBox(this))
{
    ComboBox->setGeometry(140, 6, 220, 28);
    ComboBox->setEditable(false);
    ComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(ComboBox, &QComboBox::activated, this, [this] { SelectionChanged(); });
}

TEEEAuswahlbox* TEEEAuswahlbox::Add(const QString& caption, const QStringList& words, TIntMethod getter,
                                    TIntMethod setter)
{
    bool created = false;
    auto* row = Obtain<TEEEAuswahlbox>(created);
    if (created) {
        row->Getter = std::move(getter);
        row->Setter = std::move(setter);
    }
    // Filling an emptied list selects its first word, so the row shows the element's value only
    // after the next LoadValue.
    row->ComboBox->clear();
    row->ComboBox->addItems(words);
    row->SetCaption(caption);
    return row;
}

void TEEEAuswahlbox::SetCaption(const QString& caption)
{
    Label->setText(caption);
}

void TEEEAuswahlbox::LoadValue(const TFLObjectRef& element)
{
    ApplyIndex();
    int value = 0;
    Getter(element, value);
    // With three words, 2 selects the last one, while 3 or -1 leaves nothing selected.
    ComboBox->setCurrentIndex(value >= 0 && value < ComboBox->count() ? value : -1);
}

void TEEEAuswahlbox::SelectionChanged()
{
    ApplyIndex();
    int value = ComboBox->currentIndex();
    Setter(TPropertyEditor::CurrentElement, value);
}
