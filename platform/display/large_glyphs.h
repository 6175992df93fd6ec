#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;
class QTextLayout;

namespace platform {

/// Draws the lines of a layout in sight, as Qt would, but with glyphs too large for Qt's pictures from
/// pictures of their own, made once for each glyph, size and colour on each thread and kept. Emoji come as
/// pictures anyway, and Qt draws those. The painter must only scale, by as much in both directions.
void drawLarge(QPainter& painter, const QTextLayout& layout, QPointF offset, QColor colour,
               const QRectF& inSight);

} // namespace platform
