#include "platform/display/text_layout.h"

#include "platform/display/text_cleaning.h"
#include "platform/display/text_counting.h"

#include <QFontMetricsF>

#include <cmath>

namespace platform {

namespace {

// More than any screen shows on one line at any size; the rest of a longer text is never looked at.
constexpr qsizetype longestLine = 2000;
constexpr qsizetype firstTriedCost = 200;

// Fixed rather than the font's own, so that an emoji or another script does not move a line.
constexpr double lineHeightPerSize = 1.2;
constexpr double baselinePerSize = 0.95;

int wholeSize(const TextOptions& options)
{
    return std::max(1, static_cast<int>(std::ceil(options.fontSize)));
}

void placeLine(QTextLine& line, double top, double width, const TextOptions& options)
{
    line.setLineWidth(width);
    line.setPosition({0, top + baselinePerSize * wholeSize(options) - line.ascent()});
}

std::unique_ptr<QTextLayout> makeLayout(const QString& text, const TextOptions& options,
                                        const QTextOption& option)
{
    TextWork& work = countedTextWork();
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
    ++countedTextWork().lines;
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
        ++countedTextWork().lines;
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

/// Whether two texts are laid out alike: all that their layouts depend on is the same, and neither asks
/// whether it may go on, which could answer otherwise another time.
bool laidOutAlike(const TextOptions& one, const TextOptions& other)
{
    return !one.mayGoOn && !other.mayGoOn && one.text == other.text && one.fontSize == other.fontSize &&
           one.weight == other.weight && one.width == other.width && one.align == other.align &&
           one.maxWidth == other.maxWidth && one.maxHeight == other.maxHeight &&
           one.direction == other.direction && one.goesOn == other.goesOn;
}

/// What `textFit` laid out last on this thread, of a text that fitted and of one that did not: a shrinking
/// text shows the last size that fitted, or the last it tried where none did.
struct Fitted {
    TextOptions options;
    LaidOut laidOut;
};
thread_local std::optional<Fitted> lastFitting;
thread_local std::optional<Fitted> lastNotFitting;

void keep(const TextOptions& options, LaidOut laidOut)
{
    if (options.mayGoOn)
        return;
    auto& kept = laidOut.isWhole ? lastFitting : lastNotFitting;
    kept.emplace(Fitted{.options = options, .laidOut = std::move(laidOut)});
}

std::optional<LaidOut> takeFitted(const TextOptions& options)
{
    for (std::optional<Fitted>* kept : {&lastFitting, &lastNotFitting})
        if (*kept && laidOutAlike((*kept)->options, options)) {
            LaidOut taken = std::move((*kept)->laidOut);
            kept->reset();
            return taken;
        }
    return std::nullopt;
}

} // namespace

double layoutScale(const TextOptions& options)
{
    return options.fontSize / wholeSize(options);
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
    LaidOut result = layOut(options, text);
    // A wrapped text takes room in two directions.
    const auto scale = [&](double share) { return options.width ? std::sqrt(share) : share; };
    const double limit = options.width ? options.maxHeight.value_or(0) : options.maxWidth.value_or(0);
    const double taken = options.width ? result.size.height() : result.size.width();
    const TextFit fit =
        result.isWhole
            ? TextFit{.fits = true, .scale = limit > 0 && taken > 0 ? std::max(1.0, scale(limit / taken)) : 1}
            : TextFit{.fits = false,
                      .scale = scale(std::max<double>(result.room, 1) / std::max<qsizetype>(text.size(), 1))};
    keep(options, std::move(result));
    return fit;
}

LaidOut layOutToShow(const TextOptions& options)
{
    std::optional<LaidOut> fitted = takeFitted(options);
    LaidOut result = fitted ? std::move(*fitted) : layOut(options);
    if (!result.isWhole && !options.width && options.maxWidth) {
        const QFontMetricsF metrics(result.layout->font());
        const double room = *options.maxWidth / layoutScale(options);
        result = layOutLine(metrics.elidedText(result.layout->text(), Qt::ElideRight, room), options);
    }
    return result;
}

} // namespace platform
