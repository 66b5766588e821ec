#pragma once
// The interface tab: one box per port, stacked in creation order on the
// left, and on the right the settings page of the clicked box. Every edit on
// a page is written into the port at once. While the channel bus is
// connected the settings do not open and no port is deleted.
#include "foundation/uTypes.h"
#include "ports/uPortBox.h"
#include "views/uBusState.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;
class TBRPort;
class TComPort;
class TInterfaceSheet;
class TUDPPort;
class TURLPort;

// The box of one port.
class TPortBox : public QFrame {
public:
    static constexpr TColor BoxColor = 0xDEDEDE;
    static constexpr TColor SelectedColor = 0xE1DEC4;
    static constexpr int BoxHeight = 55;
    static constexpr int LedWidth = 6;

    TPortBox(TInterfaceSheet& sheet, TBRPort& port, int kind);

    const int Kind; // 1 serial, 2 UDP, 3 URL
    TBRPort& Port;
    QLabel* TitleLabel = nullptr;
    QLabel* InfoLabel = nullptr;
    QLabel* FilterLabel = nullptr;
    QFrame* Led = nullptr;
    QLabel* Icon = nullptr;

    // Summary and filter label from the port.
    void UpdatePB();
    // The translated title again.
    void LangUpdatePB();
    void SetChildrenEnabled(bool enabled);
    void ShowLed(TColor colour);
    void HideLed();
    void SetColor(TColor colour);
    TColor Color() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    virtual QString Title() const = 0;
    virtual QString Summary() const = 0;
    TInterfaceSheet& Sheet;
};

class TPBCom final : public TPortBox {
public:
    TPBCom(TInterfaceSheet& sheet, TComPort& port);

private:
    QString Title() const override;
    QString Summary() const override;
    TComPort& Com;
};

class TPBUDP final : public TPortBox {
public:
    TPBUDP(TInterfaceSheet& sheet, TUDPPort& port);

private:
    QString Title() const override;
    QString Summary() const override;
    TUDPPort& Udp;
};

class TPBURL final : public TPortBox {
public:
    TPBURL(TInterfaceSheet& sheet, TURLPort& port);

private:
    QString Title() const override;
    QString Summary() const override;
    TURLPort& Url;
};

// A filter bound field: digits only; "#" is dropped on entering and shown
// again on leaving.
class TBoundEdit final : public QLineEdit {
public:
    TBoundEdit(TInterfaceSheet& sheet, QWidget* parent, int x, int y);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TInterfaceSheet& Sheet;
};

// The controls every settings page has: its panel, the enable check box and
// the channel filter block.
struct TSettingsPage {
    QWidget* Page = nullptr;
    QFrame* Panel = nullptr;
    QFrame* BottomLine = nullptr; // follows the panel's height
    QFrame* ListPanel = nullptr; // serial and UDP pages
    QCheckBox* Enabled = nullptr;
    QCheckBox* Filter = nullptr;
    TBoundEdit* EditA = nullptr;
    TBoundEdit* EditB = nullptr;
    // "#0" and "#49": the broadcast channels, shown but never editable.
    std::array<QLineEdit*, 2> Broadcast{};
};

class TInterfaceSheet : public QWidget, public TPortBoxFactory {
public:
    static constexpr TColor SheetColor = 0xC2D9FE;
    static constexpr TColor BackgroundColor = 0xD2EAEC;
    static constexpr int FilterOnHeight = 344;
    static constexpr int FilterOffHeight = 270;

    explicit TInterfaceSheet(QWidget* parent = nullptr, TConnectedQuery connected = uBusState::ProgramBusConnected);
    ~TInterfaceSheet() override;

    // ---- the port box factory ----
    std::unique_ptr<TPortBoxView> CreateBox(TBRPort& port) override;
    void BeforeFreeAll() override;
    void AfterFreeAll() override;

