#pragma once
// Property rows that choose instead of type: a captioned check box for a
// flag, and a drop-down over a word list whose value is the position of the
// chosen word (word n stands for value n).
#include "framework/propedit/uPropertyEditor.h"

#include <QStringList>

class QCheckBox;
class QComboBox;

class TEEEAuswahlFeld : public TEEEintrag {
public:
    static constexpr int LabelWidth = 130;
    static constexpr int CheckGap = 5;

    static TEEEAuswahlFeld* Add(const QString& caption, const QString& checkCaption, TBoolMethod getter,
                                TBoolMethod setter);
    void SetCaptions(const QString& caption, const QString& checkCaption);
    void LoadValue(const TFLObjectRef& element) override;
    // Runs when the user toggles the box.
    void StoreValue();

    QLabel* Label;
    QCheckBox* CheckBox;
    TBoolMethod Getter;
    TBoolMethod Setter;

private:
    friend class TEEEintrag;
    TEEEAuswahlFeld();
};

class TEEEAuswahlbox : public TEEEintrag {
public:
    // The words are copied on every build, so a language switch shows the
    // caller's refilled list.
    static TEEEAuswahlbox* Add(const QString& caption, const QStringList& words, TIntMethod getter, TIntMethod setter);
    void SetCaption(const QString& caption);
    void LoadValue(const TFLObjectRef& element) override;

    QLabel* Label;
    QComboBox* ComboBox;
    TIntMethod Getter;
    TIntMethod Setter;

private:
    friend class TEEEintrag;
    TEEEAuswahlbox();
    void SelectionChanged();
};
