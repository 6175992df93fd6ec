#pragma once

#include "platform/display/scroll_bar.h"

namespace platform {

/// The two ends of a content: its top at the top of the viewport, and its bottom at the bottom.
enum class ScrollLimit { Start, End };

struct KineticOptions {
    static constexpr double defaultFriction = 0.972;
    static constexpr double defaultMaxVelocity = 2;
    static constexpr Duration defaultScrollStopThreshold = std::chrono::milliseconds(250);

    double topPadding = 0;
    double bottomPadding = 0;
    /// The share of its speed that a glide keeps from one frame to the next.
    double friction = defaultFriction;
    double maxVelocity = defaultMaxVelocity;
    /// A touch that lasts longer ends without a glide.
    Duration scrollStopThreshold = defaultScrollStopThreshold;
    bool isBounceEnabled = true;
    /// A wheel springs back even under the finger, and may be shorter than its viewport.
    bool isWheel = false;
    Callback onMoved;
    std::function<void(ScrollLimit)> onLimitReached;
};

/// Moves a content up and down in its viewport: with the finger, gliding on after a flick, and springing
/// back from beyond its limits. Its owner passes it the touches and the frames.
///
/// The position is the distance of the content's top below the viewport's. Speeds are in units per
/// millisecond, positive downwards.
class KineticScroll {
public:
    /// Anything slower is standing still.
    static constexpr double restingVelocity = 0.01;

    KineticScroll(Group& viewport, Group& content, KineticOptions options);

    void touch(const TouchEvent& event);
    void advanceFrame();

    double position() const { return content.y(); }
    /// Where a `moveTo` or a spring-back that is under way will end; otherwise the position.
    double destination() const { return destination_.value_or(position()); }
    double velocity() const { return velocity_; }
    bool isGliding() const { return isGliding_; }

    /// The limit at which the last glide ended, if it met one.
    std::optional<ScrollLimit> limitHit() const { return limitHit_; }
    double positionAt(ScrollLimit limit) const;

    double contentHeight() const { return contentHeight_; }
    void setContentHeight(double height);

    /// Ends a glide where it is.
    void stop();

    /// Ends any other movement and goes to a position, at once when no time is given. A new touch or a
    /// drag stops it.
    void moveTo(double target, Duration time = {}, QEasingCurve::Type easing = QEasingCurve::OutQuad);

    /// Gives the viewport a scroll bar, on top of its other children, unless it has one.
    void addScrollBar(const ScrollBarOptions& look, bool autoHide);
    void removeScrollBar() { scrollBar.remove(); }

private:
    struct Drag {
        Duration began{};
        double fingerY = 0;
        double lastStep = 0;
        double movedSinceFrame = 0;
        bool isVertical = false;
    };

    void follow(const TouchEvent& event);
    void release(Duration time);
    void measureVelocity(Duration elapsed);
    void glide(Duration elapsed);
    std::optional<ScrollLimit> limitPassed() const;
    void springBack(ScrollLimit limit);
    void travel(double target, Duration time, QEasingCurve::Type easing);
    void stopTravel();
    void setPosition(double position);
    void placeScrollBar();

    Group& viewport;
    Group& content;
    KineticOptions options;
    Handle<ScrollBar> scrollBar;
    double contentHeight_ = 0;
    double velocity_ = 0;
    bool isGliding_ = false;
    bool isSpringingBack = false;
    std::optional<ScrollLimit> limitHit_;
    std::optional<double> destination_;
    std::optional<Drag> drag;
    Duration lastFrame;
    Lifetime travelling;
};

} // namespace platform
