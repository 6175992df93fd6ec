#pragma once

#include "services/exchange.h"

#include <QSet>
#include <QTimer>

#include <chrono>
#include <deque>
#include <map>

namespace services {

/// The stand-in for the publish/subscribe service. It keeps the latest messages, in memory only.
class Messaging {
public:
    Messaging(QString subscribeKey, QString publishKey);

    /// Answers a request now or, that of a subscriber, once there is something for it.
    void serve(const Exchange& exchange);

    /// Hands a message to a channel's subscribers and returns its time token.
    qint64 publish(const QString& channel, const QJsonValue& message, const QString& sender);

    /// Is told of every message that a request publishes, as far as Qt can read it.
    std::function<void(const QString& channel, const QJsonValue& message)> onPublished;

private:
    using Clock = std::chrono::steady_clock;

    struct Message {
        qint64 timeToken;
        QString channel;
        /// Passed on as it came, since Qt cannot read all that is JSON.
        QByteArray json;
        QString sender;
    };

    struct Subscriber {
        Exchange exchange;
        QSet<QString> channels;
        qint64 after;
        Clock::time_point since;
    };

    qint64 publishText(const QString& channel, const QByteArray& json, const QString& sender);
    Reply publishFrom(const Request& request, const QString& channel, const QString& json);
    Reply history(const Request& request, const QString& channel) const;
    Reply hereNow(const QString& channel) const;
    void subscribe(const Exchange& exchange, const QStringList& channels);
    bool answerWithNews(const Subscriber& subscriber) const;
    void join(const QString& channel, const QString& uuid);
    void leave(const QString& channel, const QString& uuid, const QString& action);
    void announce(const QString& channel, const QString& uuid, const QString& action);
    QStringList occupants(const QString& channel) const;
    void sweep();
    qint64 nextTimeToken();

    QString subscribeKey;
    QString publishKey;
    std::deque<Message> messages;
    std::vector<Subscriber> held;
    /// When a uuid last subscribed to a channel, by channel and uuid.
    std::map<std::pair<QString, QString>, Clock::time_point> lastSeen;
    qint64 lastTimeToken = 0;
    QTimer sweeper;
};

} // namespace services
