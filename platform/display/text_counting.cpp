/*
 * Measures how much of a text fits within a limit of emoji and of cost, and keeps running totals
 * of text work for each thread. An emoji is a character that the text font lacks and the emoji
 * font has.
 */
#include "platform/display/text_counting.h"

#include "platform/display/text_cleaning.h"

namespace platform {

namespace {

thread_local TextWork work;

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
        // Checked before the character is added to the span, so the one that breaks a limit stays
        // out. With most at 0, the span ends right before the first emoji.
        if ((isEmoji && span.emoji == most) || cost > mostCost)
            break;
        span.emoji += isEmoji ? 1 : 0;
        // Adds the second half of a surrogate pair, the loop adding the first, so a letter and a
        // pair give length 3.
        span.length += isPair ? 1 : 0;
    }
    return span;
}

TextWork textWork()
{
    // Returns a copy, so a caller can compare totals from before and after some work.
    return work;
}

TextWork& countedTextWork()
{
    return work;
}

} // namespace platform
