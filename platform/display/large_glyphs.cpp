/*
 * Works in device pixels throughout: `drawLarge` takes the painter's transform away, scales the
 * font itself and puts each glyph's picture on a whole pixel. The pictures come from a store that
 * each thread has for itself, so it needs no lock. A glyph is drawn from its outline when first
 * asked for and copied from its picture after that.
 */
#include "platform/display/large_glyphs.h"

#include "platform/display/text_counting.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

namespace platform {

namespace {

// A screenful of large letters in two weights and three colours needs a few hundred.
constexpr qsizetype mostLargeGlyphPictures = 1024;

/// Pictures of large glyphs, each in one colour, made once from the outline and kept.
class LargeGlyphs {
public:
    // The origin is where the picture's top left corner lies, seen from the glyph's own position.
    struct Picture {
        QImage image;
        QPoint origin;
    };

    // The reference holds only until the next call, which may add to the hash or clear it.
    const Picture& picture(const QRawFont& font, quint32 glyph, QRgb colour)
    {
        // A glyph's number has a meaning only within its font, so the key names the font in full.
        // The pixel size is the scaled one.
        const QString key = QString("%1/%2/%3/%4/%5/%6")
                                .arg(font.familyName(), font.styleName())
                                .arg(font.weight())
                                .arg(font.pixelSize())
                                .arg(glyph)
                                .arg(colour);
        if (const auto known = pictures.constFind(key); known != pictures.constEnd())
            return *known;
        if (pictures.size() >= mostLargeGlyphPictures)
            pictures.clear();
        ++countedTextWork().largeGlyphPictures;
        const QPainterPath outline = font.pathForGlyph(glyph);
        // Rounded outwards, with a pixel more on each side for smoothed edges: an outline from 0.4
        // to 9.6 gets a picture from -1 to 11.
        const QRect bounds = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
        Picture made{.image = QImage(bounds.size().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied),
                     .origin = bounds.topLeft()};
        made.image.fill(Qt::transparent);
        QPainter painter(&made.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-bounds.topLeft());
        painter.fillPath(outline, QColor::fromRgb(colour));
        // The painter has to let go of the image before it is moved into the hash.
        painter.end();
        return *pictures.emplace(key, std::move(made));
    }

private:
    QHash<QString, Picture> pictures;
};

thread_local LargeGlyphs largeGlyphs;

} // namespace

void drawLarge(QPainter& painter, const QTextLayout& layout, QPointF offset, QColor colour,
               const QRectF& inSight)
{
    const QTransform toDevice = painter.deviceTransform();
    const double deviceScale = toDevice.m11();
    const double opacity = painter.opacity();
    painter.save();
    painter.resetTransform();
    // Transparency is left to the painter and the pictures are made opaque, so a text that fades
    // needs no new ones. An opacity of 0.5 and a colour of alpha 0.5 give 0.25.
    painter.setOpacity(painter.opacity() * colour.alphaF());
    const QRgb opaque = colour.rgb();
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        // An empty `inSight` draws all lines.
        if (!inSight.isEmpty() && !line.rect().translated(offset).intersects(inSight))
            continue;
        for (const QGlyphRun& run : line.glyphRuns()) {
            QRawFont font = run.rawFont();
            if (font.familyName() == u"Noto Color Emoji") {
                painter.save();
                // A glyph run needs the original transform back, and the opacity without the
                // colour's alpha.
                painter.setTransform(toDevice);
                painter.setOpacity(opacity);
                painter.drawGlyphRun(offset, run);
                painter.restore();
                continue;
            }
            font.setPixelSize(font.pixelSize() * deviceScale);
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype at = 0; at < glyphs.size(); ++at) {
                const LargeGlyphs::Picture& picture = largeGlyphs.picture(font, glyphs[at], opaque);
                // A glyph mapped to (100.6, 50.2) with origin (-1, -30) is drawn at (100, 20).
                // Rounding lets one picture serve every fraction of a pixel.
                const QPoint place = toDevice.map(offset + positions[at]).toPoint() + picture.origin;
                painter.drawImage(place, picture.image);
            }
        }
    }
    painter.restore();
}

} // namespace platform
