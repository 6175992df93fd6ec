#pragma once

#include "controls/widget.h"
#include "screens/kit/sizes.h"

namespace screens {

/// The two kinds of button that the screens share.
class Buttons {
public:
    Buttons(const controls::Widget& widget, const Sizes& sizes) : widget(widget), sizes(sizes) {}

    /// A square image that takes the touch.
    platform::PushButton& image(platform::Group& parent, const QString& image, double side,
                                platform::Callback onRelease) const;

    /// A wide red button, as high as the extra large font unless told otherwise.
    platform::PushButton& red(platform::Group& parent, const QString& label, platform::Callback onRelease,
                              std::optional<double> height = {}, double labelShare = 0.8) const;

private:
    const controls::Widget& widget;
    const Sizes& sizes;
};

} // namespace screens
