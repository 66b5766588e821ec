#pragma once
// A port moves frames between one outside device and the channel bus. TBRPort
// is the base of the port kinds and keeps the registry of every port of the
// open project, with the operations on all of them: connect, disconnect,
// start, check for lost links, free, choose the monitored port, and hand an
// outgoing frame to every port whose channel filter admits it.
//
// The registry and the settings change only in the GUI thread and only while
// nothing is connected; the transmit thread and the receive threads read the
// flags that change while connected (Connected, Monitor), which are atomics.
#include "foundation/uChannelFilter.h"
#include "ports/uPortBox.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TFLSet;
struct TFLSaveItem;
class TRunCycle;
class TTerm;
class TTerminal;

class TBRPort {
public:
    TBRPort(const TBRPort&) = delete;
    TBRPort& operator=(const TBRPort&) = delete;
    // Does not disconnect: callers disconnect first.
    virtual ~TBRPort();

    // Opens the link. Every override opens its device, sets Connected and
    // ends with this base: a port that failed is disconnected again at once,
    // and the box's lamp shows the outcome.
    virtual void Connect();
    // Closes the link and ends the port's thread; any number of times.
    virtual void Disconnect() {}
    // Starts the thread that Connect created without running.
    virtual void Start() {}
    // True when the link was lost during the run.
    virtual bool CheckLost() { return false; }
    // Transmit thread: writes (or queues) one frame.
    virtual void Send(std::string_view frame) { (void)frame; }
    // One line naming the port.
    virtual std::string GetDescription() const { return {}; }

    bool Disabled = false;
    std::atomic<bool> Connected{false};
    // The terminal view watches this port (at most one port has it set).
    std::atomic<bool> Monitor{false};
    TChannelFilter Filter;
    // The section set of the port's class, through which the project file
    // saves the port (none before the class's set is built).
    TFLSet* FLSet = nullptr;

    TPortBoxView* Box() const { return FBox.get(); }

    // Accessors of the saved settings (one by-reference parameter each).
    void GetDisabled(bool& value) { value = Disabled; }
    void SetDisabled(bool& value);
    void GetFilterActive(bool& value) { value = Filter.FilterActive; }
    void SetFilterActive(bool& value) { Filter.FilterActive = value; }
    void GetFilterLow(int& value) { value = Filter.FilterLow; }
    void SetFilterLow(int& value) { Filter.FilterLow = value; }
    void GetFilterHigh(int& value) { value = Filter.FilterHigh; }
    void SetFilterHigh(int& value) { Filter.FilterHigh = value; }

    // Receive threads: one frame cut from the input goes to the channel bus
    // and, while monitored, to the terminal view. An evaluation that throws
    // is traced and does not end the reading thread.
    void HandleFrame(std::string_view frame, bool calculate);
    // Receive threads: one raw byte for the terminal view while monitored.
    void EchoChar(char byte);
    // Receive threads: a block of raw bytes, as EchoChar byte by byte.
    void EchoBlock(std::string_view bytes);

    void ShowBoxLed(bool on);
    void HideBoxLed();

    // ---- the registry (GUI thread unless noted) ----
    // Takes ownership of a new port and appends it to the list.
    template <class P>
    static P& Adopt(std::unique_ptr<P> port)
    {
        P& ref = *port;
        Append(std::move(port));
        return ref;
    }
    static int PortCount();
    // 0-based position in creation order.
    static TBRPort* PortAt(int index);
    // Frees one port (the user deleted its box); never while connected.
    static void FreePort(TBRPort* port);
    // Frees every port, from the last to the first.
    static void FreeAll();

    // True when at least one enabled port connected, or no port is enabled;
    // false only when every enabled port failed, and then every port is
    // closed again. Raises the connection-lost notice per failed port.
    static bool ConnectAll();
    static void DisconnectAll();
    static void StartAll();
    // Closes every connected port that lost its link; true when one did.
    static bool CheckAll();
    static bool AnyConnected();
    // 1-based; 0 (or a number above the count) monitors nothing.
    static void SetMonitorPort(int n);
    // Transmit thread: the frame goes to every connected port that admits
    // the channel; a monitored port echoes it to the terminal view.
    static void SendToPorts(int channel, std::string_view frame);
    // Any thread: some connected port admits the channel.
    static bool CanSend(int channel);
    static void UpdateAllBoxes();
    // Opens and closes every enabled port once, showing the outcome on the
    // lamps; does nothing while connected, connecting or testing.
    static void TestAll();

    static bool PortsConnected() { return FPortsConnected.load(); }
    static bool Testing() { return FTesting.load(); }

    // Set by the start-up routine (tests set their own).
    static void SetBoxFactory(TPortBoxFactory* factory) { BoxFactory = factory; }
    // The channel bus that received frames go to (TBRPortRegistry::Install).
    static void SetBus(TTerminal* terminal) { Bus = terminal; }
    static TTerminal* BusTerminal() { return Bus; }
    static void SetTerm(TTerm* term) { Term = term; }
    // The connection cycle, so that a port test never overlaps a connect.
    static void SetRunCycle(const TRunCycle* cycle) { RunCycle = cycle; }
    static TTerm* TermView() { return Term; }

    // Every port with its set, in list order, for saving the project.
    static std::vector<TFLSaveItem> SaveItems();

    // The text the terminal view shows for a frame: quoted, at most 255 bytes.
    static std::string QuotedFrame(std::string_view frame);

protected:
    TBRPort() = default;
    // The entries every port set begins with ("disabled") and ends with
    // ("filterActive", "filterBounds"); a port class's BuildFLSet puts its
    // own keys between the two.
    static void AddLeadingEntries();
    static void AddTrailingEntries();
    // Each port kind calls this at the end of its constructor, once its
    // defaults are set, so that the box shows them.
    void AttachBox();
    // Each port kind calls this first in its destructor: the box may still
    // look at the port while it goes.
    void ReleaseBox() { FBox.reset(); }

private:
    static void Append(std::unique_ptr<TBRPort> port);

    std::unique_ptr<TPortBoxView> FBox;

    static inline std::atomic<bool> FPortsConnected{false};
    static inline std::atomic<bool> FTesting{false};
    static inline TPortBoxFactory* BoxFactory = nullptr;
    static inline TTerm* Term = nullptr;
    static inline TTerminal* Bus = nullptr;
    static inline const TRunCycle* RunCycle = nullptr;
};
