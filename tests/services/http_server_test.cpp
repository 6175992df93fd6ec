/*
 * Sends requests to the test services as raw bytes over TCP, including ones that no proper HTTP
 * client would produce, and checks the status that comes back and what the services recorded. Most
 * tests use statusFor, which opens a connection for each request and reads just the first line of
 * the reply. The last two tests differ: one keeps many connections open and counts what the
 * process holds, the other uses a real client and releases stalled replies by hand.
 */
#include "tests/support/network_test.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QTcpSocket>

using namespace platform;
using namespace testing;

namespace {

struct Server : NetworkTest {
    // The bytes may be written before the connection stands, since QTcpSocket buffers them until
    // it does. The caller owns the socket, and destroying it closes the connection.
    std::unique_ptr<QTcpSocket> send(const QByteArray& bytes)
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(keys.origin.host(), keys.origin.port());
        socket->write(bytes);
        return socket;
    }

    // Splitting "HTTP/1.1 414 ..." at its spaces leaves 414 at index 1. A line without a second
    // part gives 0, which matches no expected status.
    int statusFor(const QByteArray& bytes)
    {
        const auto socket = send(bytes);
        waitUntil([&] { return socket->canReadLine(); }, "a status line");
        return socket->readLine().split(' ').value(1).toInt();
    }

    static QByteArray get(const QString& target) { return "GET " + target.toUtf8() + " HTTP/1.1\r\n\r\n"; }

    MessagingSettings keys = services.settings().messaging;
};

