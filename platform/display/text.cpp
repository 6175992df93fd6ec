#include "platform/display/text.h"

#include "platform/display/glyph_cache.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace platform {

namespace {

// More than any screen shows on one line at any size; the rest of a longer text is never looked at.
constexpr qsizetype longestLine = 2000;
constexpr qsizetype firstTriedCost = 200;
constexpr double endlessWidth = 1e6;
constexpr double embossDepthPerSize = 0.05;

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
    /// How much of the text the limits leave room for, in UTF-16 units.
    qsizetype room = 0;
    /// Of the layout's lines, the first so many are shown, which hold `room` of it.
    int lines = 1;
    /// Whether `mayGoOn` stopped it or `goesOn` left its last line out, so that it ends after `room`.
    bool isCut = false;
};

thread_local TextWork work;

/// Which characters some font on the device has. Each is looked up once in all of them, and only characters
/// that Unicode assigns are kept, so that what is kept stays within some hundred thousand.
class FontCoverage {
public:
    bool anyFontHas(char32_t character)
    {
        // The text font has all of the first 128.
        if (character < 0x80 || isDrawnAsNothing(character))
            return true;
        switch (QChar::category(character)) {
        case QChar::Other_NotAssigned:
        case QChar::Other_Surrogate:
            return false;
        default:
            break;
        }
        if (fonts.empty())
            loadFonts();
        if (fonts.front().supportsCharacter(character))
            return true;
        if (const auto known = has.constFind(character); known != has.constEnd())
            return *known;
        ++work.fontLookups;
        const bool found = std::ranges::any_of(
            fonts, [character](const QRawFont& font) { return font.supportsCharacter(character); });
        // Of a character that only a private font could have, the answer is not kept.
        if (QChar::category(character) != QChar::Other_PrivateUse)
            has.insert(character, found);
        return found;
    }

private:
    /// Characters that only steer how others are drawn, or that Unicode leaves unseen, such as spaces,
    /// joiners, variation selectors and fillers: Qt shows nothing of them and looks for no font.
    static bool isDrawnAsNothing(char32_t character)
    {
        switch (QChar::category(character)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            break;
        }
        const auto within = [character](char32_t first, char32_t last) {
            return character >= first && character <= last;
        };
        return character == 0x034F || within(0x115F, 0x1160) || within(0x17B4, 0x17B5) ||
               within(0x180B, 0x180F) || character == 0x3164 || within(0xFE00, 0xFE0F) ||
               character == 0xFFA0 || within(0xE0100, 0xE01EF);
    }

    void loadFonts()
    {
        fonts.push_back(QRawFont::fromFont(systemFont(1)));
        for (const QString& family : QFontDatabase::families())
            if (QRawFont font = QRawFont::fromFont(QFont(family)); font.isValid())
                fonts.push_back(std::move(font));
    }

    std::vector<QRawFont> fonts;
    QHash<char32_t, bool> has;
};

thread_local FontCoverage coverage;

// A screenful of large letters in two weights and three colours needs a few hundred.
constexpr qsizetype mostLargeGlyphPictures = 1024;

/// Pictures of large glyphs, each in one colour, made once from the outline and kept.
class LargeGlyphs {
public:
    struct Picture {
        QImage image;
        QPoint origin;
    };

    const Picture& picture(const QRawFont& font, quint32 glyph, QRgb colour)
    {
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
        ++work.largeGlyphPictures;
        const QPainterPath outline = font.pathForGlyph(glyph);
        const QRect bounds = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
        Picture made{.image = QImage(bounds.size().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied),
                     .origin = bounds.topLeft()};
        made.image.fill(Qt::transparent);
        QPainter painter(&made.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-bounds.topLeft());
        painter.fillPath(outline, QColor::fromRgb(colour));
        painter.end();
        return *pictures.insert(key, std::move(made));
    }

private:
    QHash<QString, Picture> pictures;
};

thread_local LargeGlyphs largeGlyphs;

