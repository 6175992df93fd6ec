#include "platform/display/text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace platform {

namespace {

// More than any screen shows on one line at any size; the rest of a longer text is never looked at.
constexpr qsizetype longestLine = 2000;
constexpr qsizetype firstTriedLength = 200;
constexpr int mostEmoji = 250;
constexpr double endlessWidth = 1e6;
constexpr double embossDepthPerSize = 0.05;
// The two before it, the copyright and the registered sign, are in the text font too.
constexpr QChar firstEmoji = u'\u203C';

// Fixed rather than the font's own, so that an emoji or another script does not move a line.
constexpr double lineHeightPerSize = 1.2;
constexpr double baselinePerSize = 0.95;

// Fonts come in whole sizes, so a text is laid out at the next whole one and scaled down by the rest.
int wholeSize(const TextOptions& options)
{
    return std::max(1, static_cast<int>(std::ceil(options.fontSize)));
}

double layoutScale(const TextOptions& options)
{
    return options.fontSize / wholeSize(options);
}

void placeLine(QTextLine& line, double top, double width, const TextOptions& options)
{
    line.setLineWidth(width);
    line.setPosition({0, top + baselinePerSize * wholeSize(options) - line.ascent()});
}

struct LaidOut {
    std::unique_ptr<QTextLayout> layout;
    QSizeF size;
    bool isWhole = true;
};

std::unique_ptr<QTextLayout> makeLayout(const QString& text, const TextOptions& options,
                                        const QTextOption& option)
{
    auto layout = std::make_unique<QTextLayout>(text, systemFont(wholeSize(options), options.weight));
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    return layout;
}

LaidOut layOutLine(const QString& text, const TextOptions& options)
{
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);

    QString line = text.left(longestLine);
    std::ranges::replace_if(
        line, [](QChar character) { return character.isSpace(); }, u' ');

    auto layout = makeLayout(line, options, option);
    layout->beginLayout();
    QTextLine only = layout->createLine();
    placeLine(only, 0, endlessWidth, options);
    layout->endLayout();

    const QSizeF size(only.naturalTextWidth() * layoutScale(options), lineHeightPerSize * options.fontSize);
    return {std::move(layout), size, size.width() <= options.maxWidth.value_or(endlessWidth)};
}

LaidOut layOutWrapped(const QString& text, const TextOptions& options)
{
    QTextOption option(options.align);
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    const double scale = layoutScale(options);
    const double lineHeight = lineHeightPerSize * wholeSize(options);
    LaidOut result{
        makeLayout(QString(text).remove('\r').replace('\n', QChar::LineSeparator), options, option)};

    double bottom = 0;
    result.layout->beginLayout();
    for (qsizetype laidOut = 0; bottom == 0 || laidOut < result.layout->text().size(); bottom += lineHeight) {
        if (bottom > 0 && options.maxHeight && (bottom + lineHeight) * scale > *options.maxHeight) {
            result.isWhole = false;
            break;
        }
        QTextLine line = result.layout->createLine();
        if (!line.isValid())
            break;
        placeLine(line, bottom, *options.width / scale, options);
        laidOut = line.textStart() + line.textLength();
    }
    result.layout->endLayout();
    result.size = {*options.width, bottom * scale};
    return result;
}

/// Qt decodes an emoji's picture each time it measures one, so that thousands of them take seconds.
QString upToMostEmoji(const QString& text)
{
    int count = 0;
    const auto beyond = std::ranges::find_if(text, [&](QChar character) {
        return (character.isHighSurrogate() || character.category() == QChar::Symbol_Other) &&
               ++count > mostEmoji;
    });
    return text.left(beyond - text.begin());
}

LaidOut layOut(const TextOptions& options)
{
    const auto layOutText = options.width ? layOutWrapped : layOutLine;
    const QString text = upToMostEmoji(options.text);

    // Of a long text with a limit, the start is usually enough to reach that limit.
    if (options.maxWidth || options.maxHeight) {
        for (qsizetype length = firstTriedLength; length < text.size(); length *= 3) {
            if (LaidOut start = layOutText(text.left(length), options); !start.isWhole)
                return start;
        }
    }
    return layOutText(text, options);
}

} // namespace

QFont systemFont(int size, QFont::Weight weight)
{
    QFont font(QStringList{"Roboto", "Noto Color Emoji"});
    font.setPixelSize(size);
    font.setWeight(weight);
    // Unhinted text has the same shape and width at every window size.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

bool textFits(const TextOptions& options)
{
    return layOut(options).isWhole;
}

QSizeF textSize(const TextOptions& options)
{
    return layOut(options).size;
}

Text::Text(Stage& stage, TextOptions options) : DisplayObject(stage, {}), options_(std::move(options))
{
    LaidOut result = layOut(options_);
    if (!result.isWhole && !options_.width && options_.maxWidth) {
        const QFontMetricsF metrics(result.layout->font());
        const double room = *options_.maxWidth / layoutScale(options_);
        result = layOutLine(metrics.elidedText(result.layout->text(), Qt::ElideRight, room), options_);
    }
    layout = std::move(result.layout);
    setSize(result.size);
}

Text::~Text() = default;

int Text::lineCount() const
{
    return layout->lineCount();
}

void Text::setColor(QColor color)
{
    if (std::exchange(options_.color, color) != color)
        repaint();
}

void Text::paint(QPainter& painter)
{
    // Qt draws text many times faster in a translucent colour than with a translucent painter. Emoji have
    // colours of their own, though.
    float opacity = 1;
    if (std::ranges::all_of(options_.text, [](QChar character) { return character < firstEmoji; })) {
        opacity = static_cast<float>(painter.opacity());
        painter.setOpacity(1);
    }
    const auto draw = [&](QColor color, double offset) {
        color.setAlphaF(color.alphaF() * opacity);
        painter.setPen(color);
        layout->draw(&painter, {offset, offset});
    };

    painter.scale(layoutScale(options_), layoutScale(options_));
    if (options_.emboss) {
        const double depth = options_.fontSize * embossDepthPerSize;
        draw(options_.emboss->highlight, -depth / 2);
        draw(options_.emboss->shadow, depth);
    }
    draw(options_.color, 0);
}

} // namespace platform
