#include "screens/logic/text_rules.h"

namespace screens {

QString firstBytes(const QString& text, qsizetype bytes)
{
    // Every UTF-16 unit takes a byte at least; one more keeps a surrogate pair at the limit whole.
    const QByteArray start = text.left(bytes + 1).toUtf8();
    if (text.size() <= bytes && start.size() <= bytes)
        return text;

    const auto continuesCharacter = [&](qsizetype at) {
        return at < start.size() && (start[at] & 0xC0) == 0x80;
    };
    while (bytes > 0 && continuesCharacter(bytes))
        --bytes;
    return QString::fromUtf8(start.left(bytes));
}

QString toUsername(QString address)
{
    for (QChar& character : address) {
        if (character >= u'A' && character <= u'Z')
            character = character.toLower();
    }
    return address;
}

QString withUnit(const QString& label, const QString& unit)
{
    return label == doNotShow ? label : label + unit;
}

} // namespace screens
