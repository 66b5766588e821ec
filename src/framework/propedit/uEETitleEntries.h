#pragma once
// Property rows without a value of their own: titles, the title with the
// element's "active" check box, a one-pixel separator line and a block of
// description text.
#include "framework/propedit/uPropertyEditor.h"

class QCheckBox;
class QPlainTextEdit;

// A bold title.
class TEEETitel : public TEEEintrag {
public:
    static TEEETitel* Add(const QString& caption);
    virtual void SetCaption(const QString& caption);

    QString Caption; // the first 32 characters
    QLabel* Label;

protected:
    friend class TEEEintrag;
    TEEETitel();
    template <class Row>
    static Row* AddAs(const QString& caption);
};

// A title that shows its (cut) caption followed by the entry index the page
// was opened with.
class TEEEIndexTitel : public TEEETitel {
public:
    static TEEEIndexTitel* Add(const QString& caption);
    void LoadValue(const TFLObjectRef& element) override;

private:
    friend class TEEEintrag;
    TEEEIndexTitel() = default;
};

// A title in normal weight.
class TEEESubTitel : public TEEETitel {
public:
    static TEEESubTitel* Add(const QString& caption);
    void SetCaption(const QString& caption) override;

private:
    friend class TEEEintrag;
    TEEESubTitel() = default;
};

// The title with the element's "active" box: the getter and setter are the
// element's disabled flag. An inactive element greys its title and every
// row from the third on.
class TEEETitelActive : public TEEEintrag {
public:
    static constexpr TColor ActiveColor = 0x000000;
    static constexpr TColor InactiveColor = 0x808080;

    static TEEETitelActive* Add(const QString& caption, TBoolMethod getter, TBoolMethod setter);
    void SetCaption(const QString& caption);
    void LoadValue(const TFLObjectRef& element) override;

    QString Caption;
    QLabel* Label;
    QCheckBox* CheckBox;
    TBoolMethod Getter;
    TBoolMethod Setter;

private:
    friend class TEEEintrag;
    TEEETitelActive();
    void ShowActive(bool active);
    void CheckBoxChanged();
};

// A separator one pixel high.
class TEEELinie : public TEEEintrag {
public:
    static constexpr TColor LineColor = 0xC0C0C0;
    static TEEELinie* Add();

    QFrame* Line;

private:
    friend class TEEEintrag;
    TEEELinie();
};

// A read-only block of text of a given height; a carriage return starts a
// new line.
class TEEEBeschreibung : public TEEEintrag {
public:
    static TEEEBeschreibung* Add(int height, const QString& text);
    void SetText(int height, const QString& text);

    QPlainTextEdit* Memo;

private:
    friend class TEEEintrag;
    TEEEBeschreibung();
};
