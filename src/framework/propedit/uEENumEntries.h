#pragma once
// Property rows for numbers: one value, a pair under one caption (x and y,
// width and height, minimum and maximum) and two separately captioned
// values, each for integers and reals. Typed text goes to the setter only
// when it is a valid number; ranges are the setters' business. Whether the
// row shows the stored value again depends on the layout (see StoreValue).
// None of these rows sets the entry index.
#include "framework/propedit/uPropertyEditor.h"

class TEEEEinfachFeld : public TEEEintrag {
public:
    void SetCaption(const QString& caption);
    virtual void StoreValue(QLineEdit* sender) = 0;

    QString Caption;
    QLabel* Label;
    QLineEdit* Edit;

protected:
    TEEEEinfachFeld();
};

// Single value: a valid number is stored, then the row loads again, so it
// shows what the setter kept.
template <typename T>
class TEEENumFeld : public TEEEEinfachFeld {
public:
    static TEEENumFeld* Add(const QString& caption, TAccessor<T> getter, TAccessor<T> setter);
    void LoadValue(const TFLObjectRef& element) override;
    void StoreValue(QLineEdit* sender) override;

    TAccessor<T> Getter;
    TAccessor<T> Setter;

private:
    friend class TEEEintrag;
    TEEENumFeld() = default;
};
using TEEEIntFeld = TEEENumFeld<int>;
using TEEERealFeld = TEEENumFeld<double>;

class TEEEPaarFeld : public TEEEintrag {
public:
    void SetCaptions(const QString& caption, const QString& caption1, const QString& caption2);
    virtual void StoreValue(QLineEdit* sender) = 0;

    QString Caption;
    QString Caption1;
    QString Caption2;
    QLabel* Label;
    QLabel* Label1;
    QLabel* Label2;
    // An element may disable these and write into them (a size that
    // follows from a picture, for example).
    QLineEdit* Edit1;
    QLineEdit* Edit2;

protected:
    TEEEPaarFeld();
};

// The four accessors of a row with two number fields, and its loading.
template <class Base, typename T>
class TEEENumTwo : public Base {
public:
    void LoadValue(const TFLObjectRef& element) override;

    TAccessor<T> Getter1;
    TAccessor<T> Setter1;
    TAccessor<T> Getter2;
    TAccessor<T> Setter2;

protected:
    void TakeAccessors(TAccessor<T> getter1, TAccessor<T> setter1, TAccessor<T> getter2, TAccessor<T> setter2);
};

// Pair: only the field that finished is stored. An integer pair keeps the
// typed text; a real pair always loads both fields again.
template <typename T>
class TEEENumPaar : public TEEENumTwo<TEEEPaarFeld, T> {
public:
    static TEEENumPaar* Add(const QString& caption, const QString& caption1, const QString& caption2,
                            TAccessor<T> getter1, TAccessor<T> setter1, TAccessor<T> getter2,
                            TAccessor<T> setter2);
    void StoreValue(QLineEdit* sender) override;

private:
    friend class TEEEintrag;
    TEEENumPaar() = default;
};
using TEEEIntPaar = TEEENumPaar<int>;
using TEEERealPaar = TEEENumPaar<double>;

class TEEEDoppelFeld : public TEEEintrag {
public:
    void SetCaptions(const QString& caption1, const QString& caption2);
    virtual void StoreValue(QLineEdit* sender) = 0;

    QString Caption1;
    QString Caption2;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;

protected:
    TEEEDoppelFeld();
};

// Two values: either field finishing stores both, each when valid; the
// fields keep the typed texts.
template <typename T>
class TEEENumDoppel : public TEEENumTwo<TEEEDoppelFeld, T> {
public:
    static TEEENumDoppel* Add(const QString& caption1, const QString& caption2, TAccessor<T> getter1,
                              TAccessor<T> setter1, TAccessor<T> getter2, TAccessor<T> setter2);
    void StoreValue(QLineEdit* sender) override;

private:
    friend class TEEEintrag;
    TEEENumDoppel() = default;
};
using TEEEIntDoppel = TEEENumDoppel<int>;
using TEEERealDoppel = TEEENumDoppel<double>;

extern template class TEEENumTwo<TEEEPaarFeld, int>;
extern template class TEEENumTwo<TEEEPaarFeld, double>;
extern template class TEEENumTwo<TEEEDoppelFeld, int>;
extern template class TEEENumTwo<TEEEDoppelFeld, double>;
extern template class TEEENumFeld<int>;
extern template class TEEENumFeld<double>;
extern template class TEEENumPaar<int>;
extern template class TEEENumPaar<double>;
extern template class TEEENumDoppel<int>;
extern template class TEEENumDoppel<double>;
