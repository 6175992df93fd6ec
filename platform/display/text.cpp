#include "platform/display/text.h"

#include "platform/display/glyph_cache.h"
#include "platform/display/large_glyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

namespace platform {

namespace {

constexpr double embossDepthPerSize = 0.05;

} // namespace

Text::Text(Stage& stage, TextOptions options) : DisplayObject(stage, {}), options_(std::move(options))
{
    LaidOut result = layOutToShow(options_);
    layout = std::move(result.layout);
    shownLines = options_.width ? result.lines : layout->lineCount();
    shownLength = result.isCut ? result.room : layout->text().size();
    hasEmoji = EmojiCounter().span(layout->text(), 0).length < layout->text().size();
    setSize(result.size);
}

Text::~Text() = default;

QString Text::shownText() const
{
    return layout->text().left(shownLength);
}

QString Text::leftOver() const
{
    return layout->text().mid(shownLength);
}

int Text::lineCount() const
{
    return shownLines;
}

void Text::setColor(QColor color)
{
    if (std::exchange(options_.color, color) != color)
        repaint();
}

void Text::paint(QPainter& painter)
{
    if (shownLines == 0)
        return;
    // Qt draws text many times faster in a translucent colour than with a translucent painter. Emoji have
    // colours of their own, though.
    float opacity = 1;
    if (!hasEmoji) {
        opacity = static_cast<float>(painter.opacity());
        painter.setOpacity(1);
    }
    painter.scale(layoutScale(options_), layoutScale(options_));
    // Of a long text in a list or under a cover only the lines in sight are drawn, and never a line that is
    // left to the rest of the text.
    QRectF inSight = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    if (shownLines < layout->lineCount()) {
        const QRectF shown(0, 0, endlessWidth, layout->lineAt(shownLines).y() - 1);
        inSight = inSight.isEmpty() ? shown : inSight & shown;
    }
    // Only a plain scale keeps the glyphs upright and whole; anything else is left to Qt.
    const QTransform toDevice = painter.deviceTransform();
    const bool isDrawnFromOutlines = isLargeGlyph(layout->font().pixelSize(), toDevice.m11());
    const bool isLarge =
        isDrawnFromOutlines && toDevice.type() <= QTransform::TxScale && toDevice.m11() == toDevice.m22();
    const auto draw = [&](QColor color, double offset) {
        color.setAlphaF(color.alphaF() * opacity);
        if (isLarge)
            return drawLarge(painter, *layout, {offset, offset}, color, inSight);
        painter.setPen(color);
        layout->draw(&painter, {offset, offset}, {}, inSight);
        if (isDrawnFromOutlines)
            for (const QGlyphRun& run : layout->glyphRuns())
                countedTextWork().glyphsFromOutlines += run.glyphIndexes().size();
    };

    if (options_.emboss) {
        const double depth = options_.fontSize * embossDepthPerSize;
        draw(options_.emboss->highlight, -depth / 2);
        draw(options_.emboss->shadow, depth);
    }
    draw(options_.color, 0);
}

} // namespace platform
