/*
 * Runs a BackendClient against the services of the network fixture and checks what callers get
 * back, what is sent and when a session is kept. The fixture's helpers turn calls that answer
 * through a callback into plain return values, so that a test reads as a sequence of steps. The
 * client holds the session between those steps: a log in sets it, forgetSession() drops it, and
 * hasSession() infers it from what the backend shows.
 */
#include "tests/support/network_test.h"

using namespace platform;
using namespace std::chrono_literals;
using namespace testing;

namespace {

constexpr auto ann = "a+b@x.test";
// Plus, ampersand, equals sign and hash each have a meaning in a URL, and %2B would become a plus
// if it were decoded once too often. A log in works only if all of them arrive unchanged.
constexpr auto password = "p&w +%2B=é#";

struct AnyBackendClient : NetworkTest {
    template <typename Call, typename... Arguments>
    BackendEvent call(Call operation, const Arguments&... arguments)
    {
        return resultOf<BackendEvent>(
            [&](auto& owner, auto done) { (backend.*operation)(owner, arguments..., done); });
    }

    BackendEvent listUsers(int limit)
    {
        return eventOf(
            resultOf<HttpReply>([&](auto& owner, auto done) { backend.listUsers(owner, limit, done); }));
    }

    HttpReply send(const BackendRequest& request)
    {
        return resultOf<HttpReply>([&](auto& owner, auto done) { backend.send(owner, request, done); });
    }

    BackendEvent logIn(const QString& typed = password)
    {
        return call(&BackendClient::loginUser, ann, typed, "device 1");
    }

    /// Only a member's own session shows the address.
    bool hasSession() { return call(&BackendClient::getUser, annId).response.value().contains("email"); }

    BackendClient backend{http, loop, services.settings().backend};
    // Added while the fixture is built, so the account that logIn() uses exists from a test's
    // first line.
    QString annId = services.addUser(ann, password, {{"displayname", "Ann"}});
};

using LocalBackendClient = AnyBackendClient;

TEST_F(AnyBackendClient, ObjectsAreCreatedUpdatedAndListedFromEitherEnd)
{
    const QJsonObject message{{"msgTxt", "hi \"you\" 🏋"}, {"msgRead", false}};
    const BackendEvent created = call(&BackendClient::createObject, annId, message);
    ASSERT_EQ(created.status, 201);
    const QString id = created.response->value("objectId").toString();
    // With the one created above there are three objects, so a limit of 2 leaves one out: oldest
    // first gives the created one and later[0], newest first gives later[1] and later[0].
    const QStringList later = services.addObjects(annId, 2, [](int) { return QJsonObject(); });

    EXPECT_EQ(call(&BackendClient::updateObject, annId, id, QJsonObject{{"msgRead", true}}).status, 200);

    const QJsonObject read = call(&BackendClient::getObject, annId, id).response.value();
    EXPECT_EQ(read["msgTxt"], message["msgTxt"]);
    EXPECT_EQ(read["msgRead"], true);
    const HttpReply oldest = resultOf<HttpReply>(
        [&](auto& owner, auto done) { backend.listObjects(owner, annId, 2, Order::OldestFirst, done); });
    const QJsonArray listed = eventOf(oldest).response->value("results").toArray();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0], read);
    EXPECT_EQ(listed[1]["objectId"], later[0]);

    const HttpReply newest = resultOf<HttpReply>(
        [&](auto& owner, auto done) { backend.listObjects(owner, annId, 2, Order::NewestFirst, done); });
    const QJsonArray newestFirst = eventOf(newest).response.value().value("results").toArray();
    ASSERT_EQ(newestFirst.size(), 2);
    EXPECT_EQ(newestFirst[0]["objectId"], later[1]);
    EXPECT_EQ(newestFirst[1]["objectId"], later[0]);
}

TEST_F(AnyBackendClient, ALogInIsRememberedUntilItIsForgotten)
{
    EXPECT_THAT(logIn("wrong"), FieldsAre(404, std::nullopt));
    EXPECT_FALSE(hasSession());

    EXPECT_EQ(logIn().response.value().value("displayname"), "Ann");
    EXPECT_TRUE(hasSession());

    backend.forgetSession();
    EXPECT_FALSE(hasSession());
    EXPECT_THAT(consoleLines, IsEmpty());
}

