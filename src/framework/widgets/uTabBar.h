#pragma once
// The main tab bar: a strip of owner-drawn page tabs at the top of the main
// window. Each tab paints one of two prepared pictures, a raised white one
// when selected and a grey gradient one when not. The bar knows nothing of
// what its tabs mean; it reports a new selection through OnChange.
#include "foundation/uTypes.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class TTabElement : public QWidget {
public:
    explicit TTabElement(QWidget* bar);

    int Index = 0;
    bool Active = false;
    QString Caption;
    QImage InactiveBitmap;
    QImage ActiveBitmap;

    // Draws both pictures for the tab's current (unselected) size.
    void PrepareBitmaps();

    std::function<void(TTabElement*)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class TTabBar : public QWidget {
public:
    static constexpr TColor EdgeColor = 0x8F8F8F;

    TTabBar(QWidget* owner, int count);

    // Written by the owner before UpdateLayout.
    std::vector<int> Widths;
    std::vector<QString> Captions;
    std::function<void(TTabBar*)> OnChange;

    int TabIndex() const { return FTabIndex; }
    int Count() const { return static_cast<int>(Tabs.size()); }
    TTabElement* Tab(int index) const { return Tabs.at(static_cast<std::size_t>(index)); }
    const std::vector<int>& Positions() const { return FPositions; }

    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    // Background, positions, captions and pictures; raises the selected tab
    // without firing OnChange.
    void UpdateLayout();
    // Selects a tab by program and fires OnChange; ignored for the current
    // index and for indices outside the bar.
    void SetTabIndex(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RebuildBackground();
    void TabMouseDown(TTabElement* tab);
    void ChangeTo(int index);
    void PlaceUnselected(int index);
    void PlaceSelected(int index);
    void SelectTab(int index);
    void DeselectTab(int index);

    std::vector<TTabElement*> Tabs;
    std::vector<int> FPositions;
    QImage Background;
    TColor FColor = 0xC0C0C0;
    int FTabIndex = 0;
};
