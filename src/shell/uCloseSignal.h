#pragma once
// Lets SIGTERM and SIGINT close the main window through its normal close
// path, so that shutdown runs and the settings are written, and end the
// program's event loop. The signal handler only writes one byte into a
// pipe; a socket notifier in the GUI thread reads it, ends an open modal
// dialog and closes the window. A paint that is under way when the signal
// comes is cut short.
#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;

class TCloseSignal : public QObject {
public:
    // Installs the handlers for SIGTERM and SIGINT; at most one instance.
    // When the window is the program's main window and the application's
    // event loop runs (endsProgram), a signal ends that loop once the
    // window's close handler accepted, without hiding the window first.
    explicit TCloseSignal(QWidget* window, bool endsProgram = false);
    // Catches the signals from now on, before the application and its
    // window exist: a signal sets the close request and stays pending until
    // an instance takes it, which then closes the window at once. Without
    // this, a signal during start-up would end the program by its default
    // action. Once until an instance ends; false when no pipe could be made.
    // From the first call on, a write past the file-size limit fails
    // (EFBIG) instead of ending the program (SIGXFSZ is caught for good).
    static bool Catch();
    ~TCloseSignal() override;
    TCloseSignal(const TCloseSignal&) = delete;
    TCloseSignal& operator=(const TCloseSignal&) = delete;

    // From the moment a signal arrived, uCloseRequest::Requested() is true:
    // work that keeps the GUI thread from its event loop asks it.
    bool Installed() const { return FInstalled; }

protected:
    // Once the close is requested, a paint under way paints nothing more:
    // the first look at a sheet of many stacked elements would otherwise
    // hold the close for as long as it takes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Drain();
    void CloseWindow();
    static void EndModalDialogs();

    QPointer<QWidget> FWindow;
    bool FEndsProgram = false;
    QSocketNotifier* FNotifier = nullptr;
    bool FInstalled = false;
};
