#pragma once

#include <QRawFont>
#include <QStringView>

#include <limits>

namespace platform {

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

/// What the texts of this thread add their work to, as they do it.
TextWork& countedTextWork();

} // namespace platform
