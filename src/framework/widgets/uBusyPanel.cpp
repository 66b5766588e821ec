/*
 * Covers its parent with a plain label while the file loader reports that it is busy. The loader
 * reaches the panel through a static hook set in the constructor and cleared in the destructor,
 * and an event filter on the parent keeps the two the same size.
 */
#include "framework/widgets/uBusyPanel.h"

#include "foundation/uDrawHelpers.h"
#include "foundation/uFileLoad.h"

#include <QEvent>
#include <QPalette>

namespace {

constexpr TColor BusyColor = 0xD2EAEC;

} // namespace

TBusyPanel::TBusyPanel(QWidget* contentPanel) : QLabel(QStringLiteral("..."), contentPanel)
{
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, uDrawHelpers::ToQColor(BusyColor));
    setPalette(colours);
    setGeometry(contentPanel->rect());
    contentPanel->installEventFilter(this);
    hide();
    TFileLoad::BusyHook = [this](bool on) { ShowBusy(on); };
}

TBusyPanel::~TBusyPanel()
{
    // The hook captures this panel, so it must not remain callable after the panel is gone.
    TFileLoad::BusyHook = nullptr;
}

void TBusyPanel::ShowBusy(bool on)
{
    if (!on) {
        hide();
        return;
    }
    setGeometry(parentWidget()->rect());
    // Siblings added since the last showing would otherwise lie above the panel.
    raise();
    show();
    // The load that follows blocks the event loop: paint now.
    repaint();
}

bool TBusyPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QLabel::eventFilter(watched, event);
}
