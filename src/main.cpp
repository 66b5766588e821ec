// The program body: the application, the main window, the start-up routine
// and the event loop. Everything else is built by the start-up routine.
#include "shell/uCloseSignal.h"
#include "shell/uFileHandling.h"
#include "shell/uInit.h"
#include "shell/uMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(TFileHandling::ApplicationTitle());
    int result = 0;
    {
        TMainForm mainForm;
        TGlobal::Init(mainForm);
        TCloseSignal closeSignal(&mainForm);
        mainForm.show();
        result = QApplication::exec();
        TGlobal::Release();
    }
    return result;
}
