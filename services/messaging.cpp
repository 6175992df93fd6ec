/*
 * Serves publish/subscribe requests from memory. A request is matched to a route, its keys and
 * channel names are checked, and a handler takes over. Each publication goes through publishText,
 * which stamps a time token, appends to messages and answers the held subscribers it concerns;
 * joins and leaves are published the same way, on a companion presence channel. A subscriber with
 * nothing new waits in held until a publication or the timed sweep answers it. Tokens strictly
 * increase, so messages stays sorted and a client can resume from the last token it was given.
 */
#include "services/messaging.h"

#include "services/route.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>

namespace services {

namespace {

using namespace std::chrono_literals;

// With a sweep every 10 s, a waiting request is answered after about 280 s at the latest. That
// must stay below presenceTimeout, since waiting does not renew lastSeen and a client would
// otherwise time out while still listening.
constexpr auto longestHold = 270s;
constexpr auto presenceTimeout = 300s;
constexpr auto sweepInterval = 10s;
constexpr std::size_t maxKeptMessages = 10'000;
constexpr int maxMessagesInReply = 100;
// Leaves room for 10,000 distinct tokens within one millisecond before tokens run ahead of the
// clock.
constexpr qint64 timeTokensPerMillisecond = 10'000;
constexpr QLatin1String presenceSuffix("-pnpres");

Reply refusal(int status, const QString& message)
{
    return jsonReply(status, QJsonObject{{"status", status}, {"error", true}, {"message", message}});
}

// The 92 characters do not count the presence suffix, so a 92-character name is still valid with
// the suffix added. Commas must stay forbidden because serve splits channel lists at them.
bool isChannel(const QString& name)
{
    static const QRegularExpression allowed(R"(\A[^,:*/\\\x00-\x1f]{1,92}(-pnpres)?\z)");
    return allowed.match(name).hasMatch();
}

/// Reads JSON's grammar in one pass, with a stack of its own, so that a deep or broken text costs no more
/// than a flat one of its length.
class JsonGrammar {
public:
    explicit JsonGrammar(QStringView text) : text(text) {}

    /// Whether the whole text is one value.
    bool isValue()
    {
        // The closing brackets still owed, innermost last. For [1,2] the bracket pushes ], 1 and 2
        // are taken as values with the comma asking for another, and ] pops, leaving the stack
        // empty at the end of the text.
        std::vector<char16_t> closers;
        bool wantsValue = true;
        for (;;) {
            skipGap();
            if (wantsValue) {
                if (take(u'[') || take(u'{')) {
                    const char16_t closer = text[next - 1] == u'{' ? u'}' : u']';
                    skipGap();
                    // An empty container is a finished value at once. This is the only place where
                    // a closer may stand instead of a value, so [] passes and [1,] does not.
                    if (take(closer))
                        wantsValue = false;
                    else
                        closers.push_back(closer);
                    // Takes the first name and colon here, so that the next turn of the loop finds
                    // a plain value, as in an array.
                    if (wantsValue && closer == u'}' && !takeName())
                        return false;
                    continue;
                }
                // The first character decides between string and number. A failed takeWord
                // consumes nothing, so the three words can be tried in turn.
                const bool isScalar = isAt(u'"') ? takeString()
                                      : isAt(u'-') || isDigitAt()
                                          ? takeNumber()
                                          : takeWord(u"true") || takeWord(u"false") || takeWord(u"null");
                if (!isScalar)
                    return false;
                wantsValue = false;
            } else if (closers.empty()) {
                // After the outermost value only a gap may follow: "1 2" stops at the 2 and is
                // refused.
                return next == text.size();
            } else if (take(u',')) {
                if (closers.back() == u'}' && !takeName())
                    return false;
                wantsValue = true;
            } else if (!take(closers.back())) {
                return false;
            } else {
                closers.pop_back();
            }
        }
    }

private:
    bool isAt(char16_t character) const { return next < text.size() && text[next] == character; }

    bool take(char16_t character)
    {
        const bool isThere = isAt(character);
        next += isThere ? 1 : 0;
        return isThere;
    }

    static bool isHexDigit(char16_t character)
    {
        return (character >= u'0' && character <= u'9') || (character >= u'a' && character <= u'f') ||
               (character >= u'A' && character <= u'F');
    }

    bool isDigitAt() const { return next < text.size() && text[next] >= u'0' && text[next] <= u'9'; }

    // JSON allows just these four characters between tokens, so a wider test for white space would
    // accept invalid text.
    void skipGap()
    {
        while (isAt(u' ') || isAt(u'\t') || isAt(u'\r') || isAt(u'\n'))
            ++next;
    }

