#pragma once

#include "platform/display/display_object.h"

#include <QFont>
#include <QRawFont>

class QTextLayout;

namespace platform {

/// The system font in a weight, at a size in content units.
QFont systemFont(int size, QFont::Weight weight = QFont::Normal);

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

/// Of a text that is not a page, what is shown ends after so many emoji, and a text input takes no more: each
/// costs as much as hundreds of letters, and a text may be laid out a few times over before it is drawn.
constexpr qsizetype mostEmoji = 100;

/// What one frame affords to lay out of texts, in letters as `EmojiCounter::Span::cost` counts them. As many
/// plain letters take a few milliseconds; it is no bound on what a text holds, which `mostEmoji` is.
constexpr qsizetype textCostPerFrame = 30000;

/// Finds the characters that the colour emoji font draws in place of the text font. Qt decodes the picture of
/// such a glyph each time it measures or draws one, which makes it a thousand times as costly as a letter.
class EmojiCounter {
public:
    EmojiCounter();

    bool isEmoji(char32_t character) const;

    /// About what an emoji costs to lay out or draw, in letters.
    static constexpr qsizetype costPerEmoji = 300;

    struct Span {
        /// In UTF-16 units; it never ends inside a character.
        qsizetype length;
        qsizetype emoji;

        /// What the span costs to lay out, in letters.
        qsizetype cost() const { return length + (costPerEmoji - 1) * emoji; }
    };

    /// The longest start of a text that holds at most so many emoji, and costs at most so much.
    Span span(QStringView text, qsizetype most = std::numeric_limits<qsizetype>::max(),
              qsizetype mostCost = std::numeric_limits<qsizetype>::max()) const;

private:
    QRawFont textFont;
    QRawFont emojiFont;
};

/// Of the marks that one character carries, such as accents, vowel points and joiners, a text keeps so many
/// and leaves out the rest. No writing stacks more than a few on one letter, a flag of tags takes six, and Qt
/// shapes a long stack at a cost that grows with its square.
constexpr qsizetype mostMarksOnOneCharacter = 8;

/// What stands in for a character that no font on the device draws. The text font has it.
constexpr char16_t missingCharacter = u'\uFFFD';

/// Whether a character is drawn onto the one before it, or joins it to the next, rather than beginning a
/// character of its own.
bool isMark(char32_t character);

/// The text without the marks past `mostMarksOnOneCharacter` on any one character.
QString withMarksCapped(QStringView text);

/// A text as it can be shown at a cost known from its length: its marks capped, and each character that no
/// font on the device has replaced, with its marks, by `missingCharacter`. Qt would otherwise look through
/// every font for such a character again at each size it lays the text out in. Which fonts have a character
/// is found out once for each character on each thread, and kept.
QString drawableText(QStringView text);

/// What the texts of this thread have cost so far: how often one was laid out, and how many lines of them,
/// the emoji in those layouts, and how many characters were looked up in all of the device's fonts.
struct TextWork {
    qsizetype layouts = 0;
    qsizetype lines = 0;
    qsizetype emoji = 0;
    qsizetype fontLookups = 0;
    /// Glyphs larger than Qt keeps pictures of: those drawn from their outlines by Qt at each paint, and the
    /// pictures of them that the texts made and keep instead.
    qsizetype glyphsFromOutlines = 0;
    qsizetype largeGlyphPictures = 0;
};
TextWork textWork();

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
TextFit textFit(const TextOptions& options);

class Text : public DisplayObject {
public:
    Text(Stage& stage, TextOptions options);
    ~Text() override;

    const TextOptions& options() const { return options_; }
    const QString& text() const { return options_.text; }
    /// What is laid out and drawn of the text.
    QString shownText() const;
    /// What of the text is left out below its lines, as it would be shown, such as what `mayGoOn` stopped.
    QString leftOver() const;
    int lineCount() const;
    void setColor(QColor color);

private:
    void paint(QPainter& painter) override;

    TextOptions options_;
    std::unique_ptr<QTextLayout> layout;
    /// Of the layout's lines, the first so many are shown.
    int shownLines = 0;
    qsizetype shownLength = 0;
    bool hasEmoji = false;
};

} // namespace platform
