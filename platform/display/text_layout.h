#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

/// The colours of the two copies that lie beneath embossed text, up to the left and down to the right.
struct Emboss {
    QColor highlight;
    QColor shadow;
};

struct TextOptions {
    /// Always plain text, never markup. It is shown as `drawableText` makes it, and ends after `mostEmoji`
    /// emoji, and as a single line after 2000 characters.
    QString text;
    double fontSize = 0;
    QFont::Weight weight = QFont::Normal;
    QColor color = Qt::white;
    /// With a width the text wraps and is exactly that wide; without one it is a single line.
    std::optional<double> width;
    Qt::Alignment align = Qt::AlignLeft;
    /// A single line that would be wider ends in an ellipsis.
    std::optional<double> maxWidth;
    /// Wrapped lines that would reach further down are left out, and are not even laid out.
    std::optional<double> maxHeight;
    std::optional<Emboss> emboss;
    /// The direction of a wrapped text, which its first letter that has one says otherwise.
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    /// Of a wrapped text, asked before each line after the first whether one more may be laid out; where it
    /// answers false, the text ends with the lines before it. Work that keeps within a frame stops so by the
    /// time it has taken.
    std::function<bool()> mayGoOn;
    /// A wrapped text whose rest follows in another beneath it. Its last line, which that rest would have
    /// filled, is left to the rest, even where that leaves none.
    bool goesOn = false;
};

/// Whether all of a text stays within its `maxWidth` and `maxHeight`.
bool textFits(const TextOptions& options);

/// The size that a text takes.
QSizeF textSize(const TextOptions& options);

struct TextFit {
    bool fits;
    /// About how much the text could be scaled to fill its limits: below 1 exactly when it does not fit.
    double scale;
};

/// Whether a text keeps within its limits, and how near it comes to them; it costs no more than `textFits`.
/// What it lays out is kept for a text that is then shown with the same options.
TextFit textFit(const TextOptions& options);

/// Wider than any line is laid out.
constexpr double endlessWidth = 1e6;

/// Fonts come in whole sizes, so a text is laid out at the next whole one and scaled down by the rest.
double layoutScale(const TextOptions& options);

/// A text laid out to be shown.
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

/// The text as it is shown: of a single line that is too wide, the start that fits with an ellipsis. Where
/// `textFit` has just laid out the same text in the same way, that layout is taken rather than made again.
LaidOut layOutToShow(const TextOptions& options);

} // namespace platform
