#pragma once

#include "platform/loop/event_loop.h"

#include <QEasingCurve>

namespace platform {

/// A change that takes time.
struct Tween {
    Duration time{};
    QEasingCurve::Type easing = QEasingCurve::Linear;
    /// Gets the eased progress on every frame, and exactly 1 when the time is up.
    std::function<void(double progress)> step;
    Callback onComplete;
};

/// Runs a tween until its time is up or its owner ends, whichever comes first.
void startTween(EventLoop& loop, const Lifetime& owner, Tween tween);

} // namespace platform
