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

// Marks the main window's first paint once, for measuring start-up.
class TFirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            uBenchMarks::Mark("shown");
            watched->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }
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
        TFirstPaint firstPaint;
        mainForm.installEventFilter(&firstPaint);
        mainForm.show();
        result = QApplication::exec();
        TGlobal::Release();
    }
    return result;
}
