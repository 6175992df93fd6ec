#pragma once

#include "controls/wheel_column.h"

namespace controls {

struct PickerWheelOptions {
    QPointF centre;
    /// From left to right.
    std::vector<PickerColumn> columns;
    /// With a height, five rows fill it. Without one, the height is the theme's and rows are an icon high.
    std::optional<double> height;
    std::optional<double> fontSize;
    /// Told of a tap on a row of any column, before that column settles. It may remove the wheel.
    std::function<void(int index)> onRowTap;
    QFont::Weight font = QFont::Medium;
    QColor fontColor = platform::grey(153);
    QColor fontColorSelected = Qt::black;
    QColor columnColor = Qt::white;
};

/// Columns of labels that the member spins or taps; the row that comes to rest under the glass is a
/// column's value. The box is the wheel's frame: as wide as the theme has it, or as its columns need.
class PickerWheel : public platform::Group {
public:
    PickerWheel(platform::Stage& stage, const Theme& theme, double iconSize,
                const PickerWheelOptions& options);

    /// The selection of each column. It changes once for a spin or a tap, when the column has settled.
    std::vector<std::optional<PickerValue>> getValues() const;

    /// A wheel cannot be scaled; this only says so on the console.
    void setScale(double scale) override;

private:
    void addOverlay(const Theme& theme);

    std::vector<platform::Handle<WheelColumn>> columns;
};

} // namespace controls
