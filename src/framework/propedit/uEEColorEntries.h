#pragma once
// Property rows for a colour and for a font. A colour is typed as a decimal
// or "$" hexadecimal number or picked in the colour dialog; a font's name
// and size are typed or picked in the font dialog, its colour in a colour
// dialog. Every complete value is stored at once.
#include "framework/propedit/uPropertyEditor.h"

// A clickable colour swatch: a rectangle in the colour, framed in grey.
class TEEColorShape : public QWidget {
public:
    static constexpr TColor PenColor = 0xB4B4B4;
    static constexpr TColor InitialColor = 0x4080FF;

    TEEColorShape(QWidget* parent, std::function<void()> click);
    TColor BrushColor() const { return FColor; }
    void SetBrushColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> Click;
    TColor FColor = InitialColor;
};

class TEEEFarbe : public TEEEintrag {
public:
    static TEEEFarbe* Add(const QString& caption, TColorMethod getter, TColorMethod setter);
    void SetCaption(const QString& caption);
    void LoadValue(const TFLObjectRef& element) override;
    void PickClick();

    QString Caption;
    QLabel* Label;
    QLineEdit* Edit;
    TEEColorShape* ColorShape;
    TRibbonButton* PickButton;
    TColor DialogColor = 0; // the colour the dialog opens with
    TColorMethod Getter;
    TColorMethod Setter;

private:
    friend class TEEEintrag;
    TEEEFarbe();
    void OnEditDone();
};

class TEEEFont : public TEEEintrag {
public:
    static constexpr int SizeBelowOne = 9;

    static TEEEFont* Add(const QString& caption, TFontMethod getter, TFontMethod setter);
    void SetCaption(const QString& caption);
    void LoadValue(const TFLObjectRef& element) override;
    void FontClick();
    void ColorClick();

    QString Caption;
    QLabel* Label;
    QLineEdit* NameEdit;
    QLineEdit* SizeEdit;
    TEEColorShape* ColorShape;
    TRibbonButton* FontButton;
    uDrawHelpers::TBRFont WorkingFont; // the font dialog's font
    TColor DialogColor = 0;            // the colour dialog keeps its last colour
    TFontMethod Getter;
    TFontMethod Setter;

private:
    friend class TEEEintrag;
    TEEEFont();
    void OnEditDone();
    void ApplyFontDialog(uDrawHelpers::TBRFont chosen);
    void ApplyColorDialog(TColor chosen);
    void ShowFontColor(TColor color);
};
