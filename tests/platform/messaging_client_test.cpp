/*
 * Runs MessagingClient against the fixture's simulated services, on a clock that the tests move
 * themselves. A test subscribes with handlers that note what they are told, sets faults for coming
 * requests, publishes through the client or straight into the services, and then compares the
 * notes. Faults have to be set before the request they are meant for goes out, and time-driven
 * retries happen only when a test advances the clock. The last tests cover the text taken out of a
 * received message and its length limit.
 */
#include "platform/network/received_text.h"
#include "tests/support/field_cases.h"
#include "tests/support/network_test.h"

using namespace platform;
using namespace std::chrono_literals;
using namespace testing;

namespace {

constexpr auto subscribing = "/v2/subscribe";

QJsonObject message(const QString& text)
{
    return {{"msgtext", text}};
}

// Notes each callback under its channel's name, so one list shows the order across channels as
// well.
struct Messaging : NetworkTest {
    std::unique_ptr<MessagingClient> connect(const QString& uuid)
    {
        return std::make_unique<MessagingClient>(http, loop, services.settings().messaging, uuid);
    }

    // A message without a text is noted as the channel and a space, for example "gym ", so it can
    // still be told from one that never came.
    Subscription to(const QString& channel)
    {
        return {
            .channel = channel,
            .onMessage =
                [=, this](const QJsonValue& value) { heard << channel + ' ' + value["msgtext"].toString(); },
            .onConnect = [=, this] { connected << channel; },
            .onError = [=, this](const QString&) { failed << channel; }};
    }

    void listenTo(const QString& channel)
    {
        client->subscribe(owner, to(channel));
        settle();
    }

    // Waits for the outcome, unlike a direct call of the client's publish, and returns whether the
    // message was sent.
    bool publish(const QString& channel, const QString& text)
    {
        return resultOf<bool>(
            [&](auto& owner, auto done) { client->publish(owner, channel, message(text), done); });
    }

    QStringList heard;
    QStringList connected;
    QStringList failed;
    // Declared last, so that it is made after the lists that its handlers write to and destroyed
    // before them.
    std::unique_ptr<MessagingClient> client = connect("ann's phone");
};

TEST_F(Messaging, WhatIsPublishedRightAfterSubscribingArrivesInOrder)
{
    const QString channel = "a+b@x.test c%d?é";
    services.publish(channel, message("too early"));
    // The join's answer is held back while all twenty messages are published. They must be heard
    // all the same, but not the one published before the client subscribed.
    services.next("GET", subscribing).stall();
    client->subscribe(owner, to(channel));
    QStringList expected;
    for (int i = 0; i < 20; ++i) {
        const QString text = QString::number(i) + R"( /?#&+%2F,"\ 🏋)";
        client->publish(owner, channel, message(text));
        expected << channel + ' ' + text;
    }
    settle();
    services.release();
    settle();

    EXPECT_EQ(heard, expected);
    EXPECT_THAT(connected, ElementsAre(channel));
}

// The first retry comes after one second, and must still fetch what was published before the
// channel was joined.
TEST_F(Messaging, AnOwnMessageArrivesEvenIfJoiningFailsAtFirst)
{
    services.next("GET", subscribing).fail(503);
    client->subscribe(owner, to("gym"));
    EXPECT_TRUE(publish("gym", "hello"));
    advance(1s);

    EXPECT_THAT(heard, ElementsAre("gym hello"));
}

TEST_F(Messaging, NothingIsLostOrRepeatedAcrossAnAddedChannelOrALostConnection)
{
    listenTo("gym");
    services.publish("gym", message("answered but not read"));
    // Adding a channel changes the request while an answer for the first is still unread; neither
    // that message nor one sent during the change may be lost.
    client->subscribe(owner, to("pair"));
    services.publish("pair", message("while joining"));
    settle();

    services.every("GET", subscribing).dropReply();
    services.dropConnections();
    services.publish("gym", message("while away"));
    services.publish("other", message("not ours"));
    // Replies are still being dropped when the first retry goes out after 1 s, so nothing new is
    // heard. The next follows 2 s later, with the faults cleared.
    advance(1s);
    EXPECT_THAT(heard, SizeIs(2));
    services.clearFaults();
    advance(2s);

    EXPECT_THAT(heard, ElementsAre("gym answered but not read", "pair while joining", "gym while away"));
    EXPECT_THAT(connected, ElementsAre("gym", "pair"));
    // Both channels share one held request, which names them together, and reconnecting does not
    // report them as connected again.
    EXPECT_THAT(http.underWay(), SizeIs(1));
    EXPECT_THAT(services.requests().last().segments, Contains("gym,pair"));
}

