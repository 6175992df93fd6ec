/*
 * Touches move the content at once, while frames measure its speed during a drag and carry the
 * glide after it. Springing back and `moveTo` run as a tween instead, bound to `travelling`, which
 * `stopTravel` restarts to end it. A glide and a spring-back can overlap after a release beyond a
 * limit, and the next glide step decides which of them goes on. Once constructed, the content is
 * moved through `setPosition`, which keeps the scroll bar and `onMoved` in step.
 */
#include "platform/display/kinetic_scroll.h"

#include "platform/loop/tween.h"

#include <cmath>

namespace platform {

namespace {

constexpr double directionThreshold = 12;
constexpr double followingPastLimit = 0.5;
constexpr Duration springBackTime = std::chrono::milliseconds(400);
// A glide that was paused goes on from where it was instead of making up for the pause.
constexpr Duration longestGlideStep = 3 * EventLoop::frameInterval;

} // namespace

KineticScroll::KineticScroll(Group& viewport, Group& content, KineticOptions options)
    : viewport(viewport), content(content), options(std::move(options)), lastFrame(content.loop().now())
{
    content.setY(this->options.topPadding);
}

void KineticScroll::touch(const TouchEvent& event)
{
    if (event.phase == TouchPhase::Began) {
        // A finger that is resting already begins afresh with every tremor.
        if (!drag)
            stopTravel();
        velocity_ = 0;
        isGliding_ = false;
        drag = Drag{.began = event.time, .fingerY = event.position.y()};
    } else if (drag && event.phase == TouchPhase::Moved) {
        follow(event);
    } else if (drag) {
        // Any phase other than Began and Moved ends the drag. Without a drag such events do
        // nothing.
        release(event.time);
    }
}

void KineticScroll::follow(const TouchEvent& event)
{
    const QPointF travelled = event.position - event.start;
    const double across = std::abs(travelled.x());
    const double along = std::abs(travelled.y());
    // Travel of 5 across and 14 along makes the drag vertical, and it stays so; one that went
    // across is judged again at each move. The content follows the finger either way, but only a
    // vertical drag gains speed.
    if (!drag->isVertical && std::max(across, along) > directionThreshold) {
        drag->isVertical = along >= across;
        if (scrollBar && contentHeight_ > viewport.height())
            scrollBar->show();
    }

    const double step = event.position.y() - std::exchange(drag->fingerY, event.position.y());
    if (step != 0)
        drag->lastStep = step;

    stopTravel();
    const double before = position();
    // A step of 10 moves the content by 5 when it is already beyond a limit. The step that crosses
    // the limit still counts in full.
    setPosition(before + (limitPassed() ? step * followingPastLimit : step));
    if (const auto limit = limitPassed(); limit && (options.isWheel || !options.isBounceEnabled))
        springBack(*limit);
    // Taken after the spring-back: without bounce that lands at once, so pushing against a limit
    // adds no speed.
    drag->movedSinceFrame += position() - before;
}

void KineticScroll::release(Duration time)
{
    // A flick can be over before any frame has seen it.
    if (velocity_ == 0)
        measureVelocity(EventLoop::frameInterval);

    const bool isFlick = time - drag->began <= options.scrollStopThreshold;
    // The measured speed gives the size and the last step the direction: 0.8 with a last step of
    // -3 becomes -0.8.
    velocity_ = isFlick ? std::copysign(velocity_, drag->lastStep) : 0;
    // Set even without speed, so that the next glide step hides the scroll bar and reports a limit
    // that was passed.
    isGliding_ = true;
    drag.reset();
    if (const auto limit = limitPassed())
        springBack(*limit);
}

void KineticScroll::advanceFrame()
{
    const Duration now = content.loop().now();
    const Duration elapsed = now - std::exchange(lastFrame, now);
    if (drag)
        measureVelocity(elapsed);
    else if (isGliding_)
        glide(std::min(elapsed, longestGlideStep));
}

void KineticScroll::measureVelocity(Duration elapsed)
{
    // The sum starts again with each frame. 24 units in 16 ms make a speed of 1.5; a frame without
    // movement keeps the speed from before.
    const double moved = std::exchange(drag->movedSinceFrame, 0);
    if (drag->isVertical && moved != 0 && elapsed > Duration::zero())
        velocity_ = std::clamp(moved / toMilliseconds(elapsed), -options.maxVelocity, options.maxVelocity);
}

void KineticScroll::glide(Duration elapsed)
{
    // Does not return here: the step goes on with no speed, since the limit must still be checked.
    if (std::abs(velocity_) < restingVelocity)
        stop();
    // Friction applies once a frame, whatever its length, while the distance follows the time: a
    // speed of 1 becomes 0.972 and moves the content 15.6 units in 16 ms.
    velocity_ = std::clamp(velocity_ * options.friction, -options.maxVelocity, options.maxVelocity);
    setPosition(position() + velocity_ * toMilliseconds(elapsed));

    limitHit_ = limitPassed();
    if (!limitHit_) {
        // A flick from beyond a limit has come back by itself. A lift without any speed stops nothing.
        if (velocity_ != 0)
            stopTravel();
        return;
    }

    isGliding_ = false;
    if (!isSpringingBack)
        springBack(*limitHit_);
    if (scrollBar)
        scrollBar->hide();
    if (options.onLimitReached)
        options.onLimitReached(*limitHit_);
}

double KineticScroll::positionAt(ScrollLimit limit) const
{
    if (limit == ScrollLimit::Start)
        return options.topPadding;
    // A content of 1000 in a viewport of 400 ends at -600 without padding. For one of 300 the
    // result would be 100, so the minimum makes both limits the same.
    return std::min(options.topPadding, viewport.height() - contentHeight_ - options.bottomPadding);
}

std::optional<ScrollLimit> KineticScroll::limitPassed() const
{
    // A short content counts as beyond its start wherever it is, so a release always brings it
    // back to the top.
    const bool isShort = !options.isWheel && contentHeight_ < viewport.height();
    if (isShort || position() > positionAt(ScrollLimit::Start))
        return ScrollLimit::Start;
    if (position() < positionAt(ScrollLimit::End))
        return ScrollLimit::End;
    return std::nullopt;
}

void KineticScroll::springBack(ScrollLimit limit)
{
    travel(positionAt(limit), options.isBounceEnabled ? springBackTime : Duration(), QEasingCurve::OutQuad);
    // Must follow `travel`, which clears the flag through `stopTravel`. The bar is then placed
    // again because its progress depends on the flag.
    isSpringingBack = options.isBounceEnabled;
    placeScrollBar();
}

void KineticScroll::stop()
{
    velocity_ = 0;
    if (std::exchange(isGliding_, false) && scrollBar)
        scrollBar->hide();
}

void KineticScroll::moveTo(double target, Duration time, QEasingCurve::Type easing)
{
    stop();
    travel(target, time, easing);
}

void KineticScroll::travel(double target, Duration time, QEasingCurve::Type easing)
{
    stopTravel();
    // No destination is set for a jump, so `destination()` gives the position reached.
    if (time == Duration::zero())
        return setPosition(target);

    destination_ = target;
    const auto step = [this, from = position(), target](double progress) {
        setPosition(std::lerp(from, target, progress));
    };
    startTween(content.loop(), travelling,
               {.time = time, .easing = easing, .step = step, .onComplete = [this] { stopTravel(); }});
}

void KineticScroll::stopTravel()
{
    travelling.restart();
    destination_.reset();
    isSpringingBack = false;
}

void KineticScroll::setPosition(double position)
{
    content.setY(position);
    placeScrollBar();
    if (options.onMoved)
        options.onMoved();
}

void KineticScroll::setContentHeight(double height)
{
    contentHeight_ = height;
    if (scrollBar)
        scrollBar->setContentHeight(height);
    placeScrollBar();
}

void KineticScroll::addScrollBar(const ScrollBarOptions& look, bool autoHide)
{
    if (scrollBar)
        return;

    scrollBar = viewport.add<ScrollBar>(look, viewport.size(), autoHide);
    // Tells the new bar the height that was set before it existed.
    setContentHeight(contentHeight_);
}

void KineticScroll::placeScrollBar()
{
    if (!scrollBar)
        return;

    const double range = contentHeight_ - viewport.height();
    // With a content of 1000, a viewport of 400 and a position of -300 this is 300 / 600 = 0.5. It
    // may exceed 1 beyond the end, except while springing back.
    const double progress = range > 0 ? std::max(0.0, -position() / range) : 0;
    scrollBar->setProgress(isSpringingBack ? std::min(progress, 1.0) : progress);
}

} // namespace platform
