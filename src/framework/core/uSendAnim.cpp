/*
 * Shows the outcome of a send as a bar moving over a control. PostAnim posts a message,
 * DispatchAnimMessage finds the element it means, and CreateAnim starts a TAnim, which its own
 * timer steps until it deletes itself.
 */
#include "framework/core/uSendAnim.h"

#include "foundation/uDrawHelpers.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uSheet.h"

#include <QCoreApplication>

#include <memory>

#include <QPalette>

namespace {
int Alive = 0;
} // namespace

TColor TAnim::KindColor(int kind)
{
    switch (kind) {
    case 1:
        return SentColor;
    case 2:
        return NotSentColor;
    case 3:
        return UnboundColor;
    default:
        return OtherColor;
    }
}

void TAnim::PostAnim(TBRElement* element, int kind)
{
    // Only the serial number travels, since the element may be deleted before the message is
    // handled.
    if (element)
        TBRElement::PostToHostForm(std::make_unique<TAnimMessageEvent>(element->Serial(), kind));
}

bool TAnim::DispatchAnimMessage(QEvent* event)
{
    TBRElement::AcquirePostedMessages();
    if (event->type() != TAnimMessageEvent::EventType)
        return false;
    const auto* message = static_cast<TAnimMessageEvent*>(event);
    TElementContext* context = TElementContext::Current();
    TBRElement* element = context ? context->FindLiveElement(message->Serial) : nullptr;
    // An element deleted meanwhile, or one on another sheet, shows nothing.
    if (element && element->Sheet() && element->Sheet() == TSheet::CurrentSheet())
        CreateAnim(element, element->width(), 6, message->Kind);
    return true;
}

TAnim* TAnim::CreateAnim(QWidget* parent, int x, int height, int kind)
{
    if (!parent)
        return nullptr;
    return new TAnim(parent, x, height, kind);
}

TAnim::TAnim(QWidget* parent, int x, int height, int kind) : QObject(parent)
{
    ++Alive;
    auto* shape = new QWidget(parent);
    // At x = 200 the bar starts at 120 and moves 40 / 3 = 13 pixels a tick, so it is last seen at
    // 185: the sixth tick moves it to 198 and deletes it at once.
    shape->setGeometry(x - 80, 0, BarWidth, height);
    shape->setAutoFillBackground(true);
    QPalette palette = shape->palette();
    palette.setColor(QPalette::Window, uDrawHelpers::ToQColor(KindColor(kind)));
    shape->setPalette(palette);
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    shape->raise();
    shape->show();
    FShape = shape;
    FStepWidth = shape->width() / 3;
    Timer.setInterval(Interval);
    connect(&Timer, &QTimer::timeout, this, &TAnim::Step);
    Timer.start();
}

TAnim::~TAnim()
{
    --Alive;
    // Null if the control has already destroyed the bar, and deleting null does nothing.
    delete FShape.data();
}

int TAnim::Running()
{
    return Alive;
}

void TAnim::Step()
{
    // Ignores a direct call made between the last tick and the deferred deletion.
    if (FCount >= Steps)
        return;
    if (FShape)
        FShape->move(FShape->x() + FStepWidth, FShape->y());
    ++FCount;
    if (FCount >= Steps) {
        Timer.stop();
        delete FShape.data();
        // Deferred because Step runs inside a signal from the timer that this object owns.
        deleteLater();
    }
}
