#pragma once
// Rows that open pages, and the value table. One page serves every member
// of a numbered property (curve 1 to 10, axis 1 to 6): each opening row
// carries the member's number as its index and writes it into
// TFileLoad::EntryIndex before the page loads, so the page's rows address
// that member until another indexed row writes the index.
#include "framework/propedit/uEEColorEntries.h"

#include <QStringList>

#include <vector>

class QTableWidget;

// An accessor that delivers the address of an array of doubles held by the
// object.
using TRealArrayMethod = TAccessor<const std::vector<double>*>;

// A caption and an arrow that opens SubListing.
class TEEESubLister : public TEEEintrag {
public:
    static TEEESubLister* Add(const QString& caption);
    void SetCaption(const QString& caption);
    void OpenClick();

    QLabel* Label;
    TEESubListing* SubListing = nullptr; // set by the caller after Add
    TRibbonButton* OpenButton;

private:
    friend class TEEEintrag;
    TEEESubLister();
};

// One curve on one row: its input rule, its colour and an arrow to the
// curve's page.
class TEEEEingColSub : public TEEEintrag {
public:
    static constexpr TColor RowColor = 0xFEEDDC;

    static TEEEEingColSub* Add(const QString& caption, TStringMethod sourceGetter, TStringMethod sourceSetter,
                               TColorMethod colorGetter, TColorMethod colorSetter);
    void SetCaption(const QString& caption);
    void LoadValue(const TFLObjectRef& element) override;
    void OpenClick();
    void ColorClick();

    QLabel* Label;
    QLabel* EqualsLabel;
    QLineEdit* SourceEdit;
    TEEColorShape* ColorShape;
    TEESubListing* SubListing = nullptr;
    TRibbonButton* OpenButton;
    TColor DialogColor = 0; // the dialog opens with its last colour
    TStringMethod SourceGetter;
    TStringMethod SourceSetter;
    TColorMethod ColorGetter;
    TColorMethod ColorSetter;

private:
    friend class TEEEintrag;
    TEEEEingColSub();
    void OnEditDone();
};

// A read-only table of X and Y values under a status line; it fills its page.
class TEEEArrayViewer : public TEEEintrag {
public:
    static TEEEArrayViewer* Add(TStringMethod textGetter, TRealArrayMethod xGetter, TRealArrayMethod yGetter);
    void LoadValue(const TFLObjectRef& element) override;

    TStringMethod TextGetter;
    TRealArrayMethod XGetter;
    TRealArrayMethod YGetter;
    QStringList XLines; // column texts, the title first
    QStringList YLines;
    QLabel* Label;
    QTableWidget* Grid;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TEEEintrag;
    TEEEArrayViewer();
    void FillPage();
};