    bool takeDigits()
    {
        const qsizetype first = next;
        while (isDigitAt())
            ++next;
        return next > first;
    }

    // A leading zero stands alone: of 012 only the 0 is taken, and isValue then refuses the 1 that
    // follows. A point or an exponent needs at least one digit after it.
    bool takeNumber()
    {
        take(u'-');
        if (!take(u'0') && !takeDigits())
            return false;
        if (take(u'.') && !takeDigits())
            return false;
        if (!take(u'e') && !take(u'E'))
            return true;
        if (!take(u'+'))
            take(u'-');
        return takeDigits();
    }

    bool takeString()
    {
        if (!take(u'"'))
            return false;
        while (next < text.size()) {
            const char16_t character = text[next++].unicode();
            if (character == u'"')
                return true;
            // Control characters must be escaped inside a JSON string, so a raw line break ends
            // the check.
            if (character < 0x20)
                return false;
            if (character != u'\\')
                continue;
            // Either u with exactly four hex digits, or one of the short escapes. The search stops
            // at the first character that take accepts, so exactly one is consumed.
            if (take(u'u')) {
                for (int digit = 0; digit < 4; ++digit, ++next) {
                    if (next == text.size() || !isHexDigit(text[next].unicode()))
                        return false;
                }
            } else if (!std::ranges::any_of(std::u16string_view(u"\"\\/bfnrt"),
                                            [this](char16_t escaped) { return take(escaped); })) {
                return false;
            }
        }
        return false;
    }

    bool takeWord(QStringView word)
    {
        const bool isThere = text.sliced(next).startsWith(word);
        next += isThere ? word.size() : 0;
        return isThere;
    }

    /// A field's name and its colon.
    bool takeName()
    {
        skipGap();
        if (!takeString())
            return false;
        skipGap();
        return take(u':');
    }

