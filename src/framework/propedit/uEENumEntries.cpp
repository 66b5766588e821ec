/*
 * Implements the number rows in two layers: plain base classes own the labels, edits and captions,
 * and templates over int and double own the accessors. Show turns a getter's value into text, and
 * Store parses the text and calls the setter only on success; both leave the conversion to
 * TEENumberText. An edit reports to the virtual StoreValue with itself as sender, and there the
 * layouts part: they differ in which fields they store and in whether they load again.
 */
#include "framework/propedit/uEENumEntries.h"

#include "foundation/uConvert.h"

#include <QLabel>
#include <QLineEdit>

#include <type_traits>

namespace {

// Integers in decimal; reals in the shortest general form (at most 15
// significant digits).
template <typename T>
struct TEENumberText;

// The primary template is only declared, so a row over a type without a specialisation fails to
// compile.
template <>
struct TEENumberText<int> {
    static int Parse(const QString& text, bool& ok) { return uConvert::TextToInt(StdStr(text), ok); }
    static QString Format(int value) { return QString::number(value); }
};

template <>
struct TEENumberText<double> {
    static double Parse(const QString& text, bool& ok) { return uConvert::TextToReal(StdStr(text), ok); }
    static QString Format(double value) { return QStr(uConvert::RealToGeneralText(value)); }
};

// The value starts at zero, which is what the edit shows if the getter assigns nothing.
template <typename T>
void Show(QLineEdit* edit, const TAccessor<T>& getter, const TFLObjectRef& element)
{
    T value{};
    getter(element, value);
    edit->setText(TEENumberText<T>::Format(value));
}

// Stores the edit's number when it is one; true when it was.
template <typename T>
bool Store(const QLineEdit* edit, const TAccessor<T>& setter)
{
    // On a failed parse the setter is not called and the edit is not touched. Whether the bad text
    // stays is up to the caller, which may load the row again.
    bool ok = false;
    T value = TEENumberText<T>::Parse(edit->text(), ok);
    if (ok) {
        setter(TPropertyEditor::CurrentElement, value);
    }
    return ok;
}

} // namespace

// ---- single value ----------------------------------------------------------------

TEEEEinfachFeld::TEEEEinfachFeld()
    : Label(MakeLabel(10, 10, 130, 20, Caption)),
      Edit(MakeEdit(140, 7, 90, 20, QStringLiteral("Input"), [this] { StoreValue(Edit); }))
{
}

void TEEEEinfachFeld::SetCaption(const QString& caption)
{
    Caption = CutCaption(caption, 32);
    Label->setText(caption);
}

template <typename T>
TEEENumFeld<T>* TEEENumFeld<T>::Add(const QString& caption, TAccessor<T> getter, TAccessor<T> setter)
{
    bool created = false;
    // Obtain reports through created whether the row is new. Accessors are taken only then, while
    // the caption is set on every call so that it can change with the language.
    auto* row = Obtain<TEEENumFeld>(created);
    if (created) {
        row->Getter = std::move(getter);
        row->Setter = std::move(setter);
    }
    row->SetCaption(caption);
    return row;
}

template <typename T>
void TEEENumFeld<T>::LoadValue(const TFLObjectRef& element)
{
    Show(Edit, Getter, element);
}

template <typename T>
void TEEENumFeld<T>::StoreValue(QLineEdit*)
{
    // If a setter limits a typed 500 to 100, the reload shows 100. Text that is no number skips
    // the reload and stays for the user to correct.
    if (Store(Edit, Setter)) {
        LoadValue(TPropertyEditor::CurrentElement);
    }
}

// ---- two fields ------------------------------------------------------------------

template <class Base, typename T>
void TEEENumTwo<Base, T>::LoadValue(const TFLObjectRef& element)
{
    // The edits belong to the template parameter Base, so they are found only through this->.
    Show(this->Edit1, Getter1, element);
    Show(this->Edit2, Getter2, element);
}

template <class Base, typename T>
void TEEENumTwo<Base, T>::TakeAccessors(TAccessor<T> getter1, TAccessor<T> setter1, TAccessor<T> getter2,
                                        TAccessor<T> setter2)
{
    Getter1 = std::move(getter1);
    Setter1 = std::move(setter1);
    Getter2 = std::move(getter2);
    Setter2 = std::move(setter2);
}

// ---- pair ------------------------------------------------------------------------

TEEEPaarFeld::TEEEPaarFeld()
    : Label(MakeLabel(10, 10, 130, 20, QStringLiteral("Text0"))),
      Label1(MakeLabel(145, 10, 50, 20, QStringLiteral("Text1"))),
      Label2(MakeLabel(260, 10, 50, 20, QStringLiteral("Text2"))),
      Edit1(MakeEdit(195, 7, 50, 20, QStringLiteral("Input1"), [this] { StoreValue(Edit1); })),
      Edit2(MakeEdit(310, 7, 50, 20, QStringLiteral("Input2"), [this] { StoreValue(Edit2); }))
{
}

