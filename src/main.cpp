// The program body: the application, the main window, the start-up routine
// and the event loop. Everything else is built by the start-up routine.
#include "shell/uCloseSignal.h"
#include "shell/uFileHandling.h"
#include "shell/uGuiStack.h"
#include "shell/uInit.h"
#include "shell/uMain.h"

#include "foundation/uBenchMarks.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace {

// For measuring: marks the main window's first paint ("shown") and the end
// of its first repaint once the start-up is done ("looked": the first look
// at the project the start-up loaded).
class TPaintMarks final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !FShown) {
            FShown = true;
            uBenchMarks::Mark("shown");
            if (FLooked)
                watched->removeEventFilter(this);
        }
        if (event->type() == QEvent::UpdateRequest && TGlobal::Ready() && !FLooked && Exposed(watched)) {
            // Handled here, so that the mark follows the repaint (whose
            // paint events still pass this filter).
            FLooked = true;
            const bool handled = watched->event(event);
            uBenchMarks::Mark("looked");
            if (FShown)
                watched->removeEventFilter(this);
            return handled;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool Exposed(QObject* watched)
    {
        const QWindow* window = static_cast<QWidget*>(watched)->windowHandle();
        return window && window->isExposed();
    }
    bool FShown = false;
    bool FLooked = false;
};

} // namespace

int main(int argc, char** argv)
{
    TCloseSignal::Catch();
    uGuiStack::Raise();
    QApplication app(argc, argv);
    QApplication::setApplicationName(TFileHandling::ApplicationTitle());
    int result = 0;
    {
        TMainForm mainForm;
        TGlobal::Init(mainForm);
        TCloseSignal closeSignal(&mainForm, true);
        TPaintMarks paintMarks;
        mainForm.installEventFilter(&paintMarks);
        mainForm.show();
        result = QApplication::exec();
        TGlobal::Release();
    }
    return result;
}
