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

    /// Lets time pass. Each callback on the way sees the moment at which it was due.
    void advance(Duration span);

private:
    Duration time{};
};

} // namespace platform