TEST_F(AnyBackendClient, AnAbandonedLogInLeavesNoToken)
{
    // The session is forgotten while the log in is under way, so the reply must not bring a token
    // in afterwards. Below, the end of the owner alone has to have the same effect.
    backend.loginUser(owner, ann, password, "device", {});
    backend.forgetSession();
    settle();
    EXPECT_FALSE(hasSession());

    backend.loginUser(owner, ann, password, "device", {});
    owner.end();
    settle();
    EXPECT_FALSE(hasSession());
}

TEST_F(AnyBackendClient, TheDirectoryComesForAGetWithABody)
{
    services.addUsers(2, [](int) { return QJsonObject(); });

    // Ann and the two added users make three. The query's limit lets them all through, while the
    // body's limit of 1 would leave one.
    const HttpReply reply = send({.path = {"users"}, .query = {{"limit", "1000"}}, .body = R"({"limit":1})"});

    EXPECT_THAT(reply.json().value().value("results").toArray(), SizeIs(3));
    EXPECT_THAT(listUsers(2).response.value().value("results").toArray(), SizeIs(2));
}

TEST_F(AnyBackendClient, APasswordResetTellsNothingOfTheAddress)
{
    for (const QString email : {ann, "nobody@x.test"})
        EXPECT_THAT(call(&BackendClient::requestPasswordReset, email), FieldsAre(200, QJsonObject()));
}

TEST_F(LocalBackendClient, ATokenThatTheBackendNoLongerKnowsLocksNobodyOut)
{
    // This log in yields a token that the services did not issue. Creating an object must still
    // succeed, and must leave one object, not one for each attempt.
    services.next("GET", "/1/login").answer(R"({"sessionToken":"r:expired"})");
    logIn();
    EXPECT_EQ(call(&BackendClient::createObject, "Mail", QJsonObject()).status, 201);
    EXPECT_THAT(services.objects("Mail"), SizeIs(1));

    ASSERT_EQ(logIn().status, 200);
    services.next("GET", "/1/login").answer(R"({"code":209,"error":"Invalid session token"})", 400);
    EXPECT_EQ(logIn().status, 200);
    EXPECT_TRUE(hasSession());
}

TEST_F(LocalBackendClient, ARequestOfTheCallersOwnGetsOnlyTheKeys)
{
    logIn();
    // The slash and the question mark belong to the name and must arrive inside one segment. The
    // log in before it provides a token that could wrongly be sent along.
    send({.path = {"classes", "a/b?c"}, .body = "{}"});

    const services::Request sent = services.requests().last();
    EXPECT_THAT(sent.segments, ElementsAre("1", "classes", "a/b?c"));
    EXPECT_EQ(sent.body, "{}");
    EXPECT_THAT(sent.headers.keys(), AllOf(IsSupersetOf({"x-parse-application-id", "x-parse-rest-api-key"}),
                                           Each(Not(AnyOf("x-parse-session-token", "content-type")))));
}

TEST_F(LocalBackendClient, OnlyAnAcceptedJsonObjectIsAResponse)
{
    // 399 and 400 mark the border between accepted and refused. An "error" field does not turn a
    // 200 into a failure, and an array is valid JSON but no object.
    const std::vector<std::tuple<int, QByteArray, bool>> cases = {
        {200, R"({"error":"no"})", true}, {399, "{}", true},  {400, "{}", false}, {500, "{}", false},
        {200, "<html>", false},           {200, "[]", false}, {200, "", false},   {0, "", false}};
    for (const auto& [status, body, isResponse] : cases) {
        services.clearFaults();
        services.every("GET", "/1/users").answer(body, status);
        const BackendEvent event = listUsers(10);
        EXPECT_EQ(event.status, status);
        EXPECT_EQ(event.response.has_value(), isResponse) << status << ' ' << body.toStdString();
    }
}

TEST_F(LocalBackendClient, TheTimestampIsInWholeSecondsOfUtc)
{
    // Counted from noon, 61.5 s gives 12:01:01.5. The half second is cut off, where rounding would
    // give 12:01:02.
    clock.advance(61'500ms);
    EXPECT_EQ(backend.timestamp(), "2026-01-01T12:01:01Z");
}

} // namespace
