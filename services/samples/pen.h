#pragma once

#include <QPainter>
#include <QPainterPath>

namespace services {

/// A path written as in SVG, with the absolute commands M, L, Q and C and spaces between all words.
QPainterPath outline(const char* commands);

/// A shape from its right half, which begins and ends on the vertical axis.
QPainterPath symmetric(const char* rightHalf);

/// A path together with its mirror image in the vertical axis.
QPainterPath onBothSides(const QPainterPath& path);

QPainterPath oval(QPointF centre, double radiusX, double radiusY);
QPainterPath disc(QPointF centre, double radius);

/// A colour moved some share of the way to another.
QColor mix(const QColor& from, const QColor& to, double share);

/// Flat shapes and round-ended lines.
class Pen {
public:
    explicit Pen(QPainter& painter) : painter(painter) {}

    void fill(const QPainterPath& shape, const QBrush& brush) const { painter.fillPath(shape, brush); }
    void stroke(const QPainterPath& line, const QColor& colour, double width) const;

    /// Fills only what lies inside another shape.
    void fillWithin(const QPainterPath& bounds, const QPainterPath& shape, const QBrush& brush) const;

private:
    QPainter& painter;
};

} // namespace services
