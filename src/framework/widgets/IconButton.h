#pragma once
// A flat picture button without text: the picture is stretched to the button
// less a one-pixel margin, one picture colour shows the button colour through,
// the button lights up under the mouse and looks pressed while held.
#include "foundation/uTypes.h"

#include <QFrame>
#include <QImage>
#include <QString>

class TIconButton : public QFrame {
    Q_OBJECT
public:
    static constexpr TColor HoverColor = 0xFBEDD2;
    static constexpr TColor PressedColor = 0xFAE7C2;

    explicit TIconButton(QWidget* owner = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    // The picture colour drawn transparent.
    TColor Alpha() const { return FAlpha; }
    void SetAlpha(TColor alpha);

    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& picture);

    // Kept with the button's settings; the button does not draw it.
    QString Caption;

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void RebuildBuffer();
    void SetLowered(bool lowered);

    TColor FColorBeforeHover;
    TColor FColorBeforePress;
    TColor FAlpha = 0;
    QImage FPicture;
    QImage FBuffer;
    TColor FColor;
    bool FLeftDown = false;
};