    QStringView text;
    // Index of the first character not yet consumed. It never passes text.size(), which takeWord
    // needs for its slice.
    qsizetype next = 0;
};

bool isJson(QStringView text)
{
    return JsonGrammar(text).isValue();
}

/// Qt writes only arrays and objects, and a message may be any value.
QByteArray textOf(const QJsonValue& value)
{
    // Wraps the value in an array and cuts the brackets off again: 5 becomes [5], then 5.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).sliced(1).chopped(1);
}

QByteArray arrayOf(const QByteArrayList& texts)
{
    // Joins texts that are JSON already, without parsing them; an empty list gives [].
    return '[' + texts.join(',') + ']';
}

/// The text of an object that is not empty, with one more field whose value is text already.
QByteArray withField(const QJsonObject& object, const QString& name, const QByteArray& text)
{
    // Replaces the closing brace: {"t":1} with m and [] becomes {"t":1,"m":[]}. An empty object
    // would leave a comma right after the opening brace.
    return textOf(object).chopped(1) + ',' + textOf(name) + ':' + text + '}';
}

QJsonObject cursorAt(qint64 timeToken)
{
    // The token goes out as a string because present-day values, around 17 digits, exceed what a
    // double holds exactly, and many JSON readers use doubles.
    return {{"t", QString::number(timeToken)}, {"r", 1}};
}

// Without envelopes this is an empty answer that only tells the client which token to ask from
// next.
Reply news(qint64 timeToken, const QByteArrayList& envelopes = {})
{
    return {.status = 200, .body = withField({{"t", cursorAt(timeToken)}}, "m", arrayOf(envelopes))};
}

QJsonObject presenceAnswer()
{
    return {{"status", 200}, {"message", "OK"}, {"service", "Presence"}};
}

} // namespace

Messaging::Messaging(QString subscribeKey, QString publishKey)
    : subscribeKey(std::move(subscribeKey)), publishKey(std::move(publishKey))
{
    // The timer fires from the event loop of the thread that made this object, so sweep does not
    // run without one.
    sweeper.callOnTimeout([this] { sweep(); });
    sweeper.start(sweepInterval);
}

void Messaging::serve(const Exchange& exchange)
{
    enum class Action { Publish, Subscribe, HereNow, Leave, History };
    // The stars yield, in order, the keys, the channel or channels and, for a publication, the
    // message. HereNow and Leave cannot be confused, as matchRoute also compares the number of
    // segments.
    static const std::vector<std::pair<Action, QString>> routes = {
        {Action::Publish, "publish/*/*/0/*/0/*"},
        {Action::Subscribe, "v2/subscribe/*/*/0"},
        {Action::HereNow, "v2/presence/sub-key/*/channel/*"},
        {Action::Leave, "v2/presence/sub-key/*/channel/*/leave"},
        {Action::History, "v2/history/sub-key/*/channel/*"},
    };

    const Request& request = exchange.request;
    for (const auto& [action, pattern] : routes) {
        std::optional<QStringList> names = matchRoute(request, "GET", pattern);
        if (!names)
            continue;

        // Each takeFirst removes a key. Only a publication carries the publish key, and it comes
        // first, so the order of the two tests matters; afterwards names begins with the channel.
        if ((action == Action::Publish && names->takeFirst() != publishKey) ||
            names->takeFirst() != subscribeKey)
            return exchange.answer(refusal(400, "Invalid Key"));
        const bool takesSeveral = action == Action::Subscribe || action == Action::Leave;
        // A list such as "a,,b" gives an empty name, which isChannel refuses, and with it the
        // whole request.
        const QStringList channels = takesSeveral ? names->first().split(',') : names->mid(0, 1);
        if (!std::ranges::all_of(channels, isChannel))
            return exchange.answer(refusal(400, "Invalid Channel"));

        switch (action) {
        case Action::Publish:
            return exchange.answer(publishFrom(request, channels[0], names->last()));
        case Action::Subscribe:
            return subscribe(exchange, channels);
        case Action::HereNow:
            return exchange.answer(hereNow(channels[0]));
        case Action::Leave:
            for (const QString& channel : channels)
                leave(channel, request.query.value("uuid"), "leave");
            return exchange.answer(jsonReply(200, presenceAnswer()));
        case Action::History:
            return exchange.answer(history(request, channels[0]));
        }
    }
    exchange.answer(refusal(404, "Not Found"));
}

// For messages from within the program: they reach subscribers and the history, but not
// onPublished.
qint64 Messaging::publish(const QString& channel, const QJsonValue& message, const QString& sender)
{
    return publishText(channel, textOf(message), sender);
}

qint64 Messaging::publishText(const QString& channel, const QByteArray& json, const QString& sender)
{
    const qint64 timeToken = nextTimeToken();
    // Must come before the search through held, because answerWithNews reads from messages and not
    // from the arguments here.
    messages.push_back({timeToken, channel, json, sender});
    if (messages.size() > maxKeptMessages)
        messages.pop_front();

    std::erase_if(held, [&](const Subscriber& subscriber) {
        return subscriber.channels.contains(channel) && answerWithNews(subscriber);
    });
    return timeToken;
}

Reply Messaging::publishFrom(const Request& request, const QString& channel, const QString& json)
{
    if (!isJson(json))
        return refusal(400, "Invalid JSON");

    // Runs before the message gets its token, so anything the callback publishes comes earlier in
    // the history. The array around the text lets Qt read a bare value; if parsing fails, the
    // callback gets an undefined value.
    if (onPublished)
        onPublished(channel, QJsonDocument::fromJson(arrayOf({json.toUtf8()})).array().at(0));
    const qint64 timeToken = publishText(channel, json.toUtf8(), request.query.value("uuid"));
    return jsonReply(200, QJsonArray{1, "Sent", QString::number(timeToken)});
}

Reply Messaging::history(const Request& request, const QString& channel) const
{
    QList<Message> page;
    std::ranges::copy_if(messages, std::back_inserter(page),
                         [&](const Message& message) { return message.channel == channel; });
    // A missing, unreadable, negative or too large count gives the maximum of 100.
    const int asked = request.query.value("count").toInt();
    const qsizetype count = std::min<qsizetype>(
        page.size(), asked > 0 && asked < maxMessagesInReply ? asked : maxMessagesInReply);
    // Takes the oldest messages for reverse and the newest otherwise, in both cases oldest first.
    // Of five messages with count=2, that is the first two or the last two.
    page = request.query.value("reverse") == "true" ? page.first(count) : page.last(count);

    QByteArrayList contents;
    for (const Message& message : page)
        contents << message.json;
    // The answer is the contents, then the first and last token of the page as numbers, both 0 if
    // the page is empty.
    return {.status = 200,
            .body = arrayOf({arrayOf(contents), textOf(page.isEmpty() ? 0 : page.first().timeToken),
                             textOf(page.isEmpty() ? 0 : page.last().timeToken)})};
}

Reply Messaging::hereNow(const QString& channel) const
{
    const QStringList uuids = occupants(channel);
    QJsonObject answer = presenceAnswer();
    answer["uuids"] = QJsonArray::fromStringList(uuids);
    answer["occupancy"] = uuids.size();
    return jsonReply(200, answer);
}

void Messaging::subscribe(const Exchange& exchange, const QStringList& channels)
{
    // A missing or unreadable tt counts as 0, which marks a first request: it is answered at once
    // with a token and never held.
    const qint64 after = exchange.request.query.value("tt").toLongLong();
    // Before the joins, so that a newcomer hears of its own.
    if (after <= 0)
        exchange.answer(news(nextTimeToken()));
    for (const QString& channel : channels)
        join(channel, exchange.request.query.value("uuid"));

    const Subscriber subscriber{exchange, {channels.begin(), channels.end()}, after, Clock::now()};
    // Looks for stored messages first, since some may have arrived between two requests of this
    // client. Only if there are none does it wait.
    if (after > 0 && !answerWithNews(subscriber))
        held.push_back(subscriber);
}

/// Tells whether the subscriber is done with: answered now, or gone.
bool Messaging::answerWithNews(const Subscriber& subscriber) const
{
    QByteArrayList envelopes;
    qint64 last = 0;
    // Finds the first message newer than the subscriber's token: with tokens 10, 20 and 30 and
    // after at 20, it starts at 30. This relies on messages being sorted by token.
    for (auto message = std::ranges::upper_bound(messages, subscriber.after, {}, &Message::timeToken);
         message != messages.end() && envelopes.size() < maxMessagesInReply; ++message) {
        if (!subscriber.channels.contains(message->channel))
            continue;
        // Becomes the client's next cursor. If the reply is full at 100 envelopes, the next
        // request goes on right after the last one sent.
        last = message->timeToken;
        const QJsonObject envelope{
            {"c", message->channel}, {"i", message->sender}, {"k", subscribeKey}, {"a", "0"}, {"f", 0},
            {"p", cursorAt(last)}};
        envelopes << withField(envelope, "d", message->json);
    }
    if (!envelopes.isEmpty())
        subscriber.exchange.answer(news(last, envelopes));
    return !envelopes.isEmpty() || !subscriber.exchange.isOpen();
}

// insert_or_assign reports true only for a new entry, so subscribing again renews the time
// silently. Presence channels are left out, or listening to one would itself be announced.
void Messaging::join(const QString& channel, const QString& uuid)
{
    if (!channel.endsWith(presenceSuffix) && lastSeen.insert_or_assign({channel, uuid}, Clock::now()).second)
        announce(channel, uuid, "join");
}

void Messaging::leave(const QString& channel, const QString& uuid, const QString& action)
{
    // Erased before the announcement, so that the occupancy no longer counts the one who left. An
    // unknown uuid, or a second leave, announces nothing.
    if (lastSeen.erase({channel, uuid}) != 0)
        announce(channel, uuid, action);
}

void Messaging::announce(const QString& channel, const QString& uuid, const QString& action)
{
    publish(channel + presenceSuffix,
            QJsonObject{{"action", action},
                        {"uuid", uuid},
                        {"timestamp", QDateTime::currentSecsSinceEpoch()},
                        {"occupancy", occupants(channel).size()}},
            uuid);
}

QStringList Messaging::occupants(const QString& channel) const
{
    QStringList uuids;
    // The map is sorted by channel and then uuid, and an empty uuid sorts first, so this starts at
    // the channel's first entry and stops at the next channel.
    for (auto place = lastSeen.lower_bound({channel, {}});
         place != lastSeen.end() && place->first.first == channel; ++place)
        uuids << place->first.second;
    return uuids;
}

void Messaging::sweep()
{
    std::erase_if(held, [](const Subscriber& subscriber) {
        // Hands back the subscriber's own token, so that its next request starts from the same
        // place and misses nothing.
        if (Clock::now() - subscriber.since > longestHold)
            subscriber.exchange.answer(news(subscriber.after));
        return !subscriber.exchange.isOpen();
    });
    // Walks a copy, because leave erases from lastSeen and would invalidate the iterator in use.
    for (const auto& [place, time] : std::map(lastSeen)) {
        if (Clock::now() - time > presenceTimeout)
            leave(place.first, place.second, "timeout");
    }
}

/// Taken from the time of day, so that a subscriber's token still holds after a restart.
qint64 Messaging::nextTimeToken()
{
    // Strictly greater than the last token, even if the clock stands still or is set back. Two
    // calls in millisecond 1000 give 10,000,000 and 10,000,001.
    lastTimeToken =
        std::max(lastTimeToken + 1, QDateTime::currentMSecsSinceEpoch() * timeTokensPerMillisecond);
    return lastTimeToken;
}

} // namespace services
