#pragma once

#include "platform/display/display_object.h"

namespace platform {

/// One colour, or a gradient from the top edge to the bottom edge.
struct Fill {
    Fill(QColor color = Qt::transparent) : top(color), bottom(color) {}
    Fill(Qt::GlobalColor color) : Fill(QColor(color)) {}
    Fill(QColor top, QColor bottom) : top(top), bottom(bottom) {}

    bool isOpaque() const { return top.alpha() == 255 && bottom.alpha() == 255; }
    bool operator==(const Fill&) const = default;

    QColor top;
    QColor bottom;
};

struct Stroke {
    QColor color = Qt::white;
    double width = 0;
};

/// A filled rectangle. It takes touches even when its fill is transparent.
class Rect : public DisplayObject {
public:
    Rect(Stage& stage, const QRectF& frame, Fill fill);

    const Fill& fill() const { return fill_; }
    void setFill(Fill fill);
    using DisplayObject::setSize;

private:
    void paint(QPainter& painter) override;

    Fill fill_;
};

/// A rectangle with round corners and an outline inside its edge.
class RoundedRect : public DisplayObject {
public:
    RoundedRect(Stage& stage, const QRectF& frame, double cornerRadius, Fill fill, Stroke outline = {});

private:
    void paint(QPainter& painter) override;

    double cornerRadius;
    Fill fill;
    Stroke outline;
};

class Circle : public RoundedRect {
public:
    Circle(Stage& stage, QPointF centre, double radius, Fill fill)
        : RoundedRect(stage, boxAt(anchor::centre, centre, square(2 * radius)), radius, fill)
    {}
};

/// A horizontal line that runs to the right from its start.
class Line : public Rect {
public:
    Line(Stage& stage, QPointF start, double length, Stroke stroke)
        : Rect(stage, boxAt(anchor::left, start, {length, stroke.width}), stroke.color)
    {}
};

} // namespace platform
