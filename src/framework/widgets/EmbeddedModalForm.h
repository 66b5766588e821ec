#pragma once
// Dialogs shown modally inside the main window instead of as windows of
// their own: the manager covers the window with a pale snapshot of it, docks
// the dialog's form in a centred box with an optional title bar above and an
// optional button bar below, and runs a local event loop until the user
// confirms or cancels.
#include <QFrame>
#include <QPointer>
#include <QSize>
#include <QString>

class QEventLoop;
class QLabel;
class QPushButton;
class QScrollArea;
class TEmbeddedModalFormItem;

class TEmbeddedModalFormManager : public QFrame {
    Q_OBJECT
public:
    static constexpr int TitleBarHeight = 35;
    static constexpr int ButtonBarHeight = 50;
    // Room left free above and below a form too tall for the window.
    static constexpr int VerticalReserve = 160;

    // The owner is the main window; the manager covers it.
    explicit TEmbeddedModalFormManager(QWidget* owner);
    ~TEmbeddedModalFormManager() override;

    // Shows the item's form and returns true when the user confirmed. A call
    // while another dialog shows returns false at once.
    bool ShowModal(TEmbeddedModalFormItem& item);
    // Ends the shown dialog with the result false.
    void CancelModal();

    // The panel that gets the focus back when a dialog closes.
    void SetContentPanel(QWidget* panel) { FContentPanel = panel; }

    QLabel* Image() const { return FImage; }
    QScrollArea* ScrollBox() const { return FScrollBox; }
    QFrame* Shadow() const { return FShadow; }
    QFrame* ButtonBar() const { return FButtonBar; }
    QFrame* TitleBar() const { return FTitleBar; }
    QPushButton* ButtonOK() const { return FButtonOK; }
    QPushButton* ButtonClose() const { return FButtonClose; }
    QLabel* TitleLabel() const { return FTitleLabel; }
    TEmbeddedModalFormItem* CurrentItem() const { return FCurrentItem; }
    bool Done() const { return FDone; }
    bool ModalResult() const { return FModalResult; }
    bool Showing() const { return FLooping; }

    // Docks a form in the scroll box without showing it (used by the items).
    void AdoptForm(QWidget* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Present(const TEmbeddedModalFormItem& item, QWidget* form);
    void TakeSnapshot();
    void LayoutBox(const TEmbeddedModalFormItem& item, QSize formSize);
    void ApplyItem(const TEmbeddedModalFormItem& item);
    void PlaceInScrollBox(QWidget* form);
    void WatchKeys(QWidget* form);
    // False when the manager was destroyed while the loop ran.
    bool RunLoop();
    void Finish(bool result);
    void CleanUp(QWidget* form);

    QLabel* FImage;
    QScrollArea* FScrollBox;
    QFrame* FShadow;
    QFrame* FButtonBar;
    QFrame* FTitleBar;
    QPushButton* FButtonOK;
    QPushButton* FButtonClose;
    QLabel* FTitleLabel;
    TEmbeddedModalFormItem* FCurrentItem = nullptr;
    bool FDone = true;
    bool FModalResult = false;
    bool FLooping = false;
    QEventLoop* FLoop = nullptr;
    QPointer<QWidget> FContentPanel;
};

// One dialog: a form bound to a manager with its button and title options.
class TEmbeddedModalFormItem {
public:
    // Docks the form in the manager. A missing manager or form is reported in
    // a message box; such an item stays unusable and its Execute returns false.
    TEmbeddedModalFormItem(TEmbeddedModalFormManager* manager, QWidget* form);

    bool Execute();

    QWidget* Form() const { return FForm; }
    TEmbeddedModalFormManager* Manager() const { return FManager; }
    bool Usable() const { return FUsable; }
    // The form's size when the item was made; a form never shows smaller.
    QSize DesignSize() const { return FDesignSize; }

    bool ShowOK = true;
    bool ShowClose = false;
    bool ShowTitle = false;
    QString CaptionOK = QStringLiteral("OK");
    QString CaptionClose = QStringLiteral("Close");
    QString Title;

private:
    QPointer<QWidget> FForm;
    QPointer<TEmbeddedModalFormManager> FManager;
    QSize FDesignSize;
    bool FUsable = false;
};
