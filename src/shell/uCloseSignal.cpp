#include "shell/uCloseSignal.h"

#include "foundation/uCloseRequest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read end [0], write end [1]; -1 until the signals are caught.
std::array<int, 2> Pipe{-1, -1};
struct sigaction OldTerm {};
struct sigaction OldInt {};
// An instance reads the pipe.
bool Taken = false;

extern "C" void OnCloseSignal(int)
{
    const int saved = errno;
    uCloseRequest::Set(true);
    const char byte = 1;
    // Async-signal-safe; a full pipe already holds a pending close.
    [[maybe_unused]] const ssize_t n = ::write(Pipe[1], &byte, 1);
    errno = saved;
}

// Does nothing: the write that raised the signal fails with EFBIG all the
// same.
extern "C" void OnFileSizeLimit(int)
{
}

// A write past the file-size limit (ulimit -f, a service's LimitFSIZE) would
// end the program by this signal's default action, without a word and with
// the unsaved work in the window. Caught, the write fails with EFBIG
// instead, and each writer takes that as it takes a full disk: a recording
// ends, a save is refused with a message, the program runs on. Caught
// rather than ignored, so that a program started from here meets the limit
// as usual.
void CatchFileSizeLimit()
{
    struct sigaction action {};
    action.sa_handler = OnFileSizeLimit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace

TCloseSignal::TCloseSignal(QWidget* window, bool endsProgram)
    : QObject(window), FWindow(window), FEndsProgram(endsProgram)
{
    if (Taken || !Catch())
        return;
    Taken = true;
    // A signal caught before now left its byte in the pipe: the notifier
    // reports it as soon as the event loop runs.
    FNotifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TCloseSignal::Drain);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    FInstalled = true;
}

bool TCloseSignal::Catch()
{
    CatchFileSizeLimit();
    if (Pipe[0] >= 0)
        return true;
    if (::pipe2(Pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    uCloseRequest::Set(false);
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &OldTerm);
    ::sigaction(SIGINT, &action, &OldInt);
    return true;
}

TCloseSignal::~TCloseSignal()
{
    if (!FInstalled)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    ::sigaction(SIGTERM, &OldTerm, nullptr);
    ::sigaction(SIGINT, &OldInt, nullptr);
    delete FNotifier;
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    Pipe = {-1, -1};
    Taken = false;
}

bool TCloseSignal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || !uCloseRequest::Requested())
        return QObject::eventFilter(watched, event);
    // Ending the program: a paint under way goes on through every element it
    // has not reached yet (their backgrounds and children too); with updates
    // off it passes them by.
    if (FEndsProgram && FWindow && FWindow->updatesEnabled())
        FWindow->setUpdatesEnabled(false);
    return true;
}

void TCloseSignal::Drain()
{
    std::array<char, 16> buffer{};
    while (::read(Pipe[0], buffer.data(), buffer.size()) > 0) {
    }
    EndModalDialogs();
    if (FWindow)
        CloseWindow();
}

// Ending the program: the window's close handler runs now and the event
// loop ends; the window hides only when it is destroyed, after the elements
// were freed. Hiding it first would visit every element on the shown sheet
// (a hide event and an accessibility object for each) just before they are
// all freed: with 100,000 displays that held the end for seconds. The
// window takes no updates meanwhile, so that freeing its elements gathers
// no region to repaint.
void TCloseSignal::CloseWindow()
{
    if (!FEndsProgram) {
        FWindow->close();
        return;
    }
    QCloseEvent close;
    QCoreApplication::sendEvent(FWindow, &close);
    if (!close.isAccepted())
        return;
    FWindow->setUpdatesEnabled(false);
    QCoreApplication::exit(0);
}

// A file dialog or message box runs a loop of its own and would keep the
// program alive after its main window closed; each ends first, as its
// cancel button would end it.
void TCloseSignal::EndModalDialogs()
{
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break; // it refused to end
    }
}
