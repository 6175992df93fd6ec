/*
 * Lays out a wheel from the bottom up: the background, the columns side by side and centred, the
 * separators, and the overlay frame on top. The widths of the columns can widen the box, while the
 * height sets the margin and, if given in the options, the rows as well. Every column gets the
 * same look but keeps its own selection, which getValues gathers on request.
 */
#include "controls/widget_pickerWheel.h"

namespace controls {

using namespace platform;

namespace {

constexpr double defaultFontSize = 20;
constexpr double rowsInView = 5;
constexpr double rowShortfall = 2;
constexpr double frameBorders = 28;
constexpr double separatorPadding = 4;

WheelLook lookOf(const PickerWheelOptions& options, double iconSize, double columnHeight)
{
    // A height of 240 gives rows of 240 / 5 - 2 = 46. Without one, an icon size of 40 gives 38.
    const double rowHeight = (options.height ? *options.height / rowsInView : iconSize) - rowShortfall;

    // Two icons of margin put the first and the last row across the middle only while the rows are about
    // an icon high and five of them fill the column, which is not so on a wide screen with small icons.
    const double margin = 2 * iconSize;
    // With icons of 40 and rows of 38, the middle of a column 200 high is 100, between 80 and 118,
    // so the margin stays 80. At a height of 300 the middle is 150, and the margin becomes (300 -
    // 38) / 2 = 131.
    const bool reachesMiddle = margin <= columnHeight / 2 && columnHeight / 2 <= margin + rowHeight;
    return {.rowHeight = rowHeight,
            .margin = reachesMiddle ? margin : (columnHeight - rowHeight) / 2,
            .fontSize = options.fontSize.value_or(defaultFontSize),
            .font = options.font,
            .fontColor = options.fontColor,
            .fontColorSelected = options.fontColorSelected,
            .columnColor = options.columnColor};
}

} // namespace

PickerWheel::PickerWheel(Stage& stage, const Theme& theme, double iconSize, const PickerWheelOptions& options)
    : Group(stage)
{
    const PickerWheelTheme& frames = theme.pickerWheel;
    // Called only for columns in the list, so the count it divides by is at least 1.
    const auto widthOf = [&](const PickerColumn& column) {
        const auto count = static_cast<double>(options.columns.size());
        return column.width.value_or((frames.overlayFrameWidth - frameBorders) / count);
    };
    double columnsWidth = 0;
    for (const PickerColumn& column : options.columns)
        columnsWidth += widthOf(column);

    setSize({std::max(frames.overlayFrameWidth, columnsWidth),
             options.height.value_or(frames.overlayFrameHeight)});
    place(anchor::centre, options.centre);
    add<Image>(frames.backgroundFrame, size());

    const double columnHeight = options.height.value_or(height() - 1);
    const WheelLook look = lookOf(options, iconSize, columnHeight);
    QPointF corner((width() - columnsWidth) / 2, (height() - columnHeight) / 2);
    for (const PickerColumn& column : options.columns) {
        const QRectF frame(corner, QSizeF(widthOf(column), columnHeight));
        columns.emplace_back(add<WheelColumn>(frame, theme, look, column, options.onRowTap));
        corner = frame.topRight();
    }

    addOverlay(theme);
}

void PickerWheel::addOverlay(const Theme& theme)
{
    const PickerWheelTheme& frames = theme.pickerWheel;
    // Starts at the second column, as each separator is centred on a column's left edge: three
    // columns get two.
    for (std::size_t column = 1; column < columns.size(); ++column) {
        add<Image>(frames.separatorFrame, QSizeF(frames.separatorFrameWidth + separatorPadding, height()))
            .place(anchor::top, {columns[column]->x(), 0});
    }

    add<Image>(frames.overlayFrame, size());
}

std::vector<std::optional<PickerValue>> PickerWheel::getValues() const
{
    std::vector<std::optional<PickerValue>> values;
    // A column that is gone still takes up its place, so positions in the result match those in
    // the options.
    for (const auto& column : columns)
        values.push_back(column ? column->selection() : std::nullopt);
    return values;
}

void PickerWheel::setScale(double)
{
    loop().console().print("PickerWheel", "Does not support scaling");
}

} // namespace controls
