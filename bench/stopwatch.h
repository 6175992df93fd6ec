#pragma once

#include <QList>

#include <chrono>

namespace bench {

/// Durations in milliseconds, in the order in which they were taken.
using Times = QList<double>;

/// Real time, by a clock that all processes of the machine share.
struct Stopwatch {
    using Clock = std::chrono::steady_clock;

    double milliseconds() const
    {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    Clock::time_point start = Clock::now();
};

} // namespace bench
