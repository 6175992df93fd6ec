#pragma once

#include "controls/row_animation.h"
#include "controls/row_touches.h"
#include "controls/sticky_header.h"

namespace controls {

/// A vertical scrolling list whose rows are drawn on demand, by the `onRowRender` of its options.
///
/// Indexes count from 1. Any handler may reload, empty or remove its own list or one around it, and a
/// removed list calls nothing more. Adding or deleting rows while a row animation runs first brings that
/// animation to its end, completion included; a reload lets it run on.
class TableView : public platform::Container {
public:
    static constexpr platform::Duration defaultScrollTime = std::chrono::milliseconds(400);

    /// In a wheel, how far above the middle `getRowAtPosition` puts the centre of a row, and in what time.
    static constexpr double wheelRowCentreRise = 6;
    static constexpr platform::Duration wheelSnapTime = std::chrono::milliseconds(280);

    TableView(platform::Stage& stage, const Theme& theme, TableViewOptions options);

    const QString& id() const { return options.id; }

    /// Appends a row, and draws it if it lies near the viewport.
    void insertRow(const RowOptions& row);

    /// Slides rows in so that the first gets the index; one out of range stands for the nearer end.
    void insertRowsAtIndex(int index, const std::vector<RowOptions>& newRows, InsertOptions insertion = {});

    /// Deletes a row at once. The list is reloaded, and the completion called, right after this event.
    void deleteRow(int index, platform::Callback onComplete = {});

    /// Slides rows out, both ends included. A range that is wrong or holds a category is only reported on
    /// the console, and its completion is never called.
    void deleteRowsAtIndex(int first, int last, platform::Callback onComplete = {});

    /// Leaves the list empty and at its top.
    void deleteAllRows();

    /// Draws the rows near the viewport again. Those further away keep the views that they have.
    void reloadData() { rows.reload(); }

    /// Draws the row with an id again, however far away it is, if it has been drawn.
    void reloadRow(const QString& rowId);

    int getNumRows() const;

    /// The view of a row, when there is such a row and it has been drawn.
    RowView* getRowAtIndex(int index) const;

    /// The distance of the content's top below the viewport's: negative once the list is scrolled down.
    double getContentPosition() const { return scroll.position(); }

    /// The content position at which the scrolling or springing back that is under way will end.
    double getDestination() const { return scroll.destination(); }

    /// Scrolls a row to the top, beneath the sticky header; in a wheel, to the middle. A new touch stops the
    /// scrolling, but the completion comes at its time all the same.
    void scrollToIndex(int index, platform::Duration time = defaultScrollTime,
                       platform::Callback onComplete = {});
    void scrollToY(double y, platform::Duration time = defaultScrollTime, platform::Callback onComplete = {});

    void setIsLocked(bool isLocked) { options.isLocked = isLocked; }
    bool isGliding() const { return scroll.isGliding(); }

    /// For a wheel at rest: the row at a height of the content area, which then glides to the middle; or
    /// the first or last row, when the wheel has run into that end.
    RowView* getRowAtPosition(double y);

    /// Takes an object into the content, where it scrolls with the rows.
    void insert(DisplayObject& object, std::optional<std::size_t> stackingPosition = {});

    /// A list cannot be scaled; this only says so on the console.
    void setScale(double scale) override;

private:
    platform::KineticOptions kineticOptions();
    void advanceFrame();
    bool beginChange();
    std::optional<QString> refusalToDelete(int first, int last) const;
    void scrollTo(double y, platform::Duration time, QEasingCurve::Type easing,
                  platform::Callback onComplete);

    TableViewTheme theme;
    TableViewOptions options;
    platform::Group& content;
    ListRows rows;
    StickyHeader header;
    platform::KineticScroll scroll;
    RowTouches touches;
    RowAnimation animation;
    /// Spares a list at rest the walk over its rows.
    bool haveRowsMoved = false;
};

} // namespace controls
