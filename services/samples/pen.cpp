/*
 * Builds paths from short command strings and paints them. Symmetric shapes are described by one
 * half and mirrored in the line x = 0, so callers must place their origin on the axis.
 */
#include "services/samples/pen.h"

#include <sstream>

namespace services {

namespace {

QPainterPath mirrored(const QPainterPath& path)
{
    return QTransform::fromScale(-1, 1).map(path);
}

} // namespace

QPainterPath outline(const char* commands)
{
    std::istringstream words(commands);
    // Reads x before y in a separate step, as the text has them.
    const auto point = [&] {
        QPointF read;
        words >> read.rx() >> read.ry();
        return read;
    };

    QPainterPath path;
    for (char command = 0; words >> command;) {
        const QPointF first = point();
        if (command == 'M') {
            path.moveTo(first);
        } else if (command == 'L') {
            // Q and C both have a second point, so it is read before telling them apart; C then
            // reads a third.
            path.lineTo(first);
        } else if (const QPointF second = point(); command == 'Q') {
            path.quadTo(first, second);
        } else {
            path.cubicTo(first, second, point());
        }
    }
    return path;
}

QPainterPath symmetric(const char* rightHalf)
{
    QPainterPath shape = outline(rightHalf);
    // The mirrored half is reversed so that it starts where the right half ends and leads back to
    // the top, giving one continuous outline.
    shape.connectPath(mirrored(shape).toReversed());
    shape.closeSubpath();
    return shape;
}

QPainterPath onBothSides(const QPainterPath& path)
{
    QPainterPath both = path;
    both.addPath(mirrored(path));
    return both;
}

QPainterPath oval(QPointF centre, double radiusX, double radiusY)
{
    QPainterPath shape;
    shape.addEllipse(centre, radiusX, radiusY);
    return shape;
}

QPainterPath disc(QPointF centre, double radius)
{
    return oval(centre, radius, radius);
}

// A share of 0 gives the first colour and 1 the second: from 100 to 200, a share of 0.25 gives
// 125. The share is not clamped, and alpha is dropped.
QColor mix(const QColor& from, const QColor& to, double share)
{
    const auto between = [&](int start, int end) { return qRound(start + (end - start) * share); };
    return {between(from.red(), to.red()), between(from.green(), to.green()),
            between(from.blue(), to.blue())};
}

void Pen::stroke(const QPainterPath& line, const QColor& colour, double width) const
{
    painter.strokePath(line, QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void Pen::fillWithin(const QPainterPath& bounds, const QPainterPath& shape, const QBrush& brush) const
{
    // A clip would leave jagged edges. Intersecting turns curves into lines, finer ones at a larger size.
    constexpr double enlargement = 8;
    // Both shapes are enlarged, intersected and scaled back, so the result keeps its place and
    // size.
    const QTransform larger = QTransform::fromScale(enlargement, enlargement);
    fill(larger.inverted().map(larger.map(bounds).intersected(larger.map(shape))), brush);
}

} // namespace services
