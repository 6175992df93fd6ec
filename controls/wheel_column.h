#pragma once

#include "controls/widget_tableview.h"
#include "platform/display/text.h"

namespace controls {

struct PickerColumn {
    QStringList labels;
    /// Counts from 1. One that names no row starts the column on its first.
    int startIndex = 1;
    /// Without one, an equal share of the theme's width.
    std::optional<double> width;
    Qt::Alignment align = Qt::AlignHCenter;
};

/// The selected row of a column: its number from 1, and its whole label.
struct PickerValue {
    int index = 0;
    QString value;

    bool operator==(const PickerValue&) const = default;
};

/// What the columns of one wheel have in common.
struct WheelLook {
    double rowHeight = 0;
    /// The room above the first row and below the last.
    double margin = 0;
    double fontSize = 0;
    QFont::Weight font = QFont::Medium;
    QColor fontColor;
    QColor fontColorSelected;
    QColor columnColor;
};

/// One spinning column of a picker wheel. Its selection changes only when it comes to rest after a touch.
///
/// The selected row rests at a different height after a tap, after a spin and at either end, so the glass,
/// a band one row high between two lines, goes along to have the selected label in its middle.
class WheelColumn : public platform::Group {
public:
    WheelColumn(platform::Stage& stage, const QRectF& frame, const Theme& theme, const WheelLook& look,
                PickerColumn column, std::function<void(int index)> onRowTap);

    const std::optional<PickerValue>& selection() const { return selection_; }

private:
    TableViewOptions listOptions();
    void drawRow(RowView& row);
    void touch(platform::TouchPhase phase);
    void tap(int index);
    void settle();
    void select(int index);
    double selectedRowTop() const;
    void moveGlassTo(double rowTop);

    WheelLook look;
    QColor touchedColor;
    PickerColumn column;
    std::function<void(int index)> onRowTap;
    std::optional<PickerValue> selection_;
    std::map<int, platform::Handle<platform::Text>> drawnLabels;
    bool hasTouchEnded = false;
    std::optional<int> tappedIndex;
    TableView& list;
    /// Its origin is the top of the row that it shows.
    platform::Group& glass;
    double glassDestination = 0;
};

} // namespace controls
