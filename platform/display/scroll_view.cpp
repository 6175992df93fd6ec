/*
 * Joins a white background, a content group and a kinetic scroll into one view. Touches and frame
 * ticks go to the scroll, which works on the content group.
 */
#include "platform/display/scroll_view.h"

#include "platform/display/shapes.h"

namespace platform {

ScrollView::ScrollView(Stage& stage, const QRectF& frame, const ScrollBarOptions& scrollBar)
    : Container(stage, frame), content_(add<Group>()), scroll(*this, content_, {})
{
    // Index 0 puts the background beneath the content group, which the initialiser list has
    // already added.
    insert(add<Rect>(QRectF(QPointF(), size()), Qt::white), 0);
    scroll.setContentHeight(height());
    scroll.addScrollBar(scrollBar, true);

    onTouch([this](const TouchEvent& event) {
        scroll.touch(event);
        return true;
    });
    loop().everyFrame(lifetime(), [this] { scroll.advanceFrame(); });
}

void ScrollView::setScrollHeight(double scrollHeight)
{
    // In a view 300 high, a height of 120 counts as 300.
    scroll.setContentHeight(std::max(scrollHeight, height()));
}

void ScrollView::scrollToBottom(Duration time)
{
    scroll.moveTo(scroll.positionAt(ScrollLimit::End), time, QEasingCurve::InOutQuad);
}

} // namespace platform
