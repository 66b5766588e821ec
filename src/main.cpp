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
        }
        if (event->type() == QEvent::UpdateRequest && TGlobal::Ready()) {
            // Handled here, so that the mark follows the repaint.
            watched->removeEventFilter(this);
            const bool handled = watched->event(event);
            uBenchMarks::Mark("looked");
            return handled;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool FShown = false;
};

} // namespace

int main(int argc, char** argv)
{
    uGuiStack::Raise();
    QApplication app(argc, argv);
    QApplication::setApplicationName(TFileHandling::ApplicationTitle());
    int result = 0;
    {
        TMainForm mainForm;
        TGlobal::Init(mainForm);
        TCloseSignal closeSignal(&mainForm);
        TPaintMarks paintMarks;
        mainForm.installEventFilter(&paintMarks);
        mainForm.show();
        result = QApplication::exec();
        TGlobal::Release();
    }
    return result;
}
