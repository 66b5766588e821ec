#pragma once
// The interface tab: one box per port, stacked in creation order on the
// left, and on the right the settings page of the clicked box. Every edit on
// a page is written into the port at once. While the channel bus is
// connected the settings do not open and no port is deleted.
#include "foundation/uKeyedText.h"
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

// The interface sheet's texts: port box titles and parity words.
namespace uinterfacesheet {
inline constexpr TKeyedText spbseriell{"uinterfacesheet.spbseriell", "Serielle Schnittstelle"};
inline constexpr TKeyedText spbudp{"uinterfacesheet.spbudp", "IP/UDP Socket"};
inline constexpr TKeyedText spburl{"uinterfacesheet.spburl", "URL-Anfrage"};
inline constexpr TKeyedText sintfparnone{"uinterfacesheet.sintfparnone", "Keine"};
inline constexpr TKeyedText sintfpareven{"uinterfacesheet.sintfpareven", "Gerade"};
inline constexpr TKeyedText sintfparodd{"uinterfacesheet.sintfparodd", "Ungerade"};
inline constexpr TKeyedText sintfparmark{"uinterfacesheet.sintfparmark", "Markierung"};
inline constexpr TKeyedText sintfparspace{"uinterfacesheet.sintfparspace", "Leerzeichen"};
inline constexpr TKeyedText Texts[] = {spbseriell,   spbudp,      spburl,       sintfparnone,
                                       sintfpareven, sintfparodd, sintfparmark, sintfparspace};
} // namespace uinterfacesheet

// Its component texts.
namespace tinterfacesheet {
inline constexpr TKeyedText buttonrefresh{"tinterfacesheet.buttonrefresh.caption", "Aktualisieren"};
inline constexpr TKeyedText checkboxfilter{"tinterfacesheet.checkboxfilter.caption", "aktiv"};
inline constexpr TKeyedText labelbaudrate{"tinterfacesheet.labelbaudrate.caption", "Baudrate"};
inline constexpr TKeyedText labelbenutzer{"tinterfacesheet.labelbenutzer.caption", "Benutzer"};
inline constexpr TKeyedText labelbenutzerkennungoptional{"tinterfacesheet.labelbenutzerkennungoptional.caption",
                                                         "Benutzerkennung (optional)"};
inline constexpr TKeyedText labelbereich1{"tinterfacesheet.labelbereich1.caption", "Bereich 1"};
inline constexpr TKeyedText labelbereich2{"tinterfacesheet.labelbereich2.caption", "Bereich 2"};
inline constexpr TKeyedText labelbis{"tinterfacesheet.labelbis.caption", "bis"};
inline constexpr TKeyedText labeldatenbit{"tinterfacesheet.labeldatenbit.caption", "Datenbit"};
inline constexpr TKeyedText labeleigeneadresse{"tinterfacesheet.labeleigeneadresse.caption", "Eigene Adresse"};
inline constexpr TKeyedText labeleigeneadressen{"tinterfacesheet.labeleigeneadressen.caption", "Eigene Adressen"};
inline constexpr TKeyedText labelgegenstelle{"tinterfacesheet.labelgegenstelle.caption", "Gegenstelle"};
inline constexpr TKeyedText labelipadresse{"tinterfacesheet.labelipadresse.caption", "IP-Adresse"};
inline constexpr TKeyedText labelkanalfilter{"tinterfacesheet.labelkanalfilter.caption", "Kanalfilter"};
inline constexpr TKeyedText labelms{"tinterfacesheet.labelms.caption", "ms"};
inline constexpr TKeyedText labelparitaet{"tinterfacesheet.labelparitaet.caption", "Parität"};
inline constexpr TKeyedText labelpasswort{"tinterfacesheet.labelpasswort.caption", "Passwort"};
inline constexpr TKeyedText labelport{"tinterfacesheet.labelport.caption", "Port"};
inline constexpr TKeyedText labelstoppbit{"tinterfacesheet.labelstoppbit.caption", "Stoppbit"};
inline constexpr TKeyedText labeltimeout{"tinterfacesheet.labeltimeout.caption", "Timeout"};
inline constexpr TKeyedText labelurl{"tinterfacesheet.labelurl.caption", "URL"};
inline constexpr TKeyedText labelverfuegbareschnittstellen{"tinterfacesheet.labelverfuegbareschnittstellen.caption",
                                                           "Verfügbare Schnittstellen"};
inline constexpr TKeyedText pageserielleschnittstelle{"tinterfacesheet.pageserielleschnittstelle.caption",
                                                      "Serielle Schnittstelle"};
inline constexpr TKeyedText pageudpsocket{"tinterfacesheet.pageudpsocket.caption", "UDP Socket"};
inline constexpr TKeyedText pageurlanfragekeinssl{"tinterfacesheet.pageurlanfragekeinssl.caption",
                                                  "URL Anfrage (kein SSL)"};
inline constexpr TKeyedText Texts[] = {buttonrefresh,
                                       checkboxfilter,
                                       labelbaudrate,
                                       labelbenutzer,
                                       labelbenutzerkennungoptional,
                                       labelbereich1,
                                       labelbereich2,
                                       labelbis,
                                       labeldatenbit,
                                       labeleigeneadresse,
                                       labeleigeneadressen,
                                       labelgegenstelle,
                                       labelipadresse,
                                       labelkanalfilter,
                                       labelms,
                                       labelparitaet,
                                       labelpasswort,
                                       labelport,
                                       labelstoppbit,
                                       labeltimeout,
                                       labelurl,
                                       labelverfuegbareschnittstellen,
                                       pageserielleschnittstelle,
                                       pageudpsocket,
                                       pageurlanfragekeinssl};
} // namespace tinterfacesheet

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
    QFrame* ListPanel = nullptr;  // serial and UDP pages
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
    TSettingsPage NewPage(const TKeyedText& title, bool withList);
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
