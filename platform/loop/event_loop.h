#pragma once

#include "platform/loop/clock.h"
#include "platform/loop/console.h"
#include "platform/loop/lifetime.h"

#include <vector>

namespace platform {

enum class SystemEvent { Suspend, Resume };

/// The loop on which all of one app's code runs: timers, frames and whatever else is dispatched to it.
class EventLoop {
public:
    /// Answers true when it has dealt with the error.
    using ErrorListener = std::function<bool(const QString& message)>;

    static constexpr Duration frameInterval{16'667};

    EventLoop(Clock& clock, const Console& console) : clock(clock), console_(console) {}

    Duration now() const { return clock.now(); }
    /// The time that work has taken, as the clock measures it; see `Clock::workTime`.
    Duration workTime() const { return clock.workTime(); }
    QDateTime utcNow() const { return clock.utcNow(); }
    const Console& console() const { return console_; }

    /// The frame under way, counted from the clock's start.
    qint64 frameNumber() const { return now() / frameInterval; }

    /// What one frame budget has spent of a frame, and whether it has work waiting; see `FrameClaim`.
    struct BudgetClaim {
        qint64 frame = -1;
        Duration spent{};
        bool isWaiting = false;
    };

    /// What the frame budgets of this loop have spent together in a frame; see `FrameBudget`.
    Duration budgetsSpentIn(qint64 frame) const;
    void chargeBudgets(qint64 frame, Duration spent);

    /// Counts a budget among those that share the frames, for as long as its claim exists.
    void addClaim(const std::shared_ptr<BudgetClaim>& claim);
    /// The claims of the budgets that still exist.
    std::vector<std::shared_ptr<const BudgetClaim>> claims();

    /// Calls back once after the delay.
    void after(const Lifetime& owner, Duration delay, Callback callback);

    /// Calls back once as the next frame begins.
    void atNextFrame(const Lifetime& owner, Callback callback);

    /// Calls back at every interval, until the owner ends.
    void every(const Lifetime& owner, Duration interval, Callback callback);

    /// Calls back 60 times a second, in the order of registration, until the owner ends.
    void everyFrame(const Lifetime& owner, Callback callback);

    /// Calls back when the app goes to the background or returns from it.
    void onSystemEvent(const Lifetime& owner, std::function<void(SystemEvent)> listener);
    void sendSystemEvent(SystemEvent event);

    /// Replaces the hook that is told of every exception that reaches the loop.
    void setUnhandledErrorListener(const Lifetime& owner, ErrorListener listener);

    /// Runs app code as one event. This is the only way into app code from outside, such as from a Qt
    /// signal: an exception goes to the unhandled-error hook, and what was discarded is freed afterwards.
    void dispatch(const Callback& event);

    /// Frees an object once the current event is over, since its own code may still be running.
    void discard(std::shared_ptr<void> object);

private:
    template <typename Function>
    struct Owned {
        Lifetime::Watch owner;
        Function call;
    };
    template <typename Function>
    using Listeners = std::vector<std::shared_ptr<Owned<Function>>>;

    template <typename Function, typename... Arguments>
    void notify(Listeners<Function>& listeners, Arguments... arguments);
    void repeat(const Lifetime::Watch& owner, Duration interval, Callback callback);
    void scheduleFrame();
    void report(const QString& error);

    Clock& clock;
    const Console& console_;
    Listeners<Callback> frameListeners;
    Listeners<std::function<void(SystemEvent)>> systemListeners;
    Owned<ErrorListener> errorListener;
    std::vector<std::shared_ptr<void>> discarded;
    int depth = 0;
    qint64 budgetFrame = -1;
    Duration budgetSpent{};
    std::vector<std::weak_ptr<BudgetClaim>> budgetClaims;
    bool isFrameScheduled = false;
    Lifetime lifetime;
};

} // namespace platform
