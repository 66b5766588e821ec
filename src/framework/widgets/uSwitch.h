#pragma once
// A push switch with two painted looks: released (raised light-grey face) and
// pressed (sunken light-blue face), the caption centred on either. The switch
// never changes its own state; its owner decides through SetPressed and
// learns about clicks through the clicked signal.
#include <QImage>
#include <QString>
#include <QWidget>

class TSwitch : public QWidget {
    Q_OBJECT
public:
    static constexpr int StatePressed = 1;
    static constexpr int StateReleased = 2;

    explicit TSwitch(QWidget* owner = nullptr);

    int State() const { return FState; }
    bool Pressed() const { return FPressed; }
    // Changes the look and repaints at once, but only when the value differs.
    void SetPressed(bool value);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);

    // The owner's number for this switch (its index in a switch bar).
    int Tag = 0;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A quick second click counts as a further single click.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void DrawReleasedFace(QImage& face) const;
    void DrawPressedFace(QImage& face) const;
    void DrawCaption(QImage& face) const;

    int FState = StateReleased;
    QImage ReleasedBitmap;
    QImage PressedBitmap;
    bool FPressed = false;
    QString FCaption;
    bool FMouseDown = false;
};
