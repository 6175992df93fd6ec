#pragma once

#include "platform/loop/clock.h"

#include <QPointF>

namespace platform {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// One step of a touch. Positions are in content units, counted from the content area's top left.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    QPointF position;
    /// Where the touch began.
    QPointF start;
    Duration time{};
};

/// Follows the end of a touch that never strayed far from where it began.
struct TapEvent {
    QPointF position;
};

/// Answers true to consume the event.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

} // namespace platform
