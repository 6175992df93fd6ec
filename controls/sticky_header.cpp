/*
 * Shows a second view of the last category at or above the viewport's top, and pins the row that
 * it stands for. The search ends at the first category below the top, which pushes the header up.
 */
#include "controls/sticky_header.h"

namespace controls {

using namespace platform;

void StickyHeader::update()
{
    Row* current = nullptr;
    Row* next = nullptr;
    for (int index = 1; index <= rows.count() && !next; ++index) {
        if (Row& row = rows[index]; row.isCategory)
            (rows.topOf(row) <= 0 ? current : next) = &row;
    }

    const bool hasChanged = current != category.get();
    if (hasChanged)
        remove();
    if (!current || layer.isRemoved())
        return;

    if (hasChanged) {
        category = *current;
        category->isPinned = true;
        rows.cullViews();
        header = layer.add<RowView>(*current, layer.width());
        header->onTouch([](const TouchEvent&) { return true; });
    }
    // With the next category 30 below the top and a header 40 high, y is 30 - 40 = -10.
    header->setY(next ? std::min(0.0, rows.topOf(*next) - current->height) : 0);
    if (hasChanged && options.onRowRender)
        options.onRowRender(*header);
}

void StickyHeader::remove()
{
    if (const auto former = std::exchange(category, {}))
        former->isPinned = false;
    header.remove();
    rows.cullViews();
}

} // namespace controls