TEST_F(Messaging, ABacklogLongerThanOneReplyArrivesWholeInOrderAndSpreadOverFrames)
{
    // Each message costs its handler 3 ms, of which a frame affords three, on either channel.
    std::map<qint64, int> handledInFrame;
    for (const QString channel : {"gym", "pair"}) {
        Subscription subscription = to(channel);
        subscription.onMessage = [this, &handledInFrame,
                                  onMessage = subscription.onMessage](const QJsonValue& value) {
            clock.spend(3ms);
            ++handledInFrame[loop.frameNumber()];
            onMessage(value);
        };
        client->subscribe(owner, subscription);
    }
    settle();
    const qsizetype subscribes = services.requests("GET", subscribing).size();
    QStringList published;
    for (int i = 0; i < 250; ++i) {
        // Messages 7, 57, 107, 157 and 207 go to the second channel, so that order is checked
        // across channels and not just within one.
        const QString channel = i % 50 == 7 ? "pair" : "gym";
        services.publish(channel, message(QString::number(i)));
        published << channel + ' ' + QString::number(i);
    }
    settle();
    // The held request brought the first, and the next brought a hundred, which wait for frames of their own
    // before the service is asked for more.
    EXPECT_THAT(heard, SizeIs(3));
    EXPECT_EQ(services.requests("GET", subscribing).size(), subscribes + 1);
    // At three a frame, the 247 messages left need 83 frames, so 200 are ample.
    for (int frame = 0; frame < 200; ++frame)
        advance(EventLoop::frameInterval);

    EXPECT_EQ(heard, published);
    EXPECT_THAT(handledInFrame, Each(Pair(_, Le(3))));
}

// The first handler fails the test if it ever runs, and subscribing a third time must not make the
// message arrive twice.
TEST_F(Messaging, SubscribingAgainReplacesTheHandlers)
{
    client->subscribe(owner, {.channel = "gym", .onMessage = [](const QJsonValue&) { ADD_FAILURE(); }});
    listenTo("gym");
    listenTo("gym");
    publish("gym", "once");

    EXPECT_THAT(heard, ElementsAre("gym once"));
}

TEST_F(Messaging, RetriesBackOffWhateverTheNonsense)
{
    listenTo("gym");
    // Each pair is an unusable answer and the pause that must follow it. The pause doubles from 1
    // s to 32 s and then stays there.
    const std::vector<std::pair<QByteArray, Duration>> cases = {{"<html>", 1s},
                                                                {"{}", 2s},
                                                                {R"({"t":{"t":17},"m":[]})", 4s},
                                                                {R"({"t":{"t":"x"},"m":[]})", 8s},
                                                                {R"({"t":{"t":"17"}})", 16s},
                                                                {"[]", 32s},
                                                                {"", 32s}};
    for (const auto& [body, pause] : cases)
        services.next("GET", subscribing).answer(body);
    // This message answers the request already held, so the one after it is the first to get an
    // unusable body.
    publish("gym", "before");

    for (const auto& [body, pause] : cases) {
        services.clearLog();
        // No request may go out a millisecond before the pause is over, and exactly one when it
        // ends; that one receives the next body in the list.
        advance(pause - 1ms);
        EXPECT_THAT(services.requests(), IsEmpty()) << body.toStdString();
        advance(1ms);
        EXPECT_THAT(services.requests(), SizeIs(1)) << body.toStdString();
    }
    publish("gym", "after");
    EXPECT_THAT(heard, ElementsAre("gym before", "gym after"));
    EXPECT_THAT(failed, SizeIs(cases.size()));
}

TEST_F(Messaging, AMessageThatCannotBeReadCostsNoOther)
{
    const MessagingSettings keys = services.settings().messaging;
    // Puts the JSON into the address as raw text and sends it without the client, whose publish
    // takes a value and could not carry a number such as 1e999.
    const auto publishText = [&](const QString& json) {
        const QStringList path{"publish", keys.publishKey, keys.subscribeKey, "0", "gym", "0", json};
        const HttpRequest request{.url = urlBelow(keys.origin, path)};
        return resultOf<HttpReply>([&](auto& owner, auto done) { http.request(owner, request, done); })
            .status;
    };
    listenTo("gym");

    // Qt's parser allows 1024 levels. 1200 exceed that alone, while 1022 fit alone but leave only
    // two for whatever a reply wraps round them.
    for (const QString& json : {QString(1022, '[') + QString(1022, ']'),
                                QString(1200, '[') + QString(1200, ']'), QString(R"({"msgtext":1e999})")}) {
        SCOPED_TRACE(json.left(20).toStdString());
        heard.clear();
        // Holding back the next answer lets the unreadable message gather with a readable one,
        // which must not be lost with it.
        services.next("GET", subscribing).stall();
        publish("gym", "before");
        publish("gym", "beside");
        EXPECT_EQ(publishText(json), 200);
        services.releaseAll();
        settle();
        publish("gym", "after");

        // The unreadable message still reaches the handler, in its place but without a text, and
        // likewise keeps its place in the history below.
        EXPECT_THAT(heard, ElementsAre("gym before", "gym beside", "gym ", "gym after"));
        const auto history = resultOf<std::optional<QJsonArray>>(
            [&](auto& owner, auto done) { client->history(owner, "gym", 3, false, done); });
        EXPECT_THAT(history, Optional(ElementsAre(message("beside"), _, message("after"))));
    }
    EXPECT_THAT(failed, IsEmpty());
}

