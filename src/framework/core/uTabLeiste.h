#pragma once
// The sheet tab strip below the sheets: one tab per sheet, drawn by the
// program itself, a left and a right scroll arrow and a filler. A
// click selects a sheet; the right-click menu adds, deletes, moves and
// renames sheets. The active tab is drawn wider in the current sheet's colour
// and overlaps its left neighbour with a slanted edge. The strip also answers
// the formula function "sheet", which may run on a port thread.
#include "formula/uFunctionBase.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uSheetTabStrip.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class TTabLeiste;

// The strip's own texts.
namespace utableiste {
inline constexpr TKeyedText snew{"utableiste.snew", "Neues Blatt"};
inline constexpr TKeyedText sdelete{"utableiste.sdelete", "Blatt Löschen"};
inline constexpr TKeyedText stoleft{"utableiste.stoleft", "Nach Links"};
inline constexpr TKeyedText storight{"utableiste.storight", "Nach Rechts"};
inline constexpr TKeyedText srename{"utableiste.srename", "Umbenennen"};
inline constexpr TKeyedText stlblatt{"utableiste.stlblatt", "Blatt"};
inline constexpr TKeyedText Texts[] = {snew, sdelete, stoleft, storight, srename, stlblatt};
} // namespace utableiste

class TTab : public QWidget {
public:
    TTab(TTabLeiste* strip, const QString& caption);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // Bold caption width + Height div 2 + 6, within 80 .. 200.
    int NeededWidth() const;

    QImage Face;
    bool Active = false;
    int DownX = 0;
    int DownY = 0;
    Qt::MouseButton DownButton = Qt::NoButton;
    bool Moved = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PaintActive(QImage& face);
    void PaintInactive(QImage& face);
    TTabLeiste* const FStrip;
    QString FCaption;
};

class TTabDummy : public QWidget {
public:
    TTabDummy(TTabLeiste* strip);
    QImage Face;
    bool AtStart = true; // no tab hidden to the left
    void SetAtStart(bool atStart);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TTabLeiste* const FStrip;
};

class TTabArrow : public QWidget {
public:
    static constexpr int ArrowWidth = 21;
    static constexpr int ArrowHeight = 20;
    TTabArrow(QWidget* parent, int direction);
    int Direction() const { return FDirection; }
    bool ArrowEnabled() const { return FEnabled; }
    void SetArrowEnabled(bool enabled);
    // "aktiv_links", "inaktiv_links", "aktiv_rechts" or "inaktiv_rechts".
    QString ImageName() const;
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int FDirection;
    bool FEnabled = false;
};

class TTabLeiste : public QWidget, public TSheetTabStrip {
public:
    static constexpr TColor StripColor = 0xE4E4E4;
    static constexpr TColor DefaultTabColor = 0xD2EAEC;

    explicit TTabLeiste(QWidget* owner);
    ~TTabLeiste() override;

    // --- TSheetTabStrip ---
    QString GetCaption(int index) const override;
    void SetCaption(int index, const QString& caption) override;
    void AddTab() override;
    void SetActiveTab(int index) override;
    int ActiveIndex() const override { return FActiveIndex; }
    void SetTabColor(TColor color) override;
    void ResetTabs() override;

    // Places the strip along the bottom of its parent (left 0, 21 pixels
    // above the bottom edge, full width, 20 high) and keeps it there when the
    // parent is resized.
    void AnchorToHost();

    // --- menu commands on PopupTab ---
    void DeleteTab();
    void MoveTabLeft();
    void MoveTabRight();
    void RenameTab();
    void LangUpdate();

    // --- layout ---
    void UpdateTabWidths();
    // Measures the tabs and shows those that fit from FirstVisible on.
    // While a project loads, each sheet adds, names and activates a tab,
    // and arranging each time would measure every tab once per sheet: the
    // strip is arranged once when the load ends (FinishLoad).
    void Arrange();
    void FinishLoad() override;
    void ScrollTo(int first);
    int FirstForLast(int last) const;
    int FirstToShow(int target) const;
    void RightArrowClick();
    void LeftArrowClick();
    void DummyClick();

    // Called by the tabs.
    void TabPressed();
    void TabReleased(TTab* tab, Qt::MouseButton button, const QPoint& global);
    void FinishRename();

    int IndexOf(const TTab* tab) const;
    int TabCount() const { return static_cast<int>(TabList.size()); }
    TTab* Tab(int index) const;

    // Face colour of the active tab, read by every tab when it paints.
    static TColor SharedTabColor();

    int PrevIndex = 0;
    TColor TabColor = DefaultTabColor;
    int Overlap = 0;
    bool Initialized = false;
    std::vector<TTab*> TabList;
    QMenu* Popup = nullptr;
    QAction* MenuNew = nullptr;
    QAction* MenuDelete = nullptr;
    QAction* MenuToLeft = nullptr;
    QAction* MenuToRight = nullptr;
    QAction* MenuRename = nullptr;
    QPointer<TTab> PopupTab;
    TTabDummy* Dummy = nullptr;
    TTabArrow* LeftArrow = nullptr;
    TTabArrow* RightArrow = nullptr;
    QLineEdit* RenameEdit = nullptr;
    int FirstVisible = 0;
    int LastVisible = 0;
    bool FArrangeAfterLoad = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Answers the formula function "sheet" from values that the GUI thread
    // keeps; a switch is posted to the strip and made later in the GUI thread.
    class TSheetSwitch : public TSheetHook {
    public:
        explicit TSheetSwitch(TTabLeiste& strip) : FStrip(strip) {}
        int SheetCount() const noexcept override { return Count.load(); }
        int ActiveSheet() const noexcept override { return Active.load() + 1; }
        void RequestActiveTab(int index) override;
        std::atomic<int> Count{1};
        std::atomic<int> Active{0};

    private:
        TTabLeiste& FStrip;
    };

    void BuildMenu();
    void FollowHost();
    void PublishState();
    int SelectableCount() const;
    void ActivateTab(int index, bool active);

    int FActiveIndex = 0;
    bool FAnchored = false;
    QPointer<TTab> FRenameTab;
    TSheetSwitch FSheetSwitch{*this};
};

namespace uTabLeiste {
// The four arrow pictures, 21 x 20.
QImage ArrowImage(const QString& name);
} // namespace uTabLeiste
