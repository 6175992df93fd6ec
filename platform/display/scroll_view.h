#pragma once

#include "platform/display/kinetic_scroll.h"

namespace platform {

/// A white viewport on a content that scrolls up and down.
class ScrollView : public Container {
public:
    ScrollView(Stage& stage, const QRectF& frame, const ScrollBarOptions& scrollBar);

    /// The group that scrolls.
    Group& content() const { return content_; }

    /// Sets how high the content counts as; it is never less than the view's own height.
    void setScrollHeight(double scrollHeight);

    void scrollToBottom(Duration time);

private:
    Group& content_;
    KineticScroll scroll;
};

} // namespace platform