void TEEEPaarFeld::SetCaptions(const QString& caption, const QString& caption1, const QString& caption2)
{
    Caption = CutCaption(caption, 32);
    Caption1 = CutCaption(caption1, 10);
    Caption2 = CutCaption(caption2, 10);
    Label->setText(caption);
    Label1->setText(caption1);
    Label2->setText(caption2);
}

template <typename T>
TEEENumPaar<T>* TEEENumPaar<T>::Add(const QString& caption, const QString& caption1, const QString& caption2,
                                    TAccessor<T> getter1, TAccessor<T> setter1, TAccessor<T> getter2,
                                    TAccessor<T> setter2)
{
    bool created = false;
    // The base class depends on T, so an unqualified Obtain would not be looked up in it.
    // TEEENumFeld has a plain base and can do without the qualifier.
    auto* row = TEEEintrag::Obtain<TEEENumPaar>(created);
    if (created) {
        row->TakeAccessors(std::move(getter1), std::move(setter1), std::move(getter2), std::move(setter2));
    }
    row->SetCaptions(caption, caption1, caption2);
    return row;
}

template <typename T>
void TEEENumPaar<T>::StoreValue(QLineEdit* sender)
{
    // Any sender other than Edit1 counts as Edit2, so a third field would need its own branch
    // here.
    if (sender == this->Edit1) {
        Store(this->Edit1, this->Setter1);
    } else {
        Store(this->Edit2, this->Setter2);
    }
    // The reload does not depend on the result of Store. Typing "abc" into a real pair therefore
    // brings the getter's value back, while an integer pair leaves "abc" standing. Both fields are
    // loaded, so a setter that also changes the other value shows its effect.
    if constexpr (std::is_same_v<T, double>) {
        this->LoadValue(TPropertyEditor::CurrentElement);
    }
}

// ---- two values ------------------------------------------------------------------

TEEEDoppelFeld::TEEEDoppelFeld()
    : Label1(MakeLabel(10, 10, 130, 20, QStringLiteral("Text1"))),
      Label2(MakeLabel(200, 10, 310, 20, QStringLiteral("Text2"))),
      Edit1(MakeEdit(140, 7, 50, 20, QStringLiteral("Input1"), [this] { StoreValue(Edit1); })),
      Edit2(MakeEdit(310, 7, 50, 20, QStringLiteral("Input2"), [this] { StoreValue(Edit2); }))
{
}

void TEEEDoppelFeld::SetCaptions(const QString& caption1, const QString& caption2)
{
    Caption1 = CutCaption(caption1, 32);
    Caption2 = CutCaption(caption2, 32);
    Label1->setText(caption1);
    Label2->setText(caption2);
}

template <typename T>
TEEENumDoppel<T>* TEEENumDoppel<T>::Add(const QString& caption1, const QString& caption2, TAccessor<T> getter1,
                                        TAccessor<T> setter1, TAccessor<T> getter2, TAccessor<T> setter2)
{
    bool created = false;
    auto* row = TEEEintrag::Obtain<TEEENumDoppel>(created);
    if (created) {
        row->TakeAccessors(std::move(getter1), std::move(setter1), std::move(getter2), std::move(setter2));
    }
    row->SetCaptions(caption1, caption2);
    return row;
}

template <typename T>
void TEEENumDoppel<T>::StoreValue(QLineEdit*)
{
    // The sender is ignored and the two stores are independent: with "x" and "7" only Setter2
    // runs, with 7. When both are valid, Setter1 runs first, and Setter2 sees the element as
    // Setter1 left it.
    Store(this->Edit1, this->Setter1);
    Store(this->Edit2, this->Setter2);
}

// The member bodies are in this source file, so other files link against these instantiations,
// which the header declares extern. The TEEENumTwo lines are needed because instantiating a
// derived class explicitly does not do the same for its base. A further number type needs a
// TEENumberText specialisation, its lines here and the matching extern lines in the header.
template class TEEENumTwo<TEEEPaarFeld, int>;
template class TEEENumTwo<TEEEPaarFeld, double>;
template class TEEENumTwo<TEEEDoppelFeld, int>;
template class TEEENumTwo<TEEEDoppelFeld, double>;
template class TEEENumFeld<int>;
template class TEEENumFeld<double>;
template class TEEENumPaar<int>;
template class TEEENumPaar<double>;
template class TEEENumDoppel<int>;
template class TEEENumDoppel<double>;
