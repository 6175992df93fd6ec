/*
 * Keeps one long request open for all channels and sends publications in order beside it. A change
 * of the channels goes through rejoin() to poll(), whose answer reaches onPollReply(): the first
 * one joins, later ones bring messages that deliver() queues for hand(), followed by the next
 * poll. Failures and empty answers come back to poll() through retry(). The cursor marks how far
 * the stream has been read and outlives both failures and rejoins while there are listeners. Until
 * a first cursor is known, publications wait for the join to succeed or fail.
 */
#include "platform/network/messaging_client.h"

#include "platform/network/ordered_requests.h"

namespace platform {

namespace {

using namespace std::chrono_literals;

/// The service answers a held request after 280 s at the latest.
constexpr Duration holdTimeout = 310s;
constexpr Duration firstBackOff = 1s;
constexpr Duration longestBackOff = 32s;
constexpr qsizetype maxChannelLength = 92;
constexpr QLatin1String presenceSuffix("-pnpres");

// A comma would split the list of channels that poll() joins, and hand() would take a name with
// the suffix for the presence events of another channel.
bool isAllowed(const QString& channel)
{
    const auto isReserved = [](QChar c) { return c < ' ' || QStringView(u",:*/\\").contains(c); };
    return !channel.isEmpty() && channel.size() <= maxChannelLength && !channel.endsWith(presenceSuffix) &&
           std::ranges::none_of(channel, isReserved);
}

// Any failure gives an empty array, whose elements read as undefined, so callers need not look at
// the status.
QJsonArray arrayIn(const HttpReply& reply)
{
    return reply.status == 200 ? decodeJson(reply.body).array() : QJsonArray();
}

QJsonObject objectIn(const HttpReply& reply)
{
    return reply.status == 200 ? decodeJson(reply.body).object() : QJsonObject();
}

/// What a text takes of an address as the content of a JSON string: escaped as Qt writes it, then
/// percent-encoded.
qsizetype lengthInAddress(QStringView text)
{
    const QByteArray json = QJsonDocument(QJsonArray{text.toString()}).toJson(QJsonDocument::Compact);
    // Takes off the [" and "] around the content. The text a"b becomes a\"b and then a%5C%22b,
    // which counts 8.
    return json.sliced(2, json.size() - 4).toPercentEncoding().size();
}

} // namespace

MessagingClient::MessagingClient(HttpClient& http, EventLoop& loop, MessagingSettings settings, QString uuid)
    : http(http),
      loop(loop),
      settings(std::move(settings)),
      uuid(std::move(uuid)),
      publications(std::make_shared<OrderedRequests>(http))
{}

MessagingClient::~MessagingClient()
{
    http.cancel(heldRequest);
    // Messages held back for a join that will no longer come are let go, as they are to be sent
    // even without the client.
    publications->setPaused(false);
}

void MessagingClient::subscribe(const Lifetime& owner, Subscription subscription)
{
    const QString channel = subscription.channel;
    if (!isAllowed(channel)) {
        // The request has no address and fails, so the error arrives through the event loop and
        // not from within subscribe().
        http.request(owner, requestFor(channel, {}), [onError = subscription.onError](const HttpReply&) {
            if (onError)
                onError("The service does not allow this channel name.");
        });
        return;
    }

    const QStringList before = wantedChannels();
    // Read before the entry is replaced, so that new handlers on a connected channel cause no
    // second onConnect.
    const bool isConnected = listeners.contains(channel) && listeners[channel]->isConnected;
    listeners[channel] =
        std::make_shared<Listener>(Listener{owner.watch(), std::move(subscription), isConnected});
    // New handlers alone leave the held request as it is. A new channel, or presence events added
    // or dropped, changes the list that the request was sent with.
    if (wantedChannels() != before)
        rejoin();
}

void MessagingClient::unsubscribe(const QString& channel)
{
    if (listeners.erase(channel) == 0)
        return;

    // Ends the held request that still names the channel before the service is told of the leave.
    rejoin();
    http.request(lifetime,
                 requestFor(channel, {"v2", "presence", "sub-key", settings.subscribeKey, "channel", channel,
                                      "leave"}),
                 {});
}

void MessagingClient::publish(const Lifetime& owner, const QString& channel, const QJsonObject& message,
                              std::function<void(bool)> onDone)
{
    // A token of 500 makes the cursor 499, so that the message itself still lies after it. A
    // failed publication has no token, which reads as 0 and sets nothing.
    const auto startBefore = lifetime.guard([this](qint64 timeToken) {
        if (!cursor && !listeners.empty() && timeToken > 1)
            cursor = Cursor{.timeToken = QString::number(timeToken - 1)};
    });
    HttpRequest request = requestFor(channel, publishPath(channel, message));
    // It goes out as a GET, which might otherwise be repeated and put the message on the channel
    // twice.
    request.makesRecord = true;
    publications->add(std::move(request), [startBefore, owner = owner.watch(),
                                           onDone = std::move(onDone)](const HttpReply& reply) {
        const QJsonArray answer = arrayIn(reply);
        // Where joining has failed so far, this message is not to be missed once it succeeds.
        startBefore(answer.at(2).toString().toLongLong());
        if (onDone && owner.isAlive())
            onDone(answer.at(0) == 1);
    });
}

TextLimit MessagingClient::publishLimit(const QString& channel, const QString& field) const
{
    // Measured with the field empty but its quotes in place, so a text adds just what
    // lengthInAddress() counts. If this line takes 300 bytes, 7892 are left. requestFor() would
    // not do here, as it gives no address for a name that is not allowed.
    const qsizetype withoutText = requestLineLength({.url = addressOf(publishPath(channel, {{field, ""}}))});
    return {.measure = lengthInAddress, .most = maxRequestLineLength - withoutText};
}

void MessagingClient::hereNow(const Lifetime& owner, const QString& channel,
                              std::function<void(std::optional<QStringList>)> onDone)
{
    http.request(
        owner, requestFor(channel, {"v2", "presence", "sub-key", settings.subscribeKey, "channel", channel}),
        [onDone = std::move(onDone)](const HttpReply& reply) {
            // An empty list means that nobody is there, while a failed request gives nullopt.
            const QJsonValue uuids = objectIn(reply).value("uuids");
            if (onDone)
                onDone(uuids.isArray() ? std::optional(uuids.toVariant().toStringList()) : std::nullopt);
        });
}

void MessagingClient::history(const Lifetime& owner, const QString& channel, int count, bool reverse,
                              std::function<void(std::optional<QJsonArray>)> onDone)
{
    http.request(owner,
                 requestFor(channel, {"v2", "history", "sub-key", settings.subscribeKey, "channel", channel},
                            {{"count", QString::number(count)}, {"reverse", reverse ? "true" : "false"}}),
                 [onDone = std::move(onDone)](const HttpReply& reply) {
                     const QJsonValue messages = arrayIn(reply).at(0);
                     if (onDone)
                         onDone(messages.isArray() ? std::optional(messages.toArray()) : std::nullopt);
                 });
}

/// For a channel that is not allowed the request has no address, and so fails without being sent.
HttpRequest MessagingClient::requestFor(const QString& channel, const QStringList& path, Query query) const
{
    return {.url = isAllowed(channel) ? addressOf(path, std::move(query)) : QUrl()};
}

QUrl MessagingClient::addressOf(const QStringList& path, Query query) const
{
    query.append({"uuid", uuid});
    return urlBelow(settings.origin, path, query);
}

QStringList MessagingClient::publishPath(const QString& channel, const QJsonObject& message) const
{
    return {"publish", settings.publishKey, settings.subscribeKey, "0", channel, "0", encodeJson(message)};
}

// The map keeps the names sorted, so the lists that subscribe() compares differ only if the
// channels do.
QStringList MessagingClient::wantedChannels() const
{
    QStringList channels;
    for (const auto& [channel, listener] : listeners) {
        channels << channel;
        if (listener->subscription.onPresence)
            channels << channel + presenceSuffix;
    }
    return channels;
}

void MessagingClient::rejoin()
{
    // The next poll joins anew with token 0, while the cursor stays for onJoined() to go on from.
    // Without listeners it is dropped, so that a later subscription does not start from an old
    // place.
    isJoined = false;
    if (listeners.empty())
        cursor.reset();
    // A message that overtook the first answer would lie before the cursor that this answer brings.
    publications->setPaused(!cursor && !listeners.empty());
    poll();
}

void MessagingClient::poll()
{
    // Drops a planned poll and the completion of an earlier request, so that there is only one
    // chain of polls.
    polling.restart();
    http.cancel(heldRequest);
    if (listeners.empty())
        return;

    // Once joined there is a cursor: onJoined() sets it before the flag, and rejoin() clears the
    // flag before it may drop the cursor.
    Query query{{"tt", isJoined ? cursor->timeToken : "0"}, {"uuid", uuid}};
    if (isJoined && cursor->region != 0)
        query.append({"tr", QString::number(cursor->region)});
    QUrl url = urlBelow(settings.origin,
                        {"v2", "subscribe", settings.subscribeKey, wantedChannels().join(','), "0"}, query);
    // The commas between the channels are no part of a name.
    url.setPath(url.path(QUrl::FullyEncoded).replace("%2C", ","), QUrl::StrictMode);

    heldRequest = http.request(
        polling, {.url = url, .timeout = isJoined ? holdTimeout : httpTimeout},
        [this, start = loop.now()](const HttpReply& reply) { onPollReply(reply, loop.now() - start); });
}

void MessagingClient::onPollReply(const HttpReply& reply, Duration waited)
{
    const QJsonObject answer = objectIn(reply);
    const Cursor next{.timeToken = answer["t"]["t"].toString(), .region = answer["t"]["r"].toInt()};
    // A failed request ends here too, as its empty object has no token. The cursor and isJoined
    // stay unchanged, so the next poll asks from the same place.
    if (next.timeToken.toLongLong() <= 0 || !answer["m"].isArray()) {
        publications->setPaused(false);
        // Planned before the handlers are told: one of them may end the client, and one that
        // subscribes to a new channel replaces this plan with its own poll.
        retry(waited);
        const QString error =
            reply.status == 0
                ? QString("The messaging service cannot be reached.")
                : QString("The messaging service gave no usable answer (status %1).").arg(reply.status);
        return tellListeners([&](Listener& listener) {
            if (listener.subscription.onError)
                listener.subscription.onError(error);
        });
    }
    if (!isJoined)
        return onJoined(next);

    // Messages under an unmoved token are not handed out. An empty answer goes through retry(), or
    // quick ones would follow each other without a pause.
    const bool hasNews = next.timeToken != cursor->timeToken && !answer["m"].toArray().isEmpty();
    cursor = next;
    if (!hasNews)
        return retry(waited);

    backOff = {};
    deliver(answer["m"].toArray());
}

// With a cursor at 100 from before a rejoin and 250 in the answer, polling goes on from 100.
void MessagingClient::onJoined(const Cursor& now)
{
    // An earlier cursor is kept, or the other channels would lose what came in between.
    cursor = cursor.value_or(now);
    isJoined = true;
    backOff = {};
    publications->setPaused(false);
    poll();
    // The flag is set even without an onConnect handler, and a later rejoin does not announce the
    // channel again.
    tellListeners([](Listener& listener) {
        if (!std::exchange(listener.isConnected, true) && listener.subscription.onConnect)
            listener.subscription.onConnect();
    });
}

void MessagingClient::deliver(const QJsonArray& envelopes)
{
    // A stranger can fill a reply with costly notices, and the service keeps many more for the next ones.
    const Lifetime::Watch client = lifetime.watch();
    for (const QJsonValue envelope : envelopes) {
        // A handler that runs at once may end the client.
        if (!client.isAlive())
            return;
        // Tied to the client and not to polling: the cursor is already past these messages, so a
        // rejoin by one handler must not drop the rest.
        handlers.add(lifetime, [this, envelope] { hand(envelope); });
    }
    // Tied to polling, since a rejoin in the meantime has sent a poll of its own and this one
    // would be a second.
    if (client.isAlive())
        handlers.add(polling, [this] { poll(); });
}

void MessagingClient::hand(const QJsonValue& envelope)
{
    // An envelope for room-pnpres goes to the onPresence handler of room.
    const QString name = envelope["c"].toString();
    const bool isPresence = name.endsWith(presenceSuffix);
    // Looked up only now, since an earlier handler may have changed the listeners.
    const auto found = listeners.find(isPresence ? name.chopped(presenceSuffix.size()) : name);
    if (found == listeners.end() || !found->second->owner.isAlive())
        return;

    const Subscription& subscription = found->second->subscription;
    // A copy, because a handler may unsubscribe; an event of its own, because it may throw.
    if (const auto handler = isPresence ? subscription.onPresence : subscription.onMessage)
        loop.dispatch([&] { handler(envelope["d"]); });
}

void MessagingClient::retry(Duration waited)
{
    // A request that was held for long has been a pause in itself.
    if (waited > longestBackOff) {
        backOff = {};
        return poll();
    }
    // From zero this gives 1, 2, 4, 8, 16 and then 32 s for as long as nothing resets it.
    backOff = std::clamp(backOff * 2, firstBackOff, longestBackOff);
    loop.after(polling, backOff, [this] { poll(); });
}

void MessagingClient::tellListeners(const std::function<void(Listener&)>& tell)
{
    // Looked at before each call, as a handler may end the client and its members with it. The
    // copied map shares its Listeners with the real one, so what is changed in them lasts.
    const Lifetime::Watch client = lifetime.watch();
    // A copy, because handlers subscribe and unsubscribe.
    for (const auto& entry : std::map(listeners)) {
        if (client.isAlive() && entry.second->owner.isAlive())
            loop.dispatch([&] { tell(*entry.second); });
    }
}

} // namespace platform
