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
    /// Always plain text, never markup. It ends after `mostEmoji` emoji, and as a single line after 2000
    /// characters.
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
};

/// Of a text that is not a page, what is shown ends after so many emoji, and a text input takes no more: each
/// costs as much as hundreds of letters, and a text may be laid out a few times over before it is drawn.
constexpr qsizetype mostEmoji = 100;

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

/// What the texts of this thread have cost so far: how often one was laid out, and the emoji in those
/// layouts.
struct TextWork {
    qsizetype layouts = 0;
    qsizetype emoji = 0;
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
    int lineCount() const;
    void setColor(QColor color);

private:
    void paint(QPainter& painter) override;

    TextOptions options_;
    std::unique_ptr<QTextLayout> layout;
    bool hasEmoji = false;
};

} // namespace platform
