#pragma once

#include "platform/loop/frame_budget.h"
#include "platform/native/text_input.h"
#include "platform/network/http_client.h"

#include <QJsonArray>

namespace platform {

class OrderedRequests;

struct MessagingSettings {
    QUrl origin;
    QString subscribeKey;
    QString publishKey;
    /// Part of the service's key set, but in none of the client's requests.
    QString secretKey;
};

/// The longest line, its end included, with which a request to the messaging service may begin. The local
/// services answer a longer one with 414. The app holds to that whichever service it reaches, so that what a
/// member may write does not hang on where it goes.
constexpr qsizetype maxRequestLineLength = 8192;

/// A channel and its handlers, each of which may be empty.
struct Subscription {
    QString channel;
    std::function<void(const QJsonValue&)> onMessage;
    /// Presence events are asked for only when this is given.
    std::function<void(const QJsonValue&)> onPresence;
    /// From this call on, whatever anyone publishes on the channel arrives.
    Callback onConnect;
    /// The channel's name is not allowed, or the connection failed and will be tried again.
    std::function<void(const QString&)> onError;
};

/// The publish/subscribe service. All channels share one held request, which ends with the client. Each
/// message arrives once and in order, the client's own included, also across a lost connection. A reply may
/// bring many messages: their handlers run spread over frames, each as an event of its own, and the next
/// reply is asked for once they have all run.
class MessagingClient {
public:
    MessagingClient(HttpClient& http, EventLoop& loop, MessagingSettings settings, QString uuid);
    ~MessagingClient();

    /// Listens to a channel, or replaces the handlers of one that is listened to already.
    void subscribe(const Lifetime& owner, Subscription subscription);

    /// Stops listening to a channel and tells the service so.
    void unsubscribe(const QString& channel);

    /// Publishes a message after this client's earlier ones, even if the client is gone by then.
    void publish(const Lifetime& owner, const QString& channel, const QJsonObject& message,
                 std::function<void(bool sent)> onDone = {});

    /// What the text in one field of an otherwise empty message may hold for publish() to send it on a
    /// channel, counted as the service counts it: by the line of the request, in which the text takes its
    /// length as JSON, percent-encoded. It says nothing of whether the service allows the channel.
    TextLimit publishLimit(const QString& channel, const QString& field) const;

    /// Asks for the uuids of those who listen to a channel.
    void hereNow(const Lifetime& owner, const QString& channel,
                 std::function<void(std::optional<QStringList>)> onDone = {});

    /// Asks for the latest messages of a channel, or with `reverse` for its earliest, oldest first.
    void history(const Lifetime& owner, const QString& channel, int count, bool reverse,
                 std::function<void(std::optional<QJsonArray>)> onDone);

private:
    struct Listener {
        Lifetime::Watch owner;
        Subscription subscription;
        bool isConnected = false;
    };

    /// A place in the service's stream of messages. The time token does not fit a double.
    struct Cursor {
        QString timeToken;
        int region = 0;
    };

    HttpRequest requestFor(const QString& channel, const QStringList& path, Query query = {}) const;
    QUrl addressOf(const QStringList& path, Query query = {}) const;
    QStringList publishPath(const QString& channel, const QJsonObject& message) const;
    QStringList wantedChannels() const;
    void rejoin();
    void poll();
    void onPollReply(const HttpReply& reply, Duration waited);
    void onJoined(const Cursor& now);
    void deliver(const QJsonArray& envelopes);
    void hand(const QJsonValue& envelope);
    void retry(Duration waited);
    void tellListeners(const std::function<void(Listener&)>& tell);

    HttpClient& http;
    EventLoop& loop;
    MessagingSettings settings;
    QString uuid;
    std::map<QString, std::shared_ptr<Listener>> listeners;
    std::shared_ptr<OrderedRequests> publications;
    std::optional<Cursor> cursor;
    bool isJoined = false;
    Duration backOff{};
    HttpClient::RequestId heldRequest;
    Lifetime polling;
    FrameBudget handlers{loop};
    Lifetime lifetime;
};

} // namespace platform
