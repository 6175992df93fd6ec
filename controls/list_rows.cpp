/*
 * Keeps the records of a list's rows and the views that show them. Inserting and erasing change
 * the records and their offsets but leave the remaining views where they are, so the caller must
 * then move them with shift or placeViews. Views are made in render alone, which restores the
 * row's shift and pressed state before it calls the renderer.
 */
#include "controls/list_rows.h"

namespace controls {

using namespace platform;

namespace {

constexpr double separatorHeight = 1;

} // namespace

ListRows::ListRows(Group& content, QSizeF viewport, const TableViewTheme& theme,
                   const TableViewOptions& options)
    : content(content), viewport(viewport), theme(theme), options(options)
{}

double ListRows::heightOf(int first, int last) const
{
    double height = 0;
    for (int index = first; index <= last; ++index)
        height += (*this)[index].height;
    return height;
}

// The index may run from 1 to count() + 1, which appends. The returned reference survives later
// insertions, since the vector holds pointers to the rows.
Row& ListRows::insert(int index, const RowOptions& options)
{
    const bool hasOwnColor = options.rowColor.normal || options.rowColor.over;
    const ColorPair& themed = options.isCategory && !hasOwnColor ? theme.catColor : theme.rowColor;

    Row& row = **rows.insert(rows.begin() + index - 1, std::make_unique<Row>());
    row.id = options.id.value_or(QString::number(index));
    row.isCategory = options.isCategory;
    row.label = options.label;
    row.params = options.params;
    row.rowColor = std::make_shared<ColorPair>(ColorPair{options.rowColor.normal.value_or(themed.normal),
                                                         options.rowColor.over.value_or(themed.over)});
    row.lineColor = options.lineColor.value_or(theme.lineColor);
    row.height = options.rowHeight;
    renumberFrom(index);
    // The row above has a new neighbour, whose pressed state decides whether its line shows.
    updateSeparator(index - 1);
    return row;
}

void ListRows::erase(int first, int last)
{
    for (int index = first; index <= last; ++index)
        (*this)[index].view.remove();
    rows.erase(rows.begin() + first - 1, rows.begin() + last);
    renumberFrom(first);
    updateSeparator(first - 1);
}

// Offsets add up from the row above: with a 30-high row inserted second among rows of 40, they
// become 0, 40, 70. Everything before the index must already be right.
void ListRows::renumberFrom(int index)
{
    double offset = index > 1 ? (*this)[index - 1].offset + (*this)[index - 1].height : 0;
    for (; index <= count(); ++index) {
        Row& row = (*this)[index];
        row.index = index;
        row.offset = offset;
        offset += row.height;
    }
}

bool ListRows::isWithin(const Row& row, double above, double below) const
{
    // With a viewport of 400 and distances of 80, a 40-high row whose top is at -95 has its centre
    // at -75 and is within; at -100 it no longer is.
    const double centre = topOf(row) + row.height / 2;
    return -above < centre && centre < viewport.height() + below;
}

Handle<Row> ListRows::rowAt(QPointF point) const
{
    const QPointF local = content.contentToLocal(point);
    for (const auto& row : rows) {
        // Goes by the view's frame, so a row that is sliding is found where it shows.
        // QRectF::contains includes the edges; the second test gives a shared edge to the lower
        // row alone.
        if (row->view && row->view->frame().contains(local) && local.y() < row->view->frame().bottom())
            return *row;
    }
    return {};
}

void ListRows::render(Row& row)
{
    if (content.isRemoved())
        return;

    row.view.remove();
    auto& view = content.add<RowView>(row, viewport.width());
    row.view = view;
    const bool hasLine = !options.noLines && !row.isCategory;
    if (hasLine && row.height == separatorHeight) {
        // A row that is nothing but a line would thicken the line above it, or in a small window cover it.
        view.cell.remove();
    } else if (hasLine) {
        const double length = view.width() - theme.separatorLeftPadding - theme.separatorRightPadding;
        view.separator = view.add<Rect>(
            boxAt(anchor::bottomLeft, {theme.separatorLeftPadding, row.height}, {length, separatorHeight}),
            row.lineColor);
    }
    // A view made in the middle of a slide must appear where the slide has brought its row, not at
    // its final place.
    shift(row.index, row.index, row.shift);
    setPressed(row, row.isPressed);

    hasRendered = true;
    if (options.onRowRender)
        options.onRowRender(view);
    // A control that fills the row would otherwise cut a gap into its line.
    if (view.separator)
        view.separator->toFront();
}

void ListRows::renderBand()
{
    // The count is read anew on each pass, because the renderer may add or remove rows.
    for (int index = 1; index <= count(); ++index) {
        if (Row& row = (*this)[index]; !row.view && isInRenderBand(row))
            render(row);
    }
}

// Views outside the band are kept as they are.
void ListRows::reload()
{
    for (int index = 1; index <= count(); ++index) {
        if (Row& row = (*this)[index]; isInRenderBand(row))
            render(row);
    }
}

void ListRows::shift(int first, int last, QPointF distance)
{
    for (int index = first; index <= last; ++index) {
        Row& row = (*this)[index];
        // Recorded even without a view, so that render can apply it later.
        row.shift = distance;
        if (!row.view)
            continue;
        // A transition still running would go on moving the view away from the position set next.
        row.view->cancelTransitions();
        row.view->setPosition(QPointF(0, row.offset) + distance);
        cull(row);
    }
}

void ListRows::cullViews()
{
    for (const auto& row : rows) {
        if (row->view)
            cull(*row);
    }
}

void ListRows::cull(const Row& row) const
{
    // What is drawn into a row may reach somewhat beyond it.
    const double margin = row.height / 2 + separatorHeight;
    // With a height of 40 the margin is 21, so in a viewport of 400 the view shows while its top
    // is between -61 and 421. The row must have a view.
    const double top = topOf(row) + row.shift.y();
    row.view->setVisible(!row.isPinned && top + row.height > -margin && top < viewport.height() + margin);
}

void ListRows::setPressed(Row& row, bool pressed)
{
    row.isPressed = pressed;
    // A row that is nothing but a line has lost its cell in render.
    if (row.view && row.view->cell)
        row.view->cell->setFill(pressed ? row.rowColor->over : row.rowColor->normal);
    // Pressing a row hides both lines that touch it, the one above and its own.
    updateSeparator(row.index - 1);
    updateSeparator(row.index);
}

void ListRows::updateSeparator(int index) const
{
    // Callers pass index - 1 unchecked, so 0 arrives here for the first row and is ignored.
    const RowView* view = has(index) ? (*this)[index].view.get() : nullptr;
    if (!view || !view->separator)
        return;

    const bool isNextPressed = has(index + 1) && (*this)[index + 1].isPressed;
    view->separator->setVisible(!(*this)[index].isPressed && !isNextPressed);
}

} // namespace controls
