#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace platform {

/// A span of time, or a moment counted from the start of its clock.
using Duration = std::chrono::microseconds;
using Callback = std::function<void()>;

/// A duration as a number, for speeds and other arithmetic.
constexpr double toMilliseconds(Duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

/// The one source of time, and the queue of what is waiting for it. App code uses it through its
/// EventLoop; several loops may share a clock.
class Clock {
public:
    virtual ~Clock() = default;

    virtual Duration now() const = 0;
    virtual QDateTime utcNow() const = 0;
    /// The time that work on the loop has taken, as the frame budgets measure it. Unlike `now`, a test's
    /// clock moves it only by the cost that the test gives the work.
    virtual Duration workTime() const { return now(); }

    /// Calls back at a moment. Callbacks run in the order they fall due, then in that of scheduling.
    void schedule(Duration due, Callback callback);

protected:
    std::optional<Duration> nextDue() const;
    void fireNext();

private:
    virtual void nextDueChanged() {}

    std::multimap<Duration, Callback> queue;
};

/// A clock that stands still until it is stepped.
class ManualClock : public Clock {
public:
    Duration now() const override { return time; }
    QDateTime utcNow() const override;
    /// What `spend` has added up, and what the cost of work says, if one is set.
    Duration workTime() const override;

    /// Counts a span of work as done, without letting time pass for the timers.
    void spend(Duration work) { spent += work; }
    /// Lets what work costs follow what has been done so far, such as the number of texts laid out.
    void setCostOfWork(std::function<Duration()> cost) { costOfWork = std::move(cost); }

    /// Lets time pass. Each callback on the way sees the moment at which it was due.
    void advance(Duration span);

private:
    Duration time{};
    Duration spent{};
    std::function<Duration()> costOfWork;
};

} // namespace platform
