#include "shell/uFileHandling.h"

#include "shell/uInit.h"
#include "shell/uMain.h"

namespace {
QString TheApplicationTitle = QStringLiteral("Brenlo");
} // namespace

void TFileHandling::UpdateTitle(bool named)
{
    // The project name joins the title once the project files are part of
    // the program; until then every project is unnamed.
    (void)named;
    TheApplicationTitle = QStringLiteral("Brenlo");
    if (TMainForm* form = TGlobal::MainForm())
        form->setWindowTitle(WindowTitle);
}

QString TFileHandling::ApplicationTitle()
{
    return TheApplicationTitle;
}
