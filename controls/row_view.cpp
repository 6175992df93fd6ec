/*
 * Copies what a row holds into its view, except for the colour pair, which both share and which
 * must not be null, since the cell's first colour is read from it.
 */
#include "controls/row_view.h"

namespace controls {

using namespace platform;

RowView::RowView(Stage& stage, const Row& row, double width)
    : Group(stage, {width, row.height}),
      index_(row.index),
      id_(row.id),
      isCategory_(row.isCategory),
      label_(row.label),
      params_(row.params),
      rowColor(row.rowColor),
      cell(add<Rect>(frame(), rowColor->normal))
{}

void RowView::setRowColor(const RowColor& colors)
{
    *rowColor = {colors.normal.value_or(rowColor->normal), colors.over.value_or(rowColor->over)};
}

} // namespace controls
