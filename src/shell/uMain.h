#pragma once
// The program's only top-level window: the top area with the file buttons,
// the connection status, the extras button, the main tab bar (placed by
// start-up) and the ribbon of five pages; below it the page area Panel1 with
// the property and channel-table panels at its right edge. Its handlers are
// thin: each calls one operation of another part of the program.
#include "foundation/uNotifys.h"
#include "foundation/uTypes.h"
#include "framework/core/uElementClass.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class TFileKeys;
class TIconButton;
class TRibbonButton;
class TRibbonScroller;

class TMainForm : public QWidget, public TNotifys::TView {
public:
    static constexpr int DesignWidth = 974;
    static constexpr int DesignHeight = 509;
    static constexpr int MenueHeight = 120;

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Lays the areas out for the window's width and the view in force.
    void LayoutRightEdge();
    // Where the connection marker sits in the top area: its distance from
    // the right edge and its top, kept through resizes.
    void SetAlivePlace(int rightGap, int top);

    // ---- top-level areas ----
    QWidget* Menue = nullptr;
    QWidget* Panel1 = nullptr;
    QFrame* PanelProperties = nullptr;
    QFrame* PanelChannelArea = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QFrame* FullWindowMenu = nullptr;
    QFrame* FullScreenMenu = nullptr;

    // ---- inside Menue ----
    TIconButton* IconButtonNeu = nullptr;
    TIconButton* IconButtonOeffnen = nullptr;
    TIconButton* IconButtonSaveAs = nullptr;
    TIconButton* IconButtonSave = nullptr;
    TIconButton* IconButtonExtras = nullptr;
    QFrame* ConnectStatus3 = nullptr;
    QLabel* StatusLabel = nullptr;
    QFrame* Alive = nullptr;
    TRibbonScroller* MenueStrip = nullptr;
    QStackedWidget* MenueBar = nullptr;
    QWidget* PageRun = nullptr;
    QWidget* PageEdit = nullptr;
    QWidget* PageConsole = nullptr;
    QWidget* PageTerm = nullptr;
    QWidget* PageInterface = nullptr;

    // ---- run page ----
    TRibbonButton* ButtonConnect = nullptr;
    TRibbonButton* ButtonDisconnect = nullptr;
    TRibbonButton* ButtonValReset = nullptr;
    QLineEdit* EditSimulateRecv = nullptr;
    QLineEdit* EditSimulateSend = nullptr;
    TRibbonButton* BitBtnRecvSimu = nullptr;
    TRibbonButton* BitBtnSendSimu = nullptr;
    QWidget* PanelRecvSimu = nullptr;
    QWidget* PanelSendSimu = nullptr;
    QCheckBox* CheckBoxCompileState = nullptr;
    TRibbonButton* ButtonFullWindow = nullptr;
    TRibbonButton* ButtonFullScreen = nullptr;
    QLabel* LabelNotifySendLoss = nullptr;
    QLabel* LabelNotifyRecvLoss = nullptr;
    QLabel* LabelNotifyConnLost = nullptr;

    // ---- edit page ----
    TRibbonButton* ButtonDelete = nullptr;
    TRibbonButton* ButtonInstAD = nullptr;
    TRibbonButton* ButtonInstChart = nullptr;
    TRibbonButton* ButtonInstText = nullptr;
    TRibbonButton* ButtonInstSwitches = nullptr;
    TRibbonButton* ButtonInstOpt = nullptr;
    TRibbonButton* ButtonInstExt = nullptr;
    TRibbonButton* ButtonInstBmp = nullptr;
    QMenu* Popup_AnalogDigital = nullptr;
    QMenu* Popup_Diagramme = nullptr;
    QMenu* Popup_Textinstrum = nullptr;
    QMenu* Popup_Schaltinstrum = nullptr;
    QMenu* Popup_Optische = nullptr;
    QMenu* Popup_Erweitert = nullptr;
    QMenu* Popup_BmpInstr = nullptr;
    TRibbonButton* ButtonKanalliste = nullptr;
    TRibbonButton* ButtonHintergrund = nullptr;

    // ---- console page ----
    QCheckBox* CheckBoxConsActive = nullptr;
    TRibbonButton* ButtonClear1 = nullptr;
    TRibbonButton* ButtonConnect2 = nullptr;
    TRibbonButton* ButtonDisconnect2 = nullptr;
    QFrame* ConsFontColor = nullptr;
    QFrame* ConsBackColor = nullptr;
    TRibbonButton* ButtonConsFont = nullptr;
    QCheckBox* CheckBoxConsRec = nullptr;
    TRibbonButton* ButtonConsFile = nullptr;
    QFrame* StatusFrame1 = nullptr;
    QFrame* StatusFrameConsRec = nullptr;
    QPlainTextEdit* MemoHelpCons = nullptr;

