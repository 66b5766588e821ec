#pragma once
// A container painted in its colour inside a thin grey frame with a white
// inner line: the look of a raised tool bar. Children are placed on it like
// on any panel.
#include "foundation/uTypes.h"

#include <QImage>
#include <QWidget>

class TFramePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr TColor FrameColor = 0xB3ADAB;
    static constexpr TColor InnerLineColor = 0xFFFFFF;

    explicit TFramePanel(QWidget* parent = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor FColor = 0xF0F0F0;
    QImage Buffer; // each paint is composed here, then drawn in one step
};
