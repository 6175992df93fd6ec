#pragma once

#include "controls/row_view.h"

namespace controls {

/// The rows of a list and their views. A row gets its view when it comes near the viewport and then keeps
/// it, hidden while it is far away. Indexes count from 1.
///
/// Whatever makes a view calls the renderer, which may change the rows or remove the list.
class ListRows {
public:
    ListRows(platform::Group& content, QSizeF viewport, const TableViewTheme& theme,
             const TableViewOptions& options);

    /// Includes deleted rows that are still sliding out.
    int count() const { return static_cast<int>(rows.size()); }
    bool has(int index) const { return index >= 1 && index <= count(); }
    Row& operator[](int index) const { return *rows.at(static_cast<std::size_t>(index - 1)); }

    /// The height of a range of rows, both ends included; 0 for an empty range.
    double heightOf(int first, int last) const;

    /// Adds and removes records, and renumbers those that follow. Their views stay where they are.
    Row& insert(int index, const RowOptions& options);
    void erase(int first, int last);

    /// The distance of a row's top edge below the viewport's.
    double topOf(const Row& row) const { return content.y() + row.offset; }

    /// Whether a row's centre lies less than the given distances above and below the viewport.
    bool isWithin(const Row& row, double above, double below) const;
    bool isInRenderBand(const Row& row) const { return isWithin(row, 2 * row.height, 2 * row.height); }

    /// The row whose view shows at a point of the content area.
    platform::Handle<Row> rowAt(QPointF point) const;

    /// Makes a row's view, in place of the one it has.
    void render(Row& row);

    /// Makes the views that are missing in the render band.
    void renderBand();

    /// Makes all views in the render band anew.
    void reload();

    /// Whether a view was made since this was last asked.
    bool takeRenderedNote() { return std::exchange(hasRendered, false); }

    /// Puts the views of a range of rows at a distance from their places.
    void shift(int first, int last, QPointF distance);

    /// Puts every view at its place.
    void placeViews() { shift(1, count(), {}); }

    /// Hides the views that are out of sight, so that painting and touches pass them by.
    void cullViews();

    void setPressed(Row& row, bool pressed);

private:
    void renumberFrom(int index);
    void updateSeparator(int index) const;
    void cull(const Row& row) const;

    platform::Group& content;
    QSizeF viewport;
    const TableViewTheme& theme;
    const TableViewOptions& options;
    std::vector<std::unique_ptr<Row>> rows;
    bool hasRendered = false;
};

} // namespace controls
