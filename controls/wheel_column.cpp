/*
 * Builds one column from a list of labels and a glass laid over it. A touch forgets the last tap
 * and recolours the labels, and a tap notes its row. A callback on each frame then waits until the
 * finger is up and the list has stopped gliding, so that settle can select the tapped row or else
 * the one in the middle. The glass follows the finger's moves to the middle and the settled row to
 * its resting place.
 */
#include "controls/wheel_column.h"

namespace controls {

using namespace platform;

namespace {

constexpr double wheelFriction = 0.92;
constexpr double glassEdgeWidth = 2;
/// Where a label's centre lies in its row, as a share of the row's height.
constexpr double labelLevel = 0.3;
constexpr double labelInset = 6;
constexpr double widthPerCharacter = 23;

} // namespace

// Members are initialised in the order of their declaration, so the look and the state that the
// list's callbacks use exist before the list does.
WheelColumn::WheelColumn(Stage& stage, const QRectF& frame, const Theme& theme, const WheelLook& look,
                         PickerColumn pickerColumn, std::function<void(int index)> onRowTap)
    : Group(stage, frame.size()),
      look(look),
      touchedColor(theme.tableView.pickerRowColor),
      column(std::move(pickerColumn)),
      onRowTap(std::move(onRowTap)),
      list(add<TableView>(theme, listOptions())),
      glass(add<Group>())
{
    setPosition(frame.topLeft());

    const bool namesRow = column.startIndex >= 1 && column.startIndex <= column.labels.size();
    const int startIndex = namesRow ? column.startIndex : 1;
    // Selected before any row is drawn, so that drawRow gives the first label its selected colour.
    // A start index of 9 among five labels becomes 1; without labels the selection stays empty.
    select(startIndex);
    for (const QString& label : std::as_const(column.labels)) {
        list.insertRow(
            {.rowHeight = look.rowHeight, .rowColor = {look.columnColor, look.columnColor}, .label = label});
    }
    list.scrollToIndex(startIndex, {});
    // Waiting for the next frame to draw these rows would make a wheel flicker each time it is made anew.
    list.reloadData();

    // The lines lie at -0.2 and 0.8 of a row's height. For a row 40 high that is -8 and 32, with
    // the label's centre, 12, halfway between.
    for (const double level : {labelLevel - 0.5, labelLevel + 0.5})
        glass.add<Line>(QPointF(0, level * look.rowHeight), width(),
                        Stroke{theme.tableView.lineColor, glassEdgeWidth});
    glassDestination = selectedRowTop();
    glass.setY(glassDestination);

    loop().everyFrame(lifetime(), [this] {
        if (hasTouchEnded && !list.isGliding())
            settle();
    });
}

// The row handler can ignore its phase: in a picker wheel RowTouches neither starts a hold nor
// reports a swipe, which leaves the Tap.
TableViewOptions WheelColumn::listOptions()
{
    const auto listener = [this](const ListEvent& event) {
        if (event.touch)
            touch(event.touch->phase);
    };
    return {.frame = {QPointF(), size()},
            .backgroundColor = look.columnColor,
            .listener = listener,
            .onRowRender = [this](RowView& row) { drawRow(row); },
            .onRowTouch = [this](RowPhase, RowView& row) { tap(row.index()); },
            .noLines = true,
            .topPadding = look.margin,
            .bottomPadding = look.margin,
            .friction = wheelFriction,
            .hideScrollBar = true,
            .isUsedInPickerWheel = true};
}

void WheelColumn::drawRow(RowView& row)
{
    const bool isSelected = selection_ && selection_->index == row.index();
    TextOptions text{.text = row.label(),
                     .fontSize = look.fontSize,
                     .weight = look.font,
                     .color = isSelected ? look.fontColorSelected : look.fontColor};
    Handle<Text> label = row.add<Text>(text);
    if (label->width() > width() - 1) {
        label.remove();
        // A column 100 wide keeps 4 characters, 100 / 23 rounded down. Only the drawn text is cut;
        // the selection takes its label from the column.
        text.text.truncate(static_cast<int>(width() / widthPerCharacter));
        label = row.add<Text>(text);
    }

    const double y = labelLevel * row.height();
    if (column.align.testFlag(Qt::AlignLeft))
        label->place(anchor::left, {labelInset, y});
    else if (column.align.testFlag(Qt::AlignRight))
        label->place(anchor::right, {width() - labelInset, y});
    else
        label->place(anchor::centre, {width() / 2, y});
    drawnLabels[row.index()] = label;
}

void WheelColumn::touch(TouchPhase phase)
{
    // A touch that begins before the column has settled clears this again, so settling waits for
    // the next lift.
    hasTouchEnded = phase == TouchPhase::Ended;
    // While the column turns, the glass shows which row would be taken.
    if (phase == TouchPhase::Moved)
        moveGlassTo((height() - look.rowHeight) / 2 - TableView::wheelRowCentreRise);
    if (phase != TouchPhase::Began)
        return;

    tappedIndex.reset();
    for (const auto& [index, label] : drawnLabels)
        label->setColor(touchedColor);
}

void WheelColumn::tap(int index)
{
    list.scrollToIndex(index);
    tappedIndex = index;
    // Comes last, because the handler may remove the wheel and this column with it.
    if (onRowTap)
        onRowTap(index);
}

void WheelColumn::settle()
{
    hasTouchEnded = false;
    if (tappedIndex) {
        loop().console().print("else not self._didTap");
        select(*tappedIndex);
    } else {
        // This call also starts the snap that centres the row, so it has to come before
        // selectedRowTop asks for the list's destination. When no row is found, index 0 clears the
        // selection.
        const RowView* row = list.getRowAtPosition(contentBounds().center().y());
        select(row ? row->index() : 0);
    }
    moveGlassTo(selectedRowTop());
}

/// Where the selected row is coming to rest.
double WheelColumn::selectedRowTop() const
{
    return selection_ ? list.getDestination() + (selection_->index - 1) * look.rowHeight : glassDestination;
}

void WheelColumn::moveGlassTo(double rowTop)
{
    // Stores the new goal and compares it with the old one, so that a stream of moves towards the
    // same place doesn't restart the transition each time.
    if (std::exchange(glassDestination, rowTop) == rowTop)
        return;

    glass.cancelTransitions();
    glass.transitionTo({.y = rowTop, .time = TableView::wheelSnapTime, .easing = QEasingCurve::OutQuad});
}

/// An index that names no row leaves the column without a selection.
void WheelColumn::select(int index)
{
    selection_.reset();
    if (index >= 1 && index <= column.labels.size())
        selection_ = {index, column.labels.at(index - 1)};
    for (const auto& [drawnIndex, label] : drawnLabels) {
        // The former selection may have been drawn, as selected, only after the touch began.
        if (drawnIndex == index)
            label->setColor(look.fontColorSelected);
        else if (label->options().color == look.fontColorSelected)
            label->setColor(look.fontColor);
    }
}

} // namespace controls
