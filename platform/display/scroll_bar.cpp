/*
 * Draws a scroll bar from a fixed top and bottom image with a stretched middle between them. The
 * content height sets its length, and the progress then places it using that length, so a new
 * content height needs a new call to setProgress.
 */
#include "platform/display/scroll_bar.h"

namespace platform {

namespace {

constexpr double distanceFromEdge = 2.5;
constexpr double fullLength = 100;
constexpr double shortestLength = 24;
constexpr Duration fadeTime = std::chrono::milliseconds(400);

} // namespace

ScrollBar::ScrollBar(Stage& stage, const ScrollBarOptions& options, QSizeF viewport, bool autoHide)
    : Group(stage, options.frameSize),
      viewportHeight(viewport.height()),
      autoHide(autoHide),
      top(add<Image>(options.topFrame, options.frameSize)),
      middle(add<Image>(options.middleFrame, options.frameSize)),
      bottom(add<Image>(options.bottomFrame, options.frameSize))
{
    place(anchor::top, {viewport.width() - distanceFromEdge, 0});
    middle.setY(top.height());
    setAlpha(autoHide ? 0 : 1);
}

void ScrollBar::setContentHeight(double contentHeight)
{
    // In a viewport of 400, content of 1600 gives a length of 25, while content of 4000 would give
    // 10 and is raised to 24. Content that fits, even at height 0, counts as fully shown.
    const double shownShare = contentHeight > viewportHeight ? viewportHeight / contentHeight : 1;
    setSize({width(), std::max(shortestLength, fullLength * shownShare)});
    middle.setSize({width(), height() - top.height() - bottom.height()});
    bottom.setY(height() - bottom.height());
}

void ScrollBar::setProgress(double progress)
{
    setY(progress * (viewportHeight - height()));
}

void ScrollBar::show()
{
    cancelTransitions();
    setAlpha(1);
}

void ScrollBar::hide()
{
    // An alpha below 1 means that the bar is hidden or already fading, so repeated calls don't
    // start the fade again.
    if (!autoHide || alpha() < 1)
        return;

    cancelTransitions();
    transitionTo({.alpha = 0, .time = fadeTime, .easing = QEasingCurve::OutQuad});
}

} // namespace platform
