/*
 * Runs due callbacks from one single-shot Qt timer: it is set for the next due time, works off a
 * slice when it fires, and is set again for what is left.
 */
#include "platform/loop/system_clock.h"

namespace platform {

using namespace std::chrono_literals;

namespace {

// A backlog of timers is worked off in slices, with painting and input in between.
constexpr Duration longestSlice = 8ms;

} // namespace

SystemClock::SystemClock()
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.callOnTimeout([this] { fireDue(); });
}

Duration SystemClock::now() const
{
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start);
}

QDateTime SystemClock::utcNow() const
{
    return QDateTime::currentDateTimeUtc();
}

void SystemClock::nextDueChanged()
{
    // Rounded up, since a timer that fired a fraction early would find nothing due. An overdue
    // time gives 0 ms, which still returns to Qt's loop first.
    if (const auto due = nextDue())
        timer.start(std::max(0ms, std::chrono::ceil<std::chrono::milliseconds>(*due - now())));
}

void SystemClock::fireDue()
{
    const Duration sliceEnd = now() + longestSlice;
    for (auto due = nextDue(); due && *due <= now() && now() < sliceEnd; due = nextDue())
        fireNext();
    nextDueChanged();
}

} // namespace platform
