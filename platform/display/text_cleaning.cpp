#include "platform/display/text_cleaning.h"

#include "platform/display/text_counting.h"

#include <QFontDatabase>
#include <QHash>
#include <QRawFont>

namespace platform {

namespace {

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
        ++countedTextWork().fontLookups;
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

} // namespace platform