    // ---- the boxes ----
    const std::vector<TPortBox*>& BoxList() const { return FBoxList; }
    TPortBox* Selected() const { return FSelected; }
    TPortBox* Edited() const { return FEdited; }
    void Select(TPortBox* box);
    void UnselectAll();
    void UpdateAll();
    void LangUpdateAll();
    void DeleteMarked();
    void Relayout();
    // A box goes with its port.
    void RemoveBox(TPortBox* box);

    // ---- lists and language ----
    void UpdateAdresses();
    void UpdateCOMDevices();
    void UpdateIPAdresses();
    void LangUpdate();
    // Where the lists come from; tests put their own lists here.
    std::function<std::vector<std::string>()> AvailablePorts;
    std::function<std::vector<std::string>()> LocalAddresses;

    // ---- the settings pages ----
    void ComPortSettingUpdate();
    void UDPSettingUpdate();
    void URLSettingUpdate();
    void CheckBoxEnabledChange(const TSettingsPage& page);
    void CheckBoxFilterChange(const TSettingsPage& page);
    void EditEnter(QLineEdit* edit);
    void EditEditingDone(QLineEdit* edit);
    void EditExit(QLineEdit* edit);
    void ComboBoxPortEditingDone();
    void StringGridPortsClick(int row, int column);
    void ParamsUDPPortEditingDone();
    void StringGrid1Click(int row, int column);
    void ParamsURLPortEditingDone();
    void BackgroundClick();

    QScrollArea* Background = nullptr;
    QWidget* PanelPB = nullptr;
    QScrollArea* ScrollBoxPB = nullptr;
    QWidget* BoxArea = nullptr; // the scrolled content of ScrollBoxPB
    QFrame* Frame = nullptr;
    QStackedWidget* Notebook1 = nullptr;
    TSettingsPage ComPage;
    TSettingsPage UDPPage;
    TSettingsPage URLPage;

    QComboBox* ComboBoxPort = nullptr;
    QComboBox* ComboBoxBaudrate = nullptr;
    QComboBox* ComboBoxDatenbit = nullptr;
    QComboBox* ComboBoxParity = nullptr;
    QComboBox* ComboBoxStoppbit = nullptr;
    QLabel* Label7 = nullptr;
    QTableWidget* StringGridPorts = nullptr;
    QPushButton* ButtonRefresh = nullptr;

    QComboBox* ComboBoxUDPLocalIP = nullptr;
    QLineEdit* EditUDPLocalPort = nullptr;
    QComboBox* ComboBoxUDPClientIP = nullptr;
    QLineEdit* EditUDPClientPort = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QPushButton* ButtonRefreshIPs = nullptr;

    QLineEdit* EditBoxURL = nullptr;
    QComboBox* ComboBoxTimeout = nullptr;
    QLineEdit* EditBoxUser = nullptr;
    QLineEdit* EditBoxPasswort = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildComPage();
    void BuildUDPPage();
    void BuildURLPage();
    TSettingsPage NewPage(const QString& title, bool withList);
    void BuildFilterBlock(TSettingsPage& page);
    void FillParityChoice();
    // The enable check box with what it governs, and the filter block.
    void FillEnabled(const TSettingsPage& page);
    void FillFilter(const TSettingsPage& page);
    void SetPortPropertiesEnabledDisabled(bool enabled, const TSettingsPage& page);
    const TSettingsPage* PageOf(const QLineEdit* edit) const;
    TBRPort* EditedPort() const;
    template <class P>
    P* EditedAs() const;
    void Place(TPortBox* box, int top);
    // The box panel reaches down to 16 pixels above the bottom (never less
    // than designed); the box area covers the panel and every box.
    void PlacePanelPB();
    void FitBoxArea();
    int NextTop() const;

    TConnectedQuery Connected;
    std::vector<TPortBox*> FBoxList;
    TPortBox* FSelected = nullptr;
    TPortBox* FEdited = nullptr;
};

namespace uInterfaceSheet {

// The filter bound of a field's text: not a number or 0 gives 1, above 999
// gives 999.
int BoundValue(const QString& text);
// A positive number from a text as typed (a sign is dropped); ok false when
// the text is no number.
int PositiveNumber(const QString& text, bool& ok);

} // namespace uInterfaceSheet