TEST_F(Server, AMalformedOrOversizedRequestReachesNoService)
{
    const QByteArray post = "POST /1/users HTTP/1.1\r\n";
    // The third request never ends its head, so it is answered only if the server stops reading at
    // some size. The fourth is refused for the length it declares, long before that many bytes
    // have come.
    const std::vector<std::pair<QByteArray, int>> cases = {
        {"\x16\x03\x01 nonsense\r\n\r\n", 400},
        {get('/' + QString(100'000, 'x')), 414},
        {post + "Endless: " + QByteArray(100'000, 'x'), 400},
        {post + "Content-Length: 99999999999\r\n\r\n" + QByteArray(100'000, 'x'), 413},
        {post + "Content-Length: -1\r\n\r\n", 411},
        {post + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 411},
    };
    for (const auto& [bytes, status] : cases)
        EXPECT_EQ(statusFor(bytes), status) << bytes.left(60).toStdString();
    EXPECT_THAT(services.requests(), IsEmpty());
}

TEST_F(Server, APublicationIsTakenUpToTheLongestRequestLineThatTheAppSends)
{
    const QString publish = "/publish/" + keys.publishKey + '/' + keys.subscribeKey + "/0/gym/0/";
    // Pads the message so that the request line, its own line end included, is exactly length
    // bytes long. The last line end closes the head and is not counted. The %22 at both ends makes
    // the message a JSON string.
    const auto lineOf = [&](qsizetype length) {
        const QByteArray start = "GET " + publish.toUtf8() + "%22";
        const QByteArray end = "%22 HTTP/1.1\r\n";
        return start + QByteArray(length - start.size() - end.size(), 'x') + end + "\r\n";
    };
    EXPECT_EQ(statusFor(lineOf(maxRequestLineLength)), 200);
    EXPECT_EQ(statusFor(lineOf(maxRequestLineLength + 1)), 414);
    EXPECT_THAT(services.published("gym"), SizeIs(1));
}

TEST_F(Server, ItRefusesWrongKeysChannelsMessagesAndPaths)
{
    const QString publish = "/publish/" + keys.publishKey + '/' + keys.subscribeKey + "/0/";
    // The accepted publication at the end shows that the shared prefix is right, so the refusals
    // above it come from what follows the prefix.
    const std::vector<std::pair<QString, int>> cases = {
        {"/publish/wrong/" + keys.subscribeKey + "/0/gym/0/1", 400},
        {"/v2/subscribe/wrong/gym/0", 400},
        {"/v2/subscribe/" + keys.subscribeKey + "/gym,a:b/0", 400},
        {publish + "a%2Fb/0/1", 400},
        {publish + "gym/0/%7Bbroken", 400},
        {publish + "gym/0/1,2", 400},
        {publish + "gym/0/" + QString(2000, '['), 400},
        {"/1/files/" + services.settings().backend.APPID + "/..%2Fsettings.ini", 404},
        {"/", 404},
        {publish + "gym/0/1", 200},
    };
    for (const auto& [target, status] : cases)
        EXPECT_EQ(statusFor(get(target)), status) << target.toStdString();
    EXPECT_THAT(services.published("gym"), SizeIs(1));
}

TEST_F(Server, APublicationIsOneJsonValueOfAnyDepth)
{
    const QByteArrayList valid = {
        "0",
        "-12.5e+3",
        "1E9",
        R"("a\"\\\/\b\f\n\r\t\u00e9")",
        "true",
        "null",
        " [ ] ",
        "{}",
        R"({"a":[1,{"b":null}],"c":"d"})",
        " \n{ \"a\" :\t1 }\r",
        // Encoded, as deep as a request line allows.
        QByteArray(1300, '[') + QByteArray(1300, ']'),
    };
    const QByteArrayList invalid = {
        "01",          "1.",          ".5",          "-",     "-null", "1e",         "+1",
        "[1,]",        "[,1]",        R"({"a"})",    "{a:1}", "[1 2]", R"({"a":})",  R"("\x")",
        R"("\u12G4")", R"({"a":1,})", R"("open)",    "tru",   "truex", "[",          "]",
        "1 2",         "\"\x01\"",    R"({"a":1}})", "[1]]",  "[1}",   R"({"a":1])",
    };
    const QString publish = "/publish/" + keys.publishKey + '/' + keys.subscribeKey + "/0/gym/0/";
    for (const auto& [texts, status] : {std::pair(valid, 200), std::pair(invalid, 400)}) {
        // Encoding keeps spaces and control characters from breaking the request line. It turns a
        // bracket into three bytes, so the 2600 brackets of the deepest text take 7800.
        for (const QByteArray& text : texts)
            EXPECT_EQ(statusFor(get(publish + text.toPercentEncoding())), status)
                << text.left(60).toStdString();
    }
}

TEST_F(Server, ASubscriberThatHangsUpFreesWhatItHeld)
{
    // Open descriptors plus threads of this process. QDir::System is needed because the links to
    // sockets and pipes lead to no ordinary file. The entries for "." and ".." cancel out, as
    // counts are only compared with each other.
    const auto held = [] {
        const QDir::Filters all = QDir::AllEntries | QDir::System;
        return QDir("/proc/self/fd").entryList(all).size() + QDir("/proc/self/task").entryList(all).size();
    };
    constexpr int count = 50;
    const qsizetype before = held();
    std::vector<std::unique_ptr<QTcpSocket>> subscribers(count);
    for (auto& socket : subscribers)
        socket = send(get("/v2/subscribe/" + keys.subscribeKey + "/gym/0?tt=1"));
    waitUntil([&] { return services.requests().size() == count; });
    // The 50 client sockets alone would make exactly before + 50, so the strict comparison shows
    // that the server's side is counted too.
    ASSERT_GT(held(), before + count);

    subscribers.clear();

    waitUntil([&] { return held() < before + count / 2; }, "the threads and sockets to be freed");
    services.publish("gym", "to nobody");
}

TEST_F(Server, StalledRepliesCanBeLateAndOutOfOrder)
{
    BackendClient backend(http, loop, services.settings().backend);
    services.every("GET", "/1/classes").stallReply();
    QList<qsizetype> sizes;
    for (int i = 0; i < 2; ++i) {
        services.addObject("Mail", {});
        backend.listObjects(owner, "Mail", 10, Order::OldestFirst, [&](const HttpReply& reply) {
            sizes << eventOf(reply).response.value().value("results").toArray().size();
        });
        // Lets the listing reach the services before the next object is added. The first then
        // finds one object and the second two.
        settle();
    }

    // The first listing still gives 1 when it is released last, although two objects exist by
    // then: a stalled reply keeps the contents it had when its request came.
    for (const int index : {1, 0}) {
        services.release(index);
        settle();
    }
    EXPECT_THAT(sizes, ElementsAre(2, 1));
}

} // namespace
