/*
 * Paints rectangles, plain or rounded, in one colour or a vertical gradient. Both kinds get their
 * brush from brushFor, which spans the gradient over the area really painted.
 */
#include "platform/display/shapes.h"

#include "platform/display/device_pixels.h"

namespace platform {

namespace {

QBrush brushFor(const Fill& fill, const QRectF& area)
{
    if (fill.top == fill.bottom)
        return fill.top;

    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setStops({{0, fill.top}, {1, fill.bottom}});
    return gradient;
}

} // namespace

Rect::Rect(Stage& stage, const QRectF& frame, Fill fill) : DisplayObject(stage, frame.size()), fill_(fill)
{
    setPosition(frame.topLeft());
}

void Rect::setFill(Fill fill)
{
    // The exchange returns the old fill, so setting the same one again causes no repaint.
    if (std::exchange(fill_, fill) != fill)
        repaint();
}

void Rect::paint(QPainter& painter)
{
    if (size().isEmpty() || fill_ == Fill())
        return;

    const DevicePixels pixels(painter);
    const QRect area = pixels.covering({QPointF(), size()});
    painter.fillRect(area, brushFor(fill_, area));
}

RoundedRect::RoundedRect(Stage& stage, const QRectF& frame, double cornerRadius, Fill fill, Stroke outline)
    : DisplayObject(stage, frame.size()), cornerRadius(cornerRadius), fill(fill), outline(outline)
{
    setPosition(frame.topLeft());
}

void RoundedRect::paint(QPainter& painter)
{
    // Qt centres a pen on the path, so half the width is taken off each side. With an outline of
    // 4, a shape 100 wide is drawn as a path 96 wide, and the stroke ends exactly at the edge.
    const double inset = outline.width / 2;
    const QRectF area = QRectF(QPointF(), size()).adjusted(inset, inset, -inset, -inset);
    painter.setRenderHint(QPainter::Antialiasing);
    // A Qt pen of width 0 still draws a line one pixel wide, so no outline needs NoPen.
    painter.setPen(outline.width > 0 ? QPen(outline.color, outline.width) : QPen(Qt::NoPen));
    painter.setBrush(brushFor(fill, area));
    painter.drawRoundedRect(area, cornerRadius, cornerRadius);
}

} // namespace platform
