/*
 * Brings timers, frame callbacks and system events to their listeners through `dispatch`, which
 * catches what they throw and frees discarded objects once the outermost event is over. Timers
 * wait on the clock, guarded by the lifetimes of both the loop and their owner. Listeners wait in
 * lists, from which those of ended owners are dropped. Budget time is tallied for one frame at a
 * time.
 */
#include "platform/loop/event_loop.h"

namespace platform {

template <typename Function, typename... Arguments>
void EventLoop::notify(Listeners<Function>& listeners, Arguments... arguments)
{
    std::erase_if(listeners, [](const auto& listener) { return !listener->owner.isAlive(); });
    // A copy, because listeners register further listeners.
    for (const auto& listener : Listeners<Function>(listeners)) {
        // Asked again, since a listener called earlier in this round may have ended this one's
        // owner.
        if (listener->owner.isAlive())
            dispatch([&] { listener->call(arguments...); });
    }
}

Duration EventLoop::budgetsSpentIn(qint64 frame) const
{
    return budgetFrame == frame ? budgetSpent : Duration{};
}

void EventLoop::chargeBudgets(qint64 frame, Duration spent)
{
    // A charge for a frame before the tallied one is dropped, and a later frame starts from zero:
    // with 3 ms tallied for frame 7, charging 2 ms to frame 8 leaves 2 ms.
    if (frame < budgetFrame)
        return;
    budgetSpent = budgetsSpentIn(frame) + spent;
    budgetFrame = frame;
}

void EventLoop::addClaim(const std::shared_ptr<BudgetClaim>& claim)
{
    std::erase_if(budgetClaims, [](const auto& earlier) { return earlier.expired(); });
    budgetClaims.push_back(claim);
}

std::vector<std::shared_ptr<const EventLoop::BudgetClaim>> EventLoop::claims()
{
    std::vector<std::shared_ptr<const BudgetClaim>> existing;
    for (const auto& claim : budgetClaims) {
        if (auto held = claim.lock())
            existing.push_back(std::move(held));
    }
    return existing;
}

void EventLoop::after(const Lifetime& owner, Duration delay, Callback callback)
{
    clock.schedule(now() + delay, lifetime.guard(owner.guard(
                                      [this, callback = std::move(callback)] { dispatch(callback); })));
}

void EventLoop::atNextFrame(const Lifetime& owner, Callback callback)
{
    clock.schedule(
        (frameNumber() + 1) * frameInterval,
        lifetime.guard(owner.guard([this, callback = std::move(callback)] { dispatch(callback); })));
}

void EventLoop::every(const Lifetime& owner, Duration interval, Callback callback)
{
    repeat(owner.watch(), interval, std::move(callback));
}

void EventLoop::repeat(const Lifetime::Watch& owner, Duration interval, Callback callback)
{
    after(lifetime, interval, [this, owner, interval, callback = std::move(callback)] {
        if (!owner.isAlive())
            return;
        // Queued before the call, so the next interval counts from the start of this run, not from
        // its end.
        repeat(owner, interval, callback);
        callback();
    });
}

void EventLoop::everyFrame(const Lifetime& owner, Callback callback)
{
    frameListeners.push_back(
        std::make_shared<Owned<Callback>>(Owned<Callback>{owner.watch(), std::move(callback)}));
    scheduleFrame();
}

void EventLoop::scheduleFrame()
{
    if (isFrameScheduled || frameListeners.empty())
        return;

    isFrameScheduled = true;
    // The next multiple strictly after now: with an interval of 10 ms, both 20 ms and 27 ms lead
    // to 30 ms.
    clock.schedule((now() / frameInterval + 1) * frameInterval, lifetime.guard([this] {
        // Cleared first, so that a listener added during this frame can schedule the next; the
        // call below then finds it scheduled.
        isFrameScheduled = false;
        notify(frameListeners);
        scheduleFrame();
    }));
}

void EventLoop::onSystemEvent(const Lifetime& owner, std::function<void(SystemEvent)> listener)
{
    using Listener = Owned<std::function<void(SystemEvent)>>;
    std::erase_if(systemListeners, [](const auto& earlier) { return !earlier->owner.isAlive(); });
    systemListeners.push_back(std::make_shared<Listener>(Listener{owner.watch(), std::move(listener)}));
}

void EventLoop::sendSystemEvent(SystemEvent event)
{
    notify(systemListeners, event);
}

void EventLoop::setUnhandledErrorListener(const Lifetime& owner, ErrorListener listener)
{
    errorListener = {owner.watch(), std::move(listener)};
}

void EventLoop::dispatch(const Callback& event)
{
    // Events can nest. Only at depth 1 are discarded objects freed, so one discarded by an inner
    // event outlives the outer events still using it.
    ++depth;
    try {
        event();
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
    } catch (...) {
        report("unknown exception");
    }
    // Freeing one object can discard others.
    while (depth == 1 && !discarded.empty())
        std::exchange(discarded, {}).clear();
    --depth;
}

void EventLoop::discard(std::shared_ptr<void> object)
{
    discarded.push_back(std::move(object));
}

void EventLoop::report(const QString& error)
{
    // A listener that answers false leaves the error to the console as well.
    if (!errorListener.owner.isAlive() || !errorListener.call(error))
        console_.print("Runtime error: " + error);
}

} // namespace platform
