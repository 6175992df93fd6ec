/*
 * Animates the insertion and removal of rows. A change stores its last steps with begin and then
 * runs one or two slides; endSlides settles the records and puts the views in place, and complete
 * calls the completion, after a wait if the list still scrolls back. There is room for one change
 * at a time, since begin overwrites what the last one stored. Rendering can run the list's own
 * callbacks, so loops that render watch whether their change is still alive.
 */
#include "controls/row_animation.h"

#include "platform/display/stage.h"
#include "platform/loop/tween.h"

namespace controls {

using namespace platform;

namespace {

// The time of one slide; an insertion that shows, or a removal between other rows, takes two in a
// row.
constexpr Duration slideTime = std::chrono::milliseconds(50);
constexpr Duration scrollBackTime = std::chrono::milliseconds(550);

} // namespace

void RowAnimation::insert(int index, const std::vector<RowOptions>& newRows, InsertOptions options)
{
    int last = index - 1;
    for (const RowOptions& row : newRows)
        rows.insert(++last, row);
    const double height = rows.heightOf(index, last);
    scroll.setContentHeight(scroll.contentHeight() + height);
    // The records are already in place, so there is nothing to settle at the end.
    begin([] { return Duration(); }, std::move(options.onComplete));
    const auto change = steps.watch();

    const auto isInInsertionBand = [this](const Row& row) {
        return rows.isWithin(row, row.height, 2 * row.height);
    };
    // Nothing to show: the views below are dropped because their rows have moved, and reload makes
    // those in the band anew. The empty case is tested first, because the index may then lie past
    // the last row.
    if (newRows.empty() || !isInInsertionBand(rows[index])) {
        for (int below = last + 1; below <= rows.count(); ++below)
            rows[below].view.remove();
        rows.reload();
        if (change.isAlive())
            endSlides();
        return;
    }

    const QPointF entry = entryShift(options.insertDirection, rows.topOf(rows[index]), height);
    const auto easing = entry.x() != 0 ? QEasingCurve::OutExpo : QEasingCurve::OutBounce;
    // The rows below already have their new offsets, so a shift of -height shows them at their old
    // places. They travel a screen at most: 1000 of new rows on a stage of 480 take them from
    // -1000 to -520, and placeViews does the rest.
    const double room = std::min(height, list.stage().size().height());
    // Parks the new rows at their entry until the rows below have made room; render then puts
    // their views there.
    rows.shift(index, last, entry);
    slide(last + 1, rows.count(), {0, -height}, {0, room - height}, QEasingCurve::InExpo,
          [=, this] { slide(index, last, entry, {}, easing, [this] { endSlides(); }); });

    for (int added = index; added <= last && change.isAlive(); ++added) {
        if (isInInsertionBand(rows[added]))
            rows.render(rows[added]);
    }
}

// The vertical entries assume a list centred on the screen. With a list of 400, a screen of 480
// and a top of 100, Down with 80 of rows gives -220, so they end at -40, just above the screen; Up
// gives 340, so they start at 440, just below it.
QPointF RowAnimation::entryShift(InsertDirection direction, double top, double height) const
{
    const QSizeF screen = list.stage().size();
    const double toMiddle = list.height() / 2 - top;
    switch (direction) {
    case InsertDirection::Left:
        return {1.5 * screen.width(), 0};
    case InsertDirection::Right:
        return {-screen.width(), 0};
    case InsertDirection::Down:
        return {0, toMiddle - screen.height() / 2 - height};
    case InsertDirection::Up:
        return {0, toMiddle + screen.height() / 2};
    }
    return {};
}

void RowAnimation::remove(int first, int last, Callback onComplete)
{
    bool hasView = false;
    for (int index = first; index <= last; ++index) {
        Row& row = rows[index];
        if (row.isPressed)
            rows.setPressed(row, false);
        row.membership.end();
        hasView = hasView || row.view;
    }
    // Must come before the removal, while the records still have their heights.
    scroll.setContentHeight(scroll.contentHeight() - rows.heightOf(first, last));

    if (!hasView) {
        removeUnseen(first, last);
        if (onComplete)
            onComplete();
    } else if (last == rows.count()) {
        removeLast(first, std::move(onComplete));
    } else {
        removeBetween(first, last, std::move(onComplete));
    }
}

void RowAnimation::removeUnseen(int first, int last)
{
    // Measured before the erasure. With 20 rows of 40 scrolled to -600, removing the first ten
    // leaves the last row's top at -240, so the content moves by 400 to -200.
    const double height = rows.heightOf(first, last);
    rows.erase(first, last);
    rows.placeViews();
    if (isScrolledPastLastRow())
        scroll.moveTo(scroll.position() + height);
}

void RowAnimation::removeLast(int first, Callback onComplete)
{
    // The records stay until the slide ends, because their views are still moving. A non-zero
    // result makes endSlides wait for the scroll back.
    const auto settling = [this, first] {
        rows.erase(first, rows.count());
        if (!isScrolledPastLastRow())
            return Duration();
        scroll.moveTo(-rows[rows.count()].offset, scrollBackTime, QEasingCurve::InOutQuad);
        return scrollBackTime;
    };
    begin(settling, std::move(onComplete));
    slide(first, rows.count(), {}, {-list.stage().size().width(), 0}, QEasingCurve::OutQuad,
          [this] { endSlides(); });
}

void RowAnimation::removeBetween(int first, int last, Callback onComplete)
{
    // Where the gap reaches above the viewport, the rows below rise only as far as its top edge.
    const double height = rows.heightOf(first, last);
    // With rows of 40 scrolled to -100, removing rows 3 to 5 leaves a gap of 120, but row 6 has
    // its top at 100 and rises only by 100. After the erasure it is row 3 at offset 80, and
    // scrolling to -80 keeps it at the top edge.
    const double rise = std::min(height, rows.topOf(rows[last + 1]));

    const auto settling = [=, this] {
        rows.erase(first, last);
        if (rise < height)
            scroll.moveTo(-rows[first].offset);
        return Duration();
    };
    begin(settling, std::move(onComplete));
    slide(first, last, {}, {-list.stage().size().width(), 0}, QEasingCurve::OutQuad, [=, this] {
        slide(last + 1, rows.count(), {}, {0, -rise}, QEasingCurve::OutQuad, [this] { endSlides(); });
    });
    renderRisingRows(last + 1, height);
}

void RowAnimation::renderRisingRows(int first, double rise)
{
    const auto change = steps.watch();
    double covered = 0;
    // Ends once the rows passed are as high as the list, as no more can show. Each height is added
    // before its row is rendered, since the renderer may remove the row.
    for (int index = first; change.isAlive() && index <= rows.count() && covered < list.height(); ++index) {
        Row& row = rows[index];
        const bool needsView = !row.view && rows.isWithin(row, row.height, 2 * row.height + rise);
        if (row.view || needsView)
            covered += row.height;
        if (needsView)
            rows.render(row);
    }
}

// True when the last row's top is above the viewport's; false for an empty list, so callers may
// then index the last row.
bool RowAnimation::isScrolledPastLastRow() const
{
    return rows.count() > 0 && rows.topOf(rows[rows.count()]) < 0;
}

void RowAnimation::begin(Settling settling, Callback onComplete)
{
    isRunning = true;
    settleRows = std::move(settling);
    completion = std::move(onComplete);
}

void RowAnimation::slide(int first, int last, QPointF from, QPointF to, QEasingCurve::Type easing,
                         Callback next)
{
    const auto step = [=, this](double progress) { rows.shift(first, last, from + (to - from) * progress); };
    // Applies the start at once, so that the rows do not show at their final places before the
    // first tween step.
    step(0);
    startTween(list.loop(), steps,
               {.time = slideTime, .easing = easing, .step = step, .onComplete = std::move(next)});
}

void RowAnimation::endSlides()
{
    // Taken out before it is called, so that a change settles only once. The views are placed
    // after it, when the offsets are final.
    const Duration scrolling = std::exchange(settleRows, {})();
    rows.placeViews();
    // A timer of its own, because the completion is due even when a touch stops the scrolling.
    if (scrolling > Duration::zero())
        list.loop().after(steps, scrolling, [this] { complete(); });
    else
        complete();
}

void RowAnimation::complete()
{
    // All state is cleared before the callback, which may therefore begin another change.
    steps.restart();
    isRunning = false;
    const Callback onComplete = std::exchange(completion, {});
    if (onComplete && !list.isRemoved())
        onComplete();
}

void RowAnimation::finish()
{
    // A loop, because ending the slides may leave a scroll to wait for, and a completion may begin
    // a further change; both are brought to their end here.
    while (isRunning) {
        if (isSliding())
            endSlides();
        else
            complete();
    }
}

} // namespace controls
