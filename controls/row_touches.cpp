/*
 * Passes each touch on to the kinetic scroll, the listener and the handler for row phases. A touch
 * runs through begin, then the scroll and the listener, and last through end, while detectPress is
 * polled between events to turn a resting finger into a Press. The flags that begin sets decide
 * for the rest of the touch whether its row may still be pressed or tapped.
 */
#include "controls/row_touches.h"

#include <cmath>

namespace controls {

using namespace platform;

namespace {

constexpr double holdThreshold = 20;
constexpr double swipeDistance = 50;
constexpr double movingVelocity = 0.05;

} // namespace

RowTouches::RowTouches(Group& list, ListRows& rows, KineticScroll& scroll, const TableViewOptions& options)
    : list(list), rows(rows), scroll(scroll), options(options)
{
    list.onTouch([this](const TouchEvent& event) {
        touch(event);
        return true;
    });
    list.onTap([this](const TapEvent&) {
        tap();
        return true;
    });
}

void RowTouches::touch(TouchEvent event)
{
    if (event.phase == TouchPhase::Began) {
        begin(event);
    } else if (event.phase == TouchPhase::Moved && isHolding) {
        // Only vertical travel counts. A finger 19 away from its start still holds, and its move
        // goes on as Began; at 20 the hold ends, and a Press already reported is cancelled.
        isHolding = std::abs(event.position.y() - event.start.y()) < holdThreshold;
        if (isHolding)
            event.phase = TouchPhase::Began;
        else
            endPress(RowPhase::Cancelled);
    }

    if (!options.isLocked)
        scroll.touch(event);
    // The Cancelled phase above may have run a handler that removed the list.
    if (options.listener && !isOnCategory && !list.isRemoved())
        options.listener({.touch = event});
    if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled)
        end(event);
}

void RowTouches::begin(const TouchEvent& event)
{
    targetRow = rows.rowAt(event.position);
    isOnCategory = targetRow && targetRow->isCategory;
    if (isOnCategory)
        targetRow = {};

    timeHeld = event.time;
    isHolding = !isOnCategory && !options.isUsedInPickerWheel;
    cannotTap = false;
    // Has to be read before the scroll is stopped or given this touch, as either may change the
    // velocity.
    permitRowTouches = std::abs(scroll.velocity()) <= movingVelocity || scroll.limitHit();
    // A list that was locked in mid-glide stops under the finger like any other.
    if (options.isLocked)
        scroll.stop();
}

void RowTouches::end(const TouchEvent& event)
{
    isHolding = false;

    const QPointF travelled = event.position - event.start;
    // 60 across and 40 down is a swipe; 60 across and 70 down is not, nor is 45 across.
    const bool isSideways = std::abs(travelled.x()) > std::max(swipeDistance, std::abs(travelled.y()));
    const bool isStill = std::abs(scroll.velocity()) < KineticScroll::restingVelocity;
    if (isSideways && isStill && !options.isUsedInPickerWheel)
        report(travelled.x() < 0 ? RowPhase::SwipeLeft : RowPhase::SwipeRight);
    endPress(RowPhase::Release);
}

void RowTouches::detectPress()
{
    if (!isHolding || !permitRowTouches || !options.onRowTouch || !targetRow || targetRow->isPressed)
        return;
    if (list.loop().now() - timeHeld < options.rowTouchDelay)
        return;

    cannotTap = true;
    rows.setPressed(*targetRow, true);
    report(RowPhase::Press);
}

void RowTouches::endPress(RowPhase phase)
{
    if (!targetRow || !targetRow->isPressed)
        return;

    // Cleared before the report, so that the handler already finds the row released.
    rows.setPressed(*targetRow, false);
    report(phase);
}

void RowTouches::tap()
{
    if (cannotTap || !permitRowTouches || !options.onRowTouch || !targetRow)
        return;

    rows.setPressed(*targetRow, false);
    report(RowPhase::Tap);
}

void RowTouches::report(RowPhase phase)
{
    if (options.onRowTouch && targetRow && targetRow->view)
        options.onRowTouch(phase, *targetRow->view);
}

} // namespace controls
