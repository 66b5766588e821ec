#pragma once
// Property rows for texts: a caption and a one-line edit, optionally with a
// check box for a flag that belongs to the text (whether the name, the rule
// or the output channel shows on the element). Texts go to the setter as
// typed; a rule is checked only when the formulas are compiled.
#include "framework/propedit/uPropertyEditor.h"

class QCheckBox;

class TEEEZeichenfeld : public TEEEintrag {
public:
    static TEEEZeichenfeld* Add(const QString& caption, TStringMethod getter, TStringMethod setter);
    void SetCaption(const QString& caption);
    void LoadValue(const TFLObjectRef& element) override;

    QLabel* Label;
    QLineEdit* Edit;
    TStringMethod Getter;
    TStringMethod Setter;

private:
    friend class TEEEintrag;
    TEEEZeichenfeld();
    void OnEditDone();
};

// A text with a check box. Finishing the text stores only the text; a click
// on the box stores only the flag.
class TEEEZeichenUAuswahl : public TEEEintrag {
public:
    static TEEEZeichenUAuswahl* Add(const QString& caption, const QString& checkCaption, TStringMethod getter,
                                    TStringMethod setter, TBoolMethod boolGetter, TBoolMethod boolSetter);
    static void SetCaptions(TEEEZeichenUAuswahl* row, const QString& caption, const QString& checkCaption);
    void LoadValue(const TFLObjectRef& element) override;

    QLabel* Label;
    QLineEdit* Edit;
    QCheckBox* CheckBox;
    TStringMethod Getter;
    TStringMethod Setter;
    TBoolMethod BoolGetter;
    TBoolMethod BoolSetter;

protected:
    friend class TEEEintrag;
    TEEEZeichenUAuswahl();
    template <class Row>
    static Row* AddAs(const QString& caption, const QString& checkCaption, TStringMethod getter,
                      TStringMethod setter, TBoolMethod boolGetter, TBoolMethod boolSetter);
    void OnEditDone(QObject* sender);
};

// The input rule with its "show" flag, on light blue.
class TEEEEingangUAuswahl : public TEEEZeichenUAuswahl {
public:
    static constexpr TColor RowColor = 0xFEEDDC;
    static TEEEEingangUAuswahl* Add(TStringMethod getter, TStringMethod setter, TBoolMethod boolGetter,
                                    TBoolMethod boolSetter);
    QLabel* EqualsLabel;

private:
    friend class TEEEintrag;
    TEEEEingangUAuswahl();
};

// The output channel with its "show" flag, on light green.
class TEEEAusgangUAuswahl : public TEEEZeichenUAuswahl {
public:
    static constexpr TColor RowColor = 0xDCFEDF;
    static TEEEAusgangUAuswahl* Add(TStringMethod getter, TStringMethod setter, TBoolMethod boolGetter,
                                    TBoolMethod boolSetter);
    QLabel* EqualsLabel;

private:
    friend class TEEEintrag;
    TEEEAusgangUAuswahl();
};

// An input rule without a check box; TEEEAusgang::Add makes the same row as
// an output channel.
class TEEEEingang : public TEEEintrag {
public:
    static constexpr TColor InputColor = 0xFEEDDC;
    static TEEEEingang* Add(TStringMethod getter, TStringMethod setter);
    static void SetCaption(TEEEEingang* row, const QString& caption);
    void LoadValue(const TFLObjectRef& element) override;

    QLabel* Label;
    QLabel* EqualsLabel;
    QLineEdit* Edit;
    TStringMethod Getter;
    TStringMethod Setter;

protected:
    friend class TEEEintrag;
    friend class TEEEAusgang;
    TEEEEingang();
    static TEEEEingang* AddRow(TStringMethod getter, TStringMethod setter);
    void OnEditDone();
};

class TEEEAusgang : public TEEEEingang {
public:
    static constexpr TColor OutputColor = 0xDCFEDF;
    static TEEEEingang* Add(TStringMethod getter, TStringMethod setter);
};