/// Draws the lines of a layout in sight, as Qt would, but with glyphs too large for Qt's pictures from
/// pictures of their own. Emoji come as pictures anyway, and Qt draws those.
void drawLarge(QPainter& painter, const QTextLayout& layout, QPointF offset, QColor colour,
               const QRectF& inSight)
{
    const QTransform toDevice = painter.deviceTransform();
    const double deviceScale = toDevice.m11();
    const double opacity = painter.opacity();
    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * colour.alphaF());
    const QRgb opaque = colour.rgb();
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        if (!inSight.isEmpty() && !line.rect().translated(offset).intersects(inSight))
            continue;
        for (const QGlyphRun& run : line.glyphRuns()) {
            QRawFont font = run.rawFont();
            if (font.familyName() == u"Noto Color Emoji") {
                painter.save();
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
                const QPoint place = toDevice.map(offset + positions[at]).toPoint() + picture.origin;
                painter.drawImage(place, picture.image);
            }
        }
    }
    painter.restore();
}

enum class Missing { Kept, Replaced };

QString bounded(QStringView text, Missing missing)
{
    QString result;
    result.reserve(text.size());
    qsizetype marks = 0;
    for (qsizetype at = 0; at < text.size();) {
        const QChar unit = text[at];
        const bool isPair = unit.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const char32_t character = isPair ? QChar::surrogateToUcs4(unit, text[at + 1]) : unit.unicode();
        const qsizetype length = isPair ? 2 : 1;
        marks = isMark(character) ? marks + 1 : 0;
        if (marks <= mostMarksOnOneCharacter) {
            // One stand-in shows a character with its marks.
            if (missing == Missing::Kept || coverage.anyFontHas(character))
                result.append(text.sliced(at, length));
            else if (marks == 0)
                result.append(QChar(missingCharacter));
        }
        at += length;
    }
    return result;
}

std::unique_ptr<QTextLayout> makeLayout(const QString& text, const TextOptions& options,
                                        const QTextOption& option)
{
    ++work.layouts;
    work.emoji += EmojiCounter().span(text).emoji;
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
    ++work.lines;
    placeLine(only, 0, endlessWidth, options);
    layout->endLayout();

    const QSizeF size(only.naturalTextWidth() * layoutScale(options), lineHeightPerSize * options.fontSize);
    const double widthShare = options.maxWidth.value_or(endlessWidth) / std::max(size.width(), 1e-9);
    return {.layout = std::move(layout),
            .size = size,
            .isWhole = widthShare >= 1,
            .room = widthShare >= 1 ? text.size() : static_cast<qsizetype>(widthShare * line.size())};
}

LaidOut layOutWrapped(const QString& text, const TextOptions& options)
{
    QTextOption option(options.align);
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(options.direction);

    const double scale = layoutScale(options);
    const double lineHeight = lineHeightPerSize * wholeSize(options);
    LaidOut result{
        makeLayout(QString(text).remove('\r').replace('\n', QChar::LineSeparator), options, option)};

    double bottom = 0;
    qsizetype& laidOut = result.room;
    result.layout->beginLayout();
    for (; bottom == 0 || laidOut < result.layout->text().size(); bottom += lineHeight) {
        if (bottom > 0 && options.maxHeight && (bottom + lineHeight) * scale > *options.maxHeight) {
            result.isWhole = false;
            break;
        }
        if (bottom > 0 && options.mayGoOn && !options.mayGoOn()) {
            result.isWhole = false;
            result.isCut = true;
            break;
        }
        QTextLine line = result.layout->createLine();
        if (!line.isValid())
            break;
        ++work.lines;
        placeLine(line, bottom, *options.width / scale, options);
        laidOut = line.textStart() + line.textLength();
    }
    result.layout->endLayout();
    result.lines = result.layout->lineCount();
    if (options.goesOn && result.isWhole && result.lines > 0) {
        --result.lines;
        result.isCut = true;
        laidOut = result.layout->lineAt(result.lines).textStart();
        bottom -= lineHeight;
    }
    result.size = {*options.width, bottom * scale};
    return result;
}

