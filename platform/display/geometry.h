#pragma once

#include <QColor>
#include <QRectF>

namespace platform {

/// A point of an object's box, as fractions of its width and height.
struct Anchor {
    double x;
    double y;
};

namespace anchor {
constexpr Anchor topLeft{0, 0}, top{0.5, 0}, topRight{1, 0};
constexpr Anchor left{0, 0.5}, centre{0.5, 0.5}, right{1, 0.5};
constexpr Anchor bottomLeft{0, 1}, bottom{0.5, 1}, bottomRight{1, 1};
} // namespace anchor

/// The box of a size whose anchor lies on a point.
constexpr QRectF boxAt(Anchor anchor, QPointF point, QSizeF size)
{
    return {point - QPointF(anchor.x * size.width(), anchor.y * size.height()), size};
}

constexpr QSizeF square(double side)
{
    return {side, side};
}

/// A grey of a level from 0 to 255.
constexpr QColor grey(int level, int alpha = 255)
{
    return {level, level, level, alpha};
}

} // namespace platform
