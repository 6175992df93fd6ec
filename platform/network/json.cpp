/*
 * Turns JSON objects into text and text back into documents, putting up with some input that Qt's
 * parser refuses. decodeJson() tries a text as it stands and only after a failure parses a cleaned
 * copy, which is built token by token. For a text that was cut short, wholeElementsOf() tracks the
 * open brackets to find where it can be closed, and the result then goes through decodeJson() as
 * well.
 */
#include "platform/network/json.h"

namespace platform {

namespace {

/// Far more than anything that is read has, and far less than Qt's parser takes.
constexpr qsizetype maxDepth = 64;

bool startsNumber(char character)
{
    return character == '-' || (character >= '0' && character <= '9');
}

/// The string or the number that a text starts with, or else its first character.
std::string_view firstToken(std::string_view text)
{
    // The text must not be empty. Of "1e999,2" the token is 1e999.
    if (startsNumber(text[0]))
        return text.substr(0, text.find_first_not_of("0123456789+-.eE"));
    if (text[0] != '"')
        return text.substr(0, 1);

    std::size_t end = 1;
    // A backslash takes the next character with it, so an escaped quote does not end the string.
    // Without a closing quote, substr() stops at the end of the text.
    while (end < text.size() && text[end] != '"')
        end += text[end] == '\\' ? 2 : 1;
    return text.substr(0, end + 1);
}

bool isOutOfRange(std::string_view token)
{
    bool fits = true;
    if (startsNumber(token[0]))
        std::ignore = QByteArrayView(token).toDouble(&fits);
    return !fits;
}

/// Takes out what the services pass on but Qt refuses a whole text for: deep nesting, numbers that no double
/// holds, and bytes that are not UTF-8.
QByteArray readablePartOf(const QByteArray& text)
{
    QByteArray readable;
    qsizetype depth = 0;
    for (std::string_view rest(text.constData(), text.size()); !rest.empty();) {
        const std::string_view token = firstToken(rest);
        rest.remove_prefix(token.size());

        const bool closes = token == "]" || token == "}";
        if (token == "[" || token == "{")
            ++depth;
        // The bracket that opens depth 65 is dropped with all its content and its closer. Coming
        // back to 64 then puts a single null in their place, so that the keys and commas around it
        // still fit.
        if (depth <= maxDepth)
            readable.append(isOutOfRange(token) ? "null" : token);
        if (closes && --depth == maxDepth)
            readable.append("null");
    }
    return QString::fromUtf8(readable).toUtf8();
}

} // namespace

QByteArray encodeJson(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray escapeJsonString(QByteArrayView text)
{
    constexpr char hexDigits[] = "0123456789abcdef";
    QByteArray encoded;
    encoded.reserve(text.size() + text.size() / 8);
    for (const char character : text) {
        // As a signed char, a byte from 0x80 up would be negative and pass for a control
        // character.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\')
            encoded.append('\\').append(character);
        else if (byte < 0x20)
            encoded += QByteArray("\\u00") + hexDigits[byte >> 4] + hexDigits[byte & 0xf];
        else
            encoded += character;
    }
    return encoded;
}

QJsonDocument decodeJson(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isNull() ? QJsonDocument::fromJson(readablePartOf(text)) : document;
}

QByteArray wholeElementsOf(const QByteArray& text)
{
    struct Open {
        char closer;
        /// In an array, where its last whole element ends.
        qsizetype wholeUpTo;
    };
    std::vector<Open> open;
    bool isInString = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char character = text[at];
        if (isInString) {
            at += character == '\\' ? 1 : 0;
            isInString = character != '"';
        } else if (character == '"') {
            isInString = true;
        } else if (character == '[' || character == '{') {
            open.push_back({character == '[' ? ']' : '}', at + 1});
        } else if ((character == ']' || character == '}') && !open.empty()) {
            open.pop_back();
            if (!open.empty() && open.back().closer == ']')
                open.back().wholeUpTo = at + 1;
        } else if (character == ',' && !open.empty() && open.back().closer == ']') {
            // Of {"a":[1,2,3 this keeps {"a":[1,2 and the closers make it {"a":[1,2]}. The 3 is
            // left out, since without a comma after it the number may have been longer.
            open.back().wholeUpTo = at;
        }
    }

    const auto outermostArray = std::ranges::find(open, ']', &Open::closer);
    if (outermostArray == open.end())
        return {};
    QByteArray kept = text.first(outermostArray->wholeUpTo);
    // Goes outwards from the outermost array itself. Brackets still open inside it lie after the
    // kept part and need no closer.
    for (auto closing = std::make_reverse_iterator(outermostArray + 1); closing != open.rend(); ++closing)
        kept += closing->closer;
    return kept;
}

QJsonDocument decodeCutJson(const QByteArray& text)
{
    return decodeJson(wholeElementsOf(text));
}

} // namespace platform