// No time passes after the publication, so it is heard only if a new request is already being held
// by then.
TEST_F(Messaging, AHeldRequestThatTimesOutIsRenewedAtOnce)
{
    listenTo("gym");
    advance(1h);
    publish("gym", "still here");

    EXPECT_THAT(heard, ElementsAre("gym still here"));
}

TEST_F(Messaging, AChannelNameThatIsNotAllowedDisturbsNoOther)
{
    const QString longest(92, 'x');
    listenTo(longest);
    services.clearLog();
    // The last name is 93 characters long, one more than the longest that is allowed. Each of
    // these is reported to its own onError and refused for publishing without any request being
    // sent.
    const QStringList names = {"", "a,b", "a:b", "a*", "a/b", "a\\b", "a-pnpres", longest + 'x'};
    for (const QString& name : names) {
        listenTo(name);
        EXPECT_FALSE(publish(name, "hello"));
    }
    EXPECT_EQ(failed, names);
    EXPECT_THAT(services.requests(), IsEmpty());

    publish(longest, "hello");
    EXPECT_THAT(heard, ElementsAre(longest + " hello"));
}

TEST_F(Messaging, AHandlerMayThrowOrDestroyTheClient)
{
    client->subscribe(owner,
                      {.channel = "throws", .onMessage = [](auto&) { throw std::runtime_error("oops"); }});
    client->subscribe(owner, {.channel = "ends", .onMessage = [&](auto&) { client.reset(); }});
    listenTo("gym");
    // The message after the throwing one is still heard. The last is not, because the handler
    // before it destroyed the client, which must also end its held request.
    for (const QString channel : {"gym", "throws", "gym", "ends", "gym"})
        services.publish(channel, message("hi"));
    settle();

    EXPECT_THAT(heard, SizeIs(2));
    EXPECT_THAT(consoleLines, ElementsAre("Runtime error: oops"));
    EXPECT_THAT(http.underWay(), IsEmpty());
}

TEST_F(Messaging, PublicationsOutliveAFailureAndTheirClient)
{
    // Only the first publication fails. It is not tried again, and those queued behind it still go
    // out in order, even though the client is destroyed before anything has settled.
    services.next("GET", "/publish").fail(500);
    client->subscribe(owner, to("gym"));
    QList<bool> outcomes;
    for (const QString text : {"lost", "one", "two"})
        client->publish(owner, "gym", message(text), [&](bool sent) { outcomes << sent; });
    client.reset();
    settle();

    EXPECT_THAT(services.published("gym"), ElementsAre("one", "two"));
    EXPECT_THAT(outcomes, ElementsAre(false, true, true));
}

// The message did reach the channel, yet the sender is told that it failed. Trying again would
// make it arrive twice.
TEST_F(Messaging, APublicationWhoseAnswerIsLostIsNotRepeated)
{
    listenTo("gym");
    services.next("GET", "/publish").dropReply();

    EXPECT_FALSE(publish("gym", "once"));
    EXPECT_THAT(heard, ElementsAre("gym once"));
}

