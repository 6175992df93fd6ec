/*
 * Joins the rows, the sticky header, the scroll, the touches and the row animation into one list.
 * Scrolling and changes to the rows only note that something has moved; the next frame without a
 * sliding animation draws the rows in reach and updates the header. Whatever inserts or deletes
 * rows calls beginChange first, which ends the running animation, so indexes are checked against a
 * settled list.
 */
#include "controls/widget_tableview.h"

#include "platform/display/stage.h"

namespace controls {

using namespace platform;

namespace {

/// In a wheel, how far above the middle `scrollToIndex` puts the top of a row.
constexpr double wheelRowTopRise = 26;
constexpr double wheelRowReach = 1;

} // namespace

TableView::TableView(Stage& stage, const Theme& controlsTheme, TableViewOptions listOptions)
    : Container(stage, listOptions.frame.isNull() ? stage.bounds() : listOptions.frame),
      theme(controlsTheme.tableView),
      options(std::move(listOptions)),
      content(add<Group>()),
      rows(content, size(), theme, options),
      header(add<Group>(size()), rows, options),
      scroll(*this, content, kineticOptions()),
      touches(*this, rows, scroll, options),
      animation(*this, rows, scroll)
{
    // Filled in here so that advanceFrame can use it without checking.
    if (!options.scrollBarOptions)
        options.scrollBarOptions = controlsTheme.scrollBar;

    // A hidden background is still there, to catch the touches where no row lies.
    const QColor color = options.backgroundColor.value_or(theme.whiteColor);
    // Calls the base class by name, because this class's own insert would put the background into
    // the scrolling content.
    Group::insert(add<Rect>(QRectF(QPointF(), size()), options.hideBackground ? Fill() : Fill(color)), 0);

    loop().everyFrame(lifetime(), [this] { advanceFrame(); });
}

KineticOptions TableView::kineticOptions()
{
    // Views out of reach are culled at once, but drawing waits for the frame, so several moves in
    // between cost one drawing.
    const auto onMoved = [this] {
        haveRowsMoved = true;
        rows.cullViews();
    };
    const auto onLimitReached = [this](ScrollLimit limit) {
        const auto direction = limit == ScrollLimit::End ? GlideDirection::Up : GlideDirection::Down;
        if (options.listener)
            options.listener({.direction = direction, .limitReached = true});
    };
    return {.topPadding = options.topPadding,
            .bottomPadding = options.bottomPadding,
            .friction = options.friction,
            .maxVelocity = options.maxVelocity,
            .scrollStopThreshold = options.scrollStopThreshold,
            .isBounceEnabled = options.isBounceEnabled,
            .isWheel = options.isUsedInPickerWheel,
            .onMoved = onMoved,
            .onLimitReached = onLimitReached};
}

void TableView::advanceFrame()
{
    // The note in haveRowsMoved is kept meanwhile, and is acted on once the slide is over.
    if (animation.isSliding())
        return;

    if (rows.takeRenderedNote()) {
        if (!options.hideScrollBar && !options.isLocked)
            scroll.addScrollBar(*options.scrollBarOptions, options.autoHideScrollBar);
        // Rows that fill 300 of a list 480 high count as 480. Wheels are left out of this.
        if (!options.isUsedInPickerWheel && scroll.contentHeight() < height())
            scroll.setContentHeight(height());
    }
    scroll.advanceFrame();
    touches.detectPress();

    // A handler may just have started an animation.
    if (!animation.isSliding() && std::exchange(haveRowsMoved, false)) {
        rows.renderBand();
        header.update();
    }
}

/// Makes the rows ready to be changed. False when the list is gone, as it may be after a completion.
bool TableView::beginChange()
{
    animation.finish();
    haveRowsMoved = true;
    return !isRemoved();
}

void TableView::insertRow(const RowOptions& row)
{
    if (!beginChange())
        return;

    Row& added = rows.insert(rows.count() + 1, row);
    // The row goes last, so no other row has to move. If it lies outside the render band, it's
    // drawn once scrolling brings it near.
    scroll.setContentHeight(scroll.contentHeight() + added.height);
    if (rows.isInRenderBand(added))
        rows.render(added);
}

void TableView::insertRowsAtIndex(int index, const std::vector<RowOptions>& newRows, InsertOptions insertion)
{
    // With five rows, index 0 becomes 1 and 9 becomes 6, which appends. The count is read after
    // beginChange, since a completion run there may have changed it.
    if (beginChange())
        animation.insert(std::clamp(index, 1, rows.count() + 1), newRows, std::move(insertion));
}

void TableView::deleteRow(int index, Callback onComplete)
{
    if (!beginChange())
        return;

    const Console& console = loop().console();
    if (!rows.has(index))
        return console.print(QString("WARNING: deleteRow( %1 ) - Row does not exist").arg(index));
    if (rows[index].isCategory)
        return console.print("Warning: deleting categories is not supported");
    // This only warns; the row is deleted all the same.
    if (scroll.velocity() != 0) {
        console.print("Warning: A row cannot be deleted whilst the tableView is scrolling",
                      QString::number(scroll.velocity()));
    }

    // The height has to be read before the row is erased.
    scroll.setContentHeight(scroll.contentHeight() - rows[index].height);
    rows.erase(index, index);
    // The index now names the row that came after the deleted one. With row 3 of 5 gone, rows 3
    // and 4 slide to their new offsets, and those without a view are passed over.
    for (; index <= rows.count(); ++index) {
        if (const Row& below = rows[index]; below.view) {
            below.view->cancelTransitions();
            below.view->transitionTo({.y = below.offset, .easing = QEasingCurve::OutQuad});
        }
    }

    loop().after(lifetime(), {}, [this, onComplete = std::move(onComplete)] {
        loop().console().print("RELOAD DATA!!!");
        reloadData();
        if (onComplete && !isRemoved())
            onComplete();
    });
}

void TableView::deleteRowsAtIndex(int first, int last, Callback onComplete)
{
    if (!beginChange())
        return;

    // A refused deletion changes nothing and doesn't call onComplete.
    if (const auto refusal = refusalToDelete(first, last))
        loop().console().print(*refusal);
    else
        animation.remove(first, last, std::move(onComplete));
}

std::optional<QString> TableView::refusalToDelete(int first, int last) const
{
    // The order matters: once both ends exist and are in order, the loop below can read every row
    // between them.
    if (last < first)
        return "ERROR: EndRowIndex must be greater or equal to StartRowIndex";
    if (!rows.has(first))
        return QString("ERROR: StartRowIndex: %1 ; Row does not exist").arg(first);
    if (!rows.has(last))
        return QString("ERROR: EndRowIndex: %1 ; Row does not exist").arg(last);
    // One category refuses the whole range, not just its own row.
    for (int index = first; index <= last; ++index) {
        if (rows[index].isCategory)
            return QString("Warning: deleting categories is not supported; Row %1 is a category").arg(index);
    }
    return std::nullopt;
}

void TableView::deleteAllRows()
{
    if (!beginChange())
        return;

    // Unlike the other deletions, this one takes categories too, so the header that stands in for
    // one has to go as well.
    rows.erase(1, rows.count());
    header.remove();
    scroll.removeScrollBar();
    scroll.moveTo(options.topPadding);
    scroll.setContentHeight(0);
}

void TableView::reloadRow(const QString& rowId)
{
    for (int index = 1; index <= rows.count(); ++index) {
        // Rows without a view are skipped. If several drawn rows share the id, only the first is
        // rendered again.
        if (Row& row = rows[index]; row.view && row.id == rowId)
            return rows.render(row);
    }
}

int TableView::getNumRows() const
{
    int count = 0;
    // Rows that have been deleted but are still sliding out are in rows.count() yet no longer
    // alive: with three of ten on their way out, the answer is 7.
    for (int index = 1; index <= rows.count(); ++index)
        count += rows[index].lifetime().isAlive() ? 1 : 0;
    return count;
}

RowView* TableView::getRowAtIndex(int index) const
{
    return rows.has(index) ? rows[index].view.get() : nullptr;
}

RowView* TableView::getRowAtPosition(double y)
{
    // At a limit the first or last row is the answer, whatever y is, and the list isn't moved.
    if (const auto limit = scroll.limitHit())
        return getRowAtIndex(limit == ScrollLimit::Start ? 1 : rows.count());

    const double offset = content.contentToLocal({0, y}).y();
    for (int index = 1; index <= rows.count(); ++index) {
        const Row& row = rows[index];
        if (row.view && row.offset <= offset && offset <= row.offset + row.height + wheelRowReach) {
            // More than a lookup: the list starts to scroll until the row's centre lies
            // wheelRowCentreRise above the middle.
            scroll.moveTo(height() / 2 - wheelRowCentreRise - (row.offset + row.height / 2), wheelSnapTime);
            return row.view.get();
        }
    }
    return nullptr;
}

void TableView::scrollToIndex(int index, Duration time, Callback onComplete)
{
    // An index without a row ends here, and onComplete isn't called.
    if (!rows.has(index))
        return;

    // In a wheel 200 high the row's top goes to 100 - 26 = 74, so a row at offset 80 moves the
    // content to -6. Other lists leave room for the header that shows now, which would otherwise
    // cover the row.
    const double rowTop = options.isUsedInPickerWheel ? height() / 2 - wheelRowTopRise : header.height();
    scrollTo(rowTop - rows[index].offset, time, QEasingCurve::OutQuad, std::move(onComplete));
}

void TableView::scrollToY(double y, Duration time, Callback onComplete)
{
    scrollTo(y, time, QEasingCurve::InOutQuad, std::move(onComplete));
}

void TableView::scrollTo(double y, Duration time, QEasingCurve::Type easing, Callback onComplete)
{
    scroll.moveTo(y, time, easing);
    // The completion runs on a timer as long as the scroll rather than on its arrival, and is tied
    // to the list's lifetime.
    if (onComplete)
        loop().after(lifetime(), time, std::move(onComplete));
}

void TableView::insert(DisplayObject& object, std::optional<std::size_t> stackingPosition)
{
    // Objects added from outside go into the content, so they scroll with the rows.
    content.insert(object, stackingPosition);
}

void TableView::setScale(double)
{
    loop().console().print("TableView", "Does not support scaling");
}

} // namespace controls
