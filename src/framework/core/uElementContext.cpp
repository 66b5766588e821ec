/*
 * Registers the one current context and ties it to the host form. The constructor creates the
 * scroller and an event filter on the form; the filter passes value messages to TBRElement and
 * resizes to the scroller. The destructor removes the sheets first, then both helpers, and
 * unregisters last.
 */
#include "framework/core/uElementContext.h"

#include "foundation/uTerminal.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetScroller.h"

#include <QEvent>

#include <atomic>

namespace {

std::atomic<TElementContext*> TheContext{nullptr};

// Watches the host form: the sheets follow its size, and the value messages
// posted to it are delivered to their elements.
class THostFilter : public QObject {
public:
    explicit THostFilter(TElementContext& context) : FContext(context) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        TBRElement::AcquirePostedMessages();
        // The dispatch result decides whether Qt stops the event here or passes it on to the form.
        if (event->type() == TValueMessageEvent::EventType)
            return TBRElement::DispatchValueMessage(event);
        if (event->type() == QEvent::Resize && watched == FContext.HostForm())
            FollowHost();
        return false;
    }

private:
    void FollowHost()
    {
        if (TSheetScroller* scroller = FContext.Scroller())
            scroller->FollowHost();
    }

    TElementContext& FContext;
};

} // namespace

TElementContext::TElementContext(QWidget* hostForm) : FHostForm(hostForm)
{
    TElementContext* expected = nullptr;
    // Succeeds only while no context is registered; a second one leaves the first in place.
    TheContext.compare_exchange_strong(expected, this);
    if (FHostForm) {
        FScroller = new TSheetScroller(FHostForm);
        auto* filter = new THostFilter(*this);
        filter->setParent(FHostForm);
        FHostForm->installEventFilter(filter);
        FHostFilter = filter;
    }
}

TSheetScroller* TElementContext::Scroller() const noexcept
{
    return static_cast<TSheetScroller*>(FScroller.data());
}

QWidget* TElementContext::SheetParent() const
{
    // Falls back to the form also once the scroller has been destroyed, since the guarded pointer
    // is then null.
    return FScroller ? Scroller()->SheetParent() : FHostForm;
}

TElementContext::~TElementContext()
{
    // The sheets are the current context's: another context has none.
    if (Current() == this)
        TSheet::DeleteSheetsFrom(0);
    // If the host form went first, it has deleted both children; the guarded pointers are then
    // null and these deletes do nothing.
    delete FScroller.data();
    delete FHostFilter.data();
    TElementContext* expected = this;
    // Clears the registration only if it is this context's own.
    TheContext.compare_exchange_strong(expected, nullptr);
}

TElementContext* TElementContext::Current() noexcept
{
    return TheContext.load(std::memory_order_acquire);
}

bool TElementContext::TerminalConnected()
{
    const TTerminal* terminal = uTerminal::Terminal();
    return terminal && terminal->Connected.load();
}

void TElementContext::AddLiveElement(std::uint64_t serial, TBRElement* element)
{
    // A serial already present is pointed at the new element.
    FLive[serial] = element;
}

void TElementContext::RemoveLiveElement(std::uint64_t serial)
{
    FLive.erase(serial);
}

TBRElement* TElementContext::FindLiveElement(std::uint64_t serial) const
{
    const auto found = FLive.find(serial);
    return found == FLive.end() ? nullptr : found->second;
}