QString upToMostEmoji(const QString& text)
{
    return text.left(EmojiCounter().span(text, mostEmoji).length);
}

LaidOut layOut(const TextOptions& options, const QString& text)
{
    const auto layOutText = options.width ? layOutWrapped : layOutLine;

    // Of a long text with a limit, the start is usually enough to reach that limit. Each start tried costs a
    // third of the next, and all of them together at most a sixth of the whole.
    if (options.maxWidth || options.maxHeight) {
        const EmojiCounter counter;
        const qsizetype wholeCost = counter.span(text).cost();
        for (qsizetype cost = firstTriedCost; cost <= wholeCost / 9; cost *= 3) {
            const qsizetype length = counter.span(text, mostEmoji, cost).length;
            if (length == text.size())
                break;
            if (LaidOut start = layOutText(text.left(length), options); !start.isWhole)
                return start;
        }
    }
    return layOutText(text, options);
}

QString shownFrom(const TextOptions& options)
{
    return drawableText(upToMostEmoji(options.text));
}

LaidOut layOut(const TextOptions& options)
{
    return layOut(options, shownFrom(options));
}

} // namespace

EmojiCounter::EmojiCounter()
    : textFont(QRawFont::fromFont(systemFont(1))), emojiFont(QRawFont::fromFont(QFont("Noto Color Emoji")))
{}

bool EmojiCounter::isEmoji(char32_t character) const
{
    return !textFont.supportsCharacter(character) && emojiFont.supportsCharacter(character);
}

EmojiCounter::Span EmojiCounter::span(QStringView text, qsizetype most, qsizetype mostCost) const
{
    Span span{.length = 0, .emoji = 0};
    for (qsizetype cost = 0; span.length < text.size(); ++span.length) {
        const QChar unit = text[span.length];
        const bool isPair =
            unit.isHighSurrogate() && span.length + 1 < text.size() && text[span.length + 1].isLowSurrogate();
        // The text font has all of the first 128, so the emoji font never draws them.
        const bool isEmoji = unit.unicode() >= 0x80 &&
                             this->isEmoji(isPair ? QChar::surrogateToUcs4(unit, text[span.length + 1])
                                                  : char32_t{unit.unicode()});
        cost += isEmoji ? costPerEmoji : 1;
        if ((isEmoji && span.emoji == most) || cost > mostCost)
            break;
        span.emoji += isEmoji ? 1 : 0;
        span.length += isPair ? 1 : 0;
    }
    return span;
}

bool isMark(char32_t character)
{
    // Below the first combining marks only the soft hyphen would count, and it draws nothing.
    if (character < 0x300)
        return false;
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

QString withMarksCapped(QStringView text)
{
    return bounded(text, Missing::Kept);
}

QString drawableText(QStringView text)
{
    return bounded(text, Missing::Replaced);
}

TextWork textWork()
{
    return work;
}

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

TextFit textFit(const TextOptions& options)
{
    const QString text = shownFrom(options);
    const LaidOut result = layOut(options, text);
    // A wrapped text takes room in two directions.
    const auto scale = [&](double share) { return options.width ? std::sqrt(share) : share; };
    if (!result.isWhole)
        return {.fits = false,
                .scale = scale(std::max<double>(result.room, 1) / std::max<qsizetype>(text.size(), 1))};
    const double limit = options.width ? options.maxHeight.value_or(0) : options.maxWidth.value_or(0);
    const double taken = options.width ? result.size.height() : result.size.width();
    return {.fits = true, .scale = limit > 0 && taken > 0 ? std::max(1.0, scale(limit / taken)) : 1};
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
                work.glyphsFromOutlines += run.glyphIndexes().size();
    };

    if (options_.emboss) {
        const double depth = options_.fontSize * embossDepthPerSize;
        draw(options_.emboss->highlight, -depth / 2);
        draw(options_.emboss->shadow, depth);
    }
    draw(options_.color, 0);
}

} // namespace platform
