#pragma once

#include "platform/loop/clock.h"

#include <QTimer>

namespace platform {

/// Real time. Callbacks run from Qt's event loop.
class SystemClock : public Clock {
public:
    SystemClock();

    Duration now() const override;
    QDateTime utcNow() const override;

private:
    void nextDueChanged() override;
    void fireDue();

    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    QTimer timer;
};

} // namespace platform
