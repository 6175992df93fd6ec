#pragma once

#include "controls/list_rows.h"

namespace controls {

/// Slides rows into and out of a list, one change at a time. The views never leave the list: the rows are
/// only shifted from their places, so a view that is made anew on the way simply carries on.
///
/// Inserted rows count from the start of their animation, and deleted ones until its end. A view made in
/// between therefore has the index by which its owner still knows the row.
class RowAnimation {
public:
    RowAnimation(platform::Group& list, ListRows& rows, platform::KineticScroll& scroll)
        : list(list), rows(rows), scroll(scroll)
    {}

    /// Both need indexes that are in range, and the change before to be finished.
    void insert(int index, const std::vector<RowOptions>& newRows, InsertOptions options);
    void remove(int first, int last, platform::Callback onComplete);

    /// Brings the running change to its end at once, with its completion and any change which that starts.
    void finish();

    bool isSliding() const { return settleRows != nullptr; }

private:
    /// Puts the rows in their final state, and answers how long the list then goes on scrolling.
    using Settling = std::function<platform::Duration()>;

    void begin(Settling settling, platform::Callback onComplete);
    void slide(int first, int last, QPointF from, QPointF to, QEasingCurve::Type easing,
               platform::Callback next);
    void endSlides();
    void complete();

    QPointF entryShift(InsertDirection direction, double top, double height) const;
    void removeUnseen(int first, int last);
    void removeLast(int first, platform::Callback onComplete);
    void removeBetween(int first, int last, platform::Callback onComplete);
    void renderRisingRows(int first, double rise);
    bool isScrolledPastLastRow() const;

    platform::Group& list;
    ListRows& rows;
    platform::KineticScroll& scroll;
    bool isRunning = false;
    Settling settleRows;
    platform::Callback completion;
    platform::Lifetime steps;
};

} // namespace controls
