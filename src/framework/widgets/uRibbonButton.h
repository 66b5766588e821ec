#pragma once
// The program's owner-drawn push button: a vertical colour gradient inside a
// one-pixel frame, a picture with one transparent colour and a caption, side
// by side or stacked. It lights up under the mouse, looks pressed while held
// (also while Enter is held), shows a blue frame while it has the focus and
// clicks once per Enter press.
#include "foundation/uTypes.h"

#include <QImage>
#include <QString>
#include <QWidget>

class TRibbonButton : public QWidget {
    Q_OBJECT
public:
    static constexpr TColor NormalTop = 0xEEEEEE;
    static constexpr TColor NormalBottom = 0xE2E2E2;
    static constexpr TColor HoverTop = 0xFEF1E0;
    static constexpr TColor HoverBottom = 0xFEEFDA;
    static constexpr TColor PressedTop = 0xFDE2BD;
    static constexpr TColor PressedBottom = 0xFDDCB0;
    static constexpr TColor NormalFrame = 0xB4B4B4;
    static constexpr TColor HoverFrame = 0xD0A886;
    static constexpr TColor PressedFrame = 0xD0A886;
    static constexpr TColor FocusFrame = 0xD99D00;

    explicit TRibbonButton(QWidget* owner = nullptr);

    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& picture);
    TColor Alpha() const { return FAlpha; }
    void SetAlpha(TColor alpha);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);

    // Plain layout values, used at the next paint.
    int TextLeft = 30;
    int TextTop = 30;
    int PicLeft = 1;
    int PicTop = 1;
    bool AlignHorz = true;

    // Takes the focus, then fires clicked.
    void Click();

signals:
    void clicked();
    void mouseDown(QMouseEvent* event);
    void mouseUp(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UseColours(TColor top, TColor bottom, TColor frame);
    void RefreshPictureBitmap();
    void ComposeBuffer();

    TColor CurTop = NormalTop;
    TColor CurBottom = NormalBottom;
    TColor CurFrame = NormalFrame;
    TColor FAlpha = 0x000000;
    QImage FPicture;
    QImage PictureBitmap; // the picture with its Alpha colour cleared
    QImage Buffer;
    QString FCaption;
    bool Pressed = false;
    bool Hover = false;
    bool KeyHeld = false;
};