    // ---- terminal page ----
    QCheckBox* CheckBox1 = nullptr;
    TRibbonButton* ButtonClear = nullptr;
    TRibbonButton* ButtonConnect3 = nullptr;
    TRibbonButton* ButtonDisconnect3 = nullptr;
    QComboBox* ComboPortChoice = nullptr;
    QFrame* StatusFrame = nullptr;
    QPlainTextEdit* MemoHelpTerm = nullptr;

    // ---- interface page ----
    TRibbonButton* BitBtnEntf = nullptr;
    TRibbonButton* BitBtnCom = nullptr;
    TRibbonButton* BitBtnUDP = nullptr;
    TRibbonButton* BitBtnURL = nullptr;
    TRibbonButton* ButtonTest = nullptr;
    QPlainTextEdit* MemoHelpInterf = nullptr;

    // ---- full-window and full-screen panels ----
    TRibbonButton* ButtonFWConnect = nullptr;
    TRibbonButton* ButtonFWDisconnect = nullptr;
    TRibbonButton* ButtonStopFullWindow = nullptr;
    TRibbonButton* ButtonFSConnect = nullptr;
    TRibbonButton* ButtonFSDisconnect = nullptr;
    TRibbonButton* ButtonStopFullScreen = nullptr;
    TRibbonButton* ButtonFSClose = nullptr;

    // ---- extras menu ----
    QMenu* Popup_Extras = nullptr;
    QAction* MenuItem_Language = nullptr;
    QAction* MenuItem_de = nullptr;
    QAction* MenuItem_en = nullptr;
    QAction* MenuItem_zh = nullptr;
    QAction* MenuItem_Settings = nullptr;
    QAction* MenuItem_About = nullptr;

    // The add-element menu items in catalogue order (index = class number - 1).
    std::array<QAction*, 22> AddElementItems{};

    // ---- handlers ----
    void FormCloseQuery();
    void NewClick();
    void OpenClick();
    void SaveAsClick();
    void SaveClick();
    void IconButtonExtrasClick();
    void ButtonConnectClick();
    void ButtonDisconnectClick();
    void ButtonValResetClick();
    void BitBtnRecvSimuClick();
    void BitBtnSendSimuClick();
    void CheckBoxCompileStateChange();
    void ButtonFullWindowClick();
    void ButtonFullScreenClick();
    void ButtonStopFullWindowClick();
    void ButtonStopFullScreenClick();
    void ButtonFWConnectClick();
    void ButtonFWDisconnectClick();
    void ButtonFSCloseClick();
    void ButtonDeleteClick();
    void OpenGroupMenu(TRibbonButton* button, QMenu* menu);
    void AddElementClick(int classNumber);
    void ButtonKanallisteClick();
    void ButtonHintergrundClick();
    void CheckBoxConsActiveChange();
    void CheckBoxConsRecChange();
    void ButtonClear1Click();
    void ButtonConsFontClick();
    void ButtonConsFileClick();
    void ConsFontColorClick();
    void ConsBackColorClick();
    void CheckBox1Change();
    void ButtonClearClick();
    void ComboPortChoiceChange();
    void BitBtnEntfClick();
    void BitBtnComClick();
    void BitBtnUDPClick();
    void BitBtnURLClick();
    void ButtonTestClick();
    void MenuItem_LanguageClick(const std::string& code);
    void MenuItem_SettingsClick();
    void MenuItem_AboutClick();
    void PanelPropertiesResize();

    // Where a group button's menu opens (screen coordinates).
    QPoint GroupMenuPoint(const QWidget* button) const;
    // Where the extras menu's right edge meets its top (screen coordinates).
    QPoint ExtrasMenuPoint() const;

    // The connection display, as the run cycle reports it.
    void ShowConnectState(TColor colour, const QString& caption, bool aliveVisible);
    void ShowBlink(TColor colour);

    // Notices (the three labels).
    void ShowNotice(TNotifys::TNotice notice) override;
    void HideNotices() override;

    // The colours of a shape-like frame ($00BBGGRR).
    static void SetFrameColours(QFrame* frame, TColor brush, TColor pen);
    // The window's first place: the design size centred in the screen's
    // available area, shrunk to the area where that is smaller (a 800 x 480
    // board), so that no control starts off the screen.
    static QRect FirstGeometry(const QRect& area);

    // A popup menu opens through this, so tests can watch instead of block.
    std::function<void(QMenu*, QPoint)> PopupAt;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTopArea();
    void BuildRunPage();
    void BuildEditPage();
    void BuildConsolePage();
    void BuildTermPage();
    void BuildInterfacePage();
    void BuildViewPanels();
    void BuildExtrasMenu();
    QMenu* AddMenu(TMenuGroup group);

    int FAliveRightGap = 37;
    int FAliveTop = 13;
    // Ctrl+S and Ctrl+O wherever the keys are in the window.
    std::unique_ptr<TFileKeys> FFileKeys;
};
