#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>

namespace services {

/// An HTTP request, with its path and query decoded.
struct Request {
    QByteArray method;
    QString path;
    /// The parts of the path. One may hold a slash that was percent-encoded.
    QStringList segments;
    QMap<QString, QString> query;
    /// By their names in lower case.
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;

    /// Sets the path, its segments and the query from the target of a request line.
    void setTarget(const QByteArray& target);

    /// A header by its name in any case, or empty.
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }

    /// The body as a JSON object, empty if it is none.
    QJsonObject json() const;
};

struct Reply {
    /// 0 hangs up without an answer.
    int status = 0;
    QByteArray body;
    QByteArray contentType = "application/json";
};

Reply jsonReply(int status, const QJsonObject& body);
Reply jsonReply(int status, const QJsonArray& body);

/// A request and the way back to its sender, which may be kept for answering later.
struct Exchange {
    Request request;
    /// Only the first answer counts, and none once the sender has hung up.
    std::function<void(const Reply&)> answer;
    /// Whether the sender is still waiting.
    std::function<bool()> isOpen;
    /// For a handler that goes on with the request after it returns, such as one that has handed it to
    /// another thread. While the token lasts, the request counts as in hand, so that a sender that has
    /// stopped sending is still answered as one that is reading.
    std::function<std::shared_ptr<void>()> keepInHand;
};

/// Runs a step of a request's handling, the first or one that goes on later, such as once a password is
/// hashed. A step that throws, as one that writes to a full disk does, is answered with a 500 and costs no
/// other request anything.
void handleStep(const Exchange& exchange, const std::function<void()>& step);

} // namespace services
