#pragma once

#include "platform/display/group.h"
#include "platform/display/image.h"

namespace platform {

struct ScrollBarOptions {
    ImageFile topFrame;
    ImageFile middleFrame;
    ImageFile bottomFrame;
    /// The size at which each frame is drawn, before the middle one is stretched.
    QSizeF frameSize;
};

/// The thin bar at the right edge of a viewport that shows how far its content is scrolled.
class ScrollBar : public Group {
public:
    /// A bar that hides by itself starts invisible; any other is always shown.
    ScrollBar(Stage& stage, const ScrollBarOptions& options, QSizeF viewport, bool autoHide);

    /// The higher the content, the shorter the bar.
    void setContentHeight(double contentHeight);

    /// Puts the bar between the top of the viewport, at 0, and its bottom, at 1.
    void setProgress(double progress);

    void show();
    void hide();

private:
    double viewportHeight;
    bool autoHide;
    Image& top;
    Image& middle;
    Image& bottom;
};

} // namespace platform
