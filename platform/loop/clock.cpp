/*
 * Keeps callbacks in a map sorted by due time and runs them one at a time; the manual clock works
 * through that queue as it is advanced.
 */
#include "platform/loop/clock.h"

namespace platform {

void Clock::schedule(Duration due, Callback callback)
{
    const auto entry = queue.emplace(due, std::move(callback));
    if (entry == queue.begin())
        nextDueChanged();
}

std::optional<Duration> Clock::nextDue() const
{
    return queue.empty() ? std::nullopt : std::optional(queue.begin()->first);
}

void Clock::fireNext()
{
    // The entry leaves the queue before it runs, so the callback can schedule others. The queue
    // must not be empty.
    queue.extract(queue.begin()).mapped()();
}

QDateTime ManualClock::utcNow() const
{
    const QDateTime start(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    return start.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(time).count());
}

Duration ManualClock::workTime() const
{
    return spent + (costOfWork ? costOfWork() : Duration{});
}

void ManualClock::advance(Duration span)
{
    const Duration end = time + span;
    for (auto due = nextDue(); due && *due <= end; due = nextDue()) {
        time = std::max(time, *due);
        fireNext();
    }
    time = end;
}

} // namespace platform
