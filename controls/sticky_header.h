#pragma once

#include "controls/list_rows.h"

namespace controls {

/// Keeps the category of the topmost rows in sight at the top of a list, until the next one pushes it out.
class StickyHeader {
public:
    /// The layer's box is the viewport.
    StickyHeader(platform::Group& layer, ListRows& rows, const TableViewOptions& options)
        : layer(layer), rows(rows), options(options)
    {}

    /// Follows the rows as they lie now. A new header is drawn by the list's renderer.
    void update();
    void remove();

    /// 0 while no header shows.
    double height() const { return header ? header->height() : 0; }

private:
    platform::Group& layer;
    ListRows& rows;
    const TableViewOptions& options;
    platform::Handle<Row> category;
    platform::Handle<RowView> header;
};

} // namespace controls
