/*
 * Makes controls by adding them to the parent named in the call and returning what was added. The
 * theme is loaded once, in the constructor, and each factory passes on either the whole of it or
 * the section that its control takes.
 */
#include "controls/widget.h"

namespace controls {

using namespace platform;

Widget::Widget(Stage& stage, double iconSize, double scale)
    : theme(loadThemeIos7(stage)), iconSize(iconSize), scale(scale)
{}

PushButton& Widget::newButton(Group& parent, ButtonOptions options) const
{
    return parent.add<PushButton>(theme.button, std::move(options));
}

ScrollView& Widget::newScrollView(Group& parent, QRectF frame) const
{
    return parent.add<ScrollView>(frame, theme.scrollBar);
}

TableView& Widget::newTableView(Group& parent, TableViewOptions options) const
{
    return parent.add<TableView>(theme, std::move(options));
}

PickerWheel& Widget::newPickerWheel(Group& parent, const PickerWheelOptions& options) const
{
    return parent.add<PickerWheel>(theme, iconSize, options);
}

Switch& Widget::newSwitch(Group& parent, SwitchOptions options) const
{
    return parent.add<Switch>(theme.onOffSwitch, scale, std::move(options));
}

} // namespace controls
