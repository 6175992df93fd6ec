#pragma once

#include "controls/widget_pickerWheel.h"
#include "controls/widget_switch.h"
#include "controls/widget_tableview.h"
#include "platform/display/push_button.h"
#include "platform/display/scroll_view.h"

namespace controls {

/// Makes the app's controls in its theme, each on top of the other children of its parent.
class Widget {
public:
    /// The icon size gives wheels their rows and margins; the scale gives switches their size.
    Widget(platform::Stage& stage, double iconSize, double scale);

    platform::PushButton& newButton(platform::Group& parent, platform::ButtonOptions options) const;
    platform::ScrollView& newScrollView(platform::Group& parent, QRectF frame) const;
    TableView& newTableView(platform::Group& parent, TableViewOptions options) const;
    PickerWheel& newPickerWheel(platform::Group& parent, const PickerWheelOptions& options) const;
    Switch& newSwitch(platform::Group& parent, SwitchOptions options) const;

private:
    Theme theme;
    double iconSize;
    double scale;
};

} // namespace controls
