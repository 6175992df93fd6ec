#pragma once

#include "controls/list_rows.h"

namespace controls {

/// Turns the touches on a list into scrolling, row phases and events for its listener. It follows the
/// touched row and not that row's view, so a reload loses nothing and a deleted row reports nothing more.
class RowTouches {
public:
    /// Takes over the touches and taps of the list.
    RowTouches(platform::Group& list, ListRows& rows, platform::KineticScroll& scroll,
               const TableViewOptions& options);

    /// Reports a Press once the finger has rested long enough. Called on every frame.
    void detectPress();

private:
    void touch(platform::TouchEvent event);
    void begin(const platform::TouchEvent& event);
    void end(const platform::TouchEvent& event);
    void tap();
    void endPress(RowPhase phase);
    void report(RowPhase phase);

    platform::Group& list;
    ListRows& rows;
    platform::KineticScroll& scroll;
    const TableViewOptions& options;

    platform::Handle<Row> targetRow;
    platform::Duration timeHeld{};
    bool isOnCategory = false;
    /// True until the finger lifts or starts to scroll.
    bool isHolding = false;
    /// False for a touch that only stops a moving list.
    bool permitRowTouches = false;
    /// A touch that was a Press is no Tap as well.
    bool cannotTap = false;
};

} // namespace controls
