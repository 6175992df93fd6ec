/*
 * Fills in the options of two button styles and leaves the making of the button to the widget,
 * which puts it into the given parent; the caller places it.
 */
#include "screens/kit/buttons.h"

namespace screens {

using namespace platform;

PushButton& Buttons::image(Group& parent, const QString& image, double side, Callback onRelease) const
{
    return widget.newButton(
        parent, {.defaultFile = image, .width = side, .height = side, .onRelease = std::move(onRelease)});
}

PushButton& Buttons::red(Group& parent, const QString& label, Callback onRelease,
                         std::optional<double> height, double labelShare) const
{
    // The label grows with the button and is rounded up: a height of 33 with a share of 0.8 gives
    // 26.4, so font size 27.
    const double buttonHeight = height.value_or(sizes.extralargefont);
    return widget.newButton(parent, {.label = label,
                                     .defaultFile = "images/redbutton.png",
                                     .width = 0.9 * sizes.menuwidth,
                                     .height = buttonHeight,
                                     .fontSize = std::ceil(labelShare * buttonHeight),
                                     .labelColor = Qt::white,
                                     .onRelease = std::move(onRelease)});
}

} // namespace screens
