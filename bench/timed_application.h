#pragma once

#include "bench/stopwatch.h"

#include <QApplication>

namespace bench {

/// An application that times every event of its main thread, so that no part of a frame's work goes
/// uncounted, whoever does it: touches, timers, making rows, painting, or waiting for a photo.
class TimedApplication : public QApplication {
public:
    /// What the main thread has done in a stretch of time.
    struct Work {
        double busyMs = 0;
        int paints = 0;
    };

    using QApplication::QApplication;

    /// The events that have ended since the work was last taken.
    const Work& work() const { return work_; }
    Work takeWork() { return std::exchange(work_, {}); }

    double longestEventMs() const { return longestEventMs_; }

    /// All the time that the main thread has spent between events.
    double idleMs() const { return idleMs_; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    Work work_;
    double longestEventMs_ = 0;
    double idleMs_ = 0;
    Stopwatch sinceLastEvent;
    bool isInEvent = false;
};

} // namespace bench