TEST_F(Messaging, ATextAsLongAsThePublishLimitAllowsIsSentAndOneByteMoreIsRefused)
{
    // Each character of a text at the limit is taken by the services as the limit counts it, whatever the
    // escapes that the channel, the uuid and the text take in the address.
    QStringList texts{R"( !"#$%&'()*+,-./:;<=>?@[\]^_`{|}~)", "e\u0301\u05D0\u0628"};
    for (const FieldCharacter& character : fieldCharacters())
        texts << character.text;
    for (const QString& uuid : {QString("u"), QString("ann's phone, 2nd").repeated(4)}) {
        const auto sender = connect(uuid);
        // The second channel name has 15 times 6 characters and 2 more, which makes 92, the
        // longest allowed, and many of them need escaping in the address.
        for (const QString& channel : {QString("gym"), QString("a b+é@").repeated(15) + "xy"}) {
            const TextLimit limit = sender->publishLimit(channel, "msgtext");
            const auto isSent = [&](const QString& text) {
                return resultOf<bool>(
                    [&](auto& owner, auto done) { sender->publish(owner, channel, message(text), done); });
            };
            for (const QString& each : texts) {
                SCOPED_TRACE((uuid + ' ' + channel + ' ' + each).toStdString());
                // About half of the limit goes to the character under test and the rest to x,
                // which measures one. With a limit of 1000 and a character measuring 12, 41
                // repeats take 492 and 508 x fill it exactly.
                QString text = each.repeated(limit.most / limit.measure(each) / 2);
                text += QString(limit.most - limit.measure(text), 'x');
                ASSERT_EQ(limit.measure(text), limit.most);
                EXPECT_TRUE(isSent(text));
                EXPECT_FALSE(isSent(text + 'x'));
            }
        }
    }
}

TEST_F(Messaging, PresenceFollowsJoinsAndLeaves)
{
    const auto present = [&] {
        return resultOf<std::optional<QStringList>>(
            [&](auto& owner, auto done) { client->hereNow(owner, "gym", done); });
    };
    QStringList events;
    // This subscription has only a presence handler, so whatever lands in heard could come only
    // from bob's.
    client->subscribe(owner, {.channel = "gym", .onPresence = [&](const QJsonValue& event) {
                                  events << event["action"].toString() + ' ' + event["uuid"].toString();
                              }});
    settle();
    const auto bob = connect("bob");
    bob->subscribe(owner, to("gym"));
    settle();
    EXPECT_THAT(present(), Optional(UnorderedElementsAre("ann's phone", "bob")));

    bob->unsubscribe("gym");
    publish("gym", "gone");

    EXPECT_THAT(heard, IsEmpty());
    EXPECT_THAT(events, ElementsAre("join ann's phone", "join bob", "leave bob"));
    EXPECT_THAT(present(), Optional(ElementsAre("ann's phone")));
    // A failed request gives no list at all, which callers can tell from a list with nobody in it.
    services.next("GET", "/v2/presence").fail(500);
    EXPECT_EQ(present(), std::nullopt);
}

TEST_F(Messaging, HistoryGivesTheLatestOrTheEarliest)
{
    const auto history = [&](bool reverse) {
        return resultOf<std::optional<QJsonArray>>(
            [&](auto& owner, auto done) { client->history(owner, "gym", 2, reverse, done); });
    };
    // A channel without messages gives an empty array, whereas the unusable answer at the end
    // gives none. In either direction the older message comes first: of 1, 2 and 3, the latest two
    // are 2, 3 and the earliest 1, 2.
    EXPECT_EQ(history(false), QJsonArray());
    for (const int number : {1, 2, 3})
        services.publish("gym", number);

    EXPECT_EQ(history(false), QJsonArray({2, 3}));
    EXPECT_EQ(history(true), QJsonArray({1, 2}));
    services.next("GET", "/v2/history").answer("{}");
    EXPECT_EQ(history(true), std::nullopt);
}

TEST(ReceivedText, IsTheMessagesTextOrNothing)
{
    // An empty text is still a text, and markup, spaces and line breaks come back unchanged. The
    // longest allowed length passes, and one character more gives nothing.
    for (const QString& text : {QString(), QString(" <b>a</b>:\n"), QString(maxReceivedTextLength, 'x')})
        EXPECT_EQ(formatReceivedText(message(text)), text);
    for (const QJsonValue& other : std::vector<QJsonValue>{"text", QJsonObject(), QJsonObject{{"msgtext", 7}},
                                                           message(QString(maxReceivedTextLength + 1, 'x'))})
        EXPECT_EQ(formatReceivedText(other), std::nullopt);
}

TEST(ReceivedText, ComesBackWholeAsLongAsItsLimitTakesIt)
{
    const TextLimit limit = receivedTextLimit();
    for (const QString& each : {QString("x"), QString("🏋"), QString("e\u0301")}) {
        // Fills the limit exactly, which the assertion makes sure of, so that one more repeat is
        // certain to be over it.
        const QString longest = each.repeated(limit.most / limit.measure(each));
        ASSERT_EQ(limit.measure(longest), limit.most) << each.toStdString();
        EXPECT_EQ(formatReceivedText(message(longest)), longest) << each.toStdString();
        EXPECT_EQ(formatReceivedText(message(longest + each)), std::nullopt) << each.toStdString();
    }
}

} // namespace
