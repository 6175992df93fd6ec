/*
 * Turns the target of a request line into a path, segments and a query, and JSON into replies.
 * Text is split before it is percent-decoded, so that an encoded separator stays within its part.
 * A std::exception from a handler's step becomes a reply through the exchange itself.
 */
#include "services/exchange.h"

#include <QJsonDocument>

namespace services {

namespace {

QString decode(const QByteArray& text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

std::pair<QByteArray, QByteArray> splitAt(const QByteArray& text, char separator)
{
    // Only the first separator counts: "a=b=c" gives "a" and "b=c", and "a" gives "a" and nothing.
    const qsizetype at = text.indexOf(separator);
    return {text.left(at < 0 ? text.size() : at), at < 0 ? QByteArray() : text.mid(at + 1)};
}

} // namespace

void Request::setTarget(const QByteArray& target)
{
    auto [encodedPath, encodedQuery] = splitAt(target, '?');
    path = decode(encodedPath);
    // "/1/a%2Fb" gives "1" and "a/b"; mid(1) drops the empty part before the first slash.
    for (const QByteArray& segment : encodedPath.split('/').mid(1))
        segments << decode(segment);
    // Done before decoding, so that "%2B" still gives a plus. Of two pairs with the same name, the
    // later wins.
    for (const QByteArray& pair : encodedQuery.replace('+', ' ').split('&')) {
        if (const auto [name, value] = splitAt(pair, '='); !name.isEmpty())
            query[decode(name)] = decode(value);
    }
}

QJsonObject Request::json() const
{
    return QJsonDocument::fromJson(body).object();
}

Reply jsonReply(int status, const QJsonObject& body)
{
    return {.status = status, .body = QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

Reply jsonReply(int status, const QJsonArray& body)
{
    return {.status = status, .body = QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

void handleStep(const Exchange& exchange, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        qWarning("A request failed: %s", error.what());
        exchange.answer(jsonReply(500, QJsonObject{{"code", 1}, {"message", "Internal server error."}}));
    }
}

} // namespace services
