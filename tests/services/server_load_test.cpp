/*
 * Loads the HTTP server and the local services with many sockets at once and checks that clients
 * that stall, flood or vanish do not hold up the others. The clients make blocking calls on
 * threads of their own, while the test's thread runs Qt's events inside waitUntil, so that thread
 * must not block on a reply the server still has to give. Results come back through a slot for
 * each client and through atomic counters. ServerUnderLoad gives the server a replaceable handler;
 * LogInBurst runs all the services and stops their password hashes until the test lets them go.
 */
#include "services/http_server.h"
#include "services/local_services.h"
#include "services/messaging.h"
#include "services/secrets.h"
#include "tests/support/wait_until.h"

#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using namespace testing;
using services::Exchange;
using services::HttpServer;
using services::ServerLimits;

namespace {

/// A client with blocking calls on a loopback socket, for a thread of its own. Each call gives up after a
/// while, so that a test ends even when the server never answers.
class Client {
public:
    // A failed connection is not reported here: send then returns false and status gives 0.
    explicit Client(quint16 port) : descriptor(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const timeval patience{.tv_sec = 20, .tv_usec = 0};
        ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        const sockaddr_in address{
            .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {.s_addr = htonl(INADDR_LOOPBACK)}};
        // The kernel completes connections that are still queued for the listening socket, so this
        // can succeed before the server has accepted the client.
        isConnected = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    // The object owns its descriptor, and a copy would close it a second time.
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client() { ::close(descriptor); }

    bool send(const QByteArray& bytes)
    {
        for (qsizetype done = 0; isConnected && done < bytes.size();) {
            // The kernel may take fewer bytes than offered, hence the loop. Without MSG_NOSIGNAL,
            // writing to a connection that the server has closed would raise SIGPIPE and end the
            // whole test program.
            const ssize_t count = ::send(descriptor, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (count <= 0) {
                // A send that runs out of patience fails with EAGAIN and so does not count as
                // being hung up on.
                wasHungUpOn = errno == EPIPE || errno == ECONNRESET;
                return false;
            }
            done += count;
        }
        return isConnected;
    }

    /// Whether the server has hung up, as far as the client can tell without reading.
    bool wasRefused() const { return wasHungUpOn; }

    // Closes one direction only: the server reads the end of the stream, but replies can still be
    // received.
    void stopSending() { ::shutdown(descriptor, SHUT_WR); }

    /// Closes with a reset, as a client that has gone may.
    void reset()
    {
        // Lingering for zero seconds makes close drop the connection with a reset instead of the
        // usual orderly end.
        const linger abort{.l_onoff = 1, .l_linger = 0};
        ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        ::close(std::exchange(descriptor, -1));
    }

    /// The status of the next reply once it has come whole, or 0.
    int status()
    {
        qsizetype end = 0;
        while ((end = received.indexOf("\r\n\r\n")) < 0) {
            if (!receive())
                return 0;
        }
        const QList<QByteArray> lines = received.left(end).split('\n');
        qsizetype size = 0;
        for (const QByteArray& line : lines) {
            // The name and its colon are 15 characters long. Trimming also removes the carriage
            // return that splitting at the line feed leaves behind. Without this header the body
            // counts as empty.
            if (line.toLower().startsWith("content-length:"))
                size = line.mid(15).trimmed().toLongLong();
        }
        // The 4 is the empty line that ends the head. With a head of 40 bytes and a body of 2, the
        // reply is whole at 46 bytes.
        while (received.size() < end + 4 + size) {
            if (!receive())
                return 0;
        }
        received.remove(0, end + 4 + size);
        return lines.first().split(' ').value(1).toInt();
    }

    /// Reads all that comes, and tells whether the server hung up before the client's patience ran out.
    bool isHungUpOn()
    {
        while (receive()) {
        }
        return wasHungUpOn;
    }

private:
    // Appends what one read brings and returns false at the end of the stream, on an error or on a
    // timeout.
    bool receive()
    {
        std::array<char, 16 * 1024> buffer{};
        // A signal may interrupt the call before any data has come; that is not a failure, so the
        // read is repeated.
        const ssize_t count = TEMP_FAILURE_RETRY(::recv(descriptor, buffer.data(), buffer.size(), 0));
        if (count > 0)
            received.append(buffer.data(), count);
        // Set anew by each read. A timeout leaves it false, because the error is then EAGAIN and
        // not a reset.
        wasHungUpOn = count == 0 || (count < 0 && errno == ECONNRESET);
        return count > 0;
    }

    int descriptor;
    bool isConnected = false;
    bool wasHungUpOn = false;
    QByteArray received;
};

// Headers must bring their own line ends, as the empty line that closes the head follows them
// directly.
QByteArray get(const QByteArray& target, const QByteArray& headers = {})
{
    return "GET " + target + " HTTP/1.1\r\n" + headers + "\r\n";
}

/// A server whose handler answers at once, with a megabyte for /large, but keeps the requests for /held
/// unanswered.
struct ServerUnderLoad : Test {
    // Port 0 lets the system choose a free one. The server calls handle through a lambda instead
    // of holding a copy, so the handler that a request meets is the one set at that moment.
    void start(const ServerLimits& limits = {})
    {
        server.emplace(
            0, [this](const Exchange& exchange) { handle(exchange); }, limits);
    }

    /// Runs clients, each on a thread of its own, and Qt's events until all of them are done.
    void runClients(int count, const std::function<void(int index)>& work)
    {
        std::atomic<int> done = 0;
        std::vector<std::jthread> threads;
        for (int index = 0; index < count; ++index) {
            // The index is copied because the loop goes on changing it while the thread starts.
            threads.emplace_back([&, index] {
                work(index);
                ++done;
            });
        }
        // Has to come before the threads are joined at the end of the scope. Joining first would
        // block this thread, and with it the events that the server needs to answer the clients.
        waitUntil([&] { return done == count; }, "the clients");
    }

    quint16 port() const { return server->port(); }

    std::function<void(const Exchange&)> handle = [this](const Exchange& exchange) {
        ++served;
        // Storing a copy of the exchange without answering it leaves the client waiting.
        if (exchange.request.path == "/held")
            held.push_back(exchange);
        else if (exchange.request.path == "/large")
            exchange.answer({.status = 200, .body = QByteArray(1 << 20, 'x')});
        else
            exchange.answer({.status = exchange.request.method == "POST" ? 201 : 200, .body = "{}"});
    };
    std::optional<HttpServer> server;
    int served = 0;
    std::vector<Exchange> held;
};

TEST_F(ServerUnderLoad, SilentAndSlowClientsAreHungUpOnAndShutNoOneOut)
{
    constexpr std::size_t cap = 8;
    start({.headTimeout = 300ms, .maxConnections = cap});
    // Each tells whether the server hung up on it.
    const std::vector<std::pair<std::string, std::function<bool(Client&)>>> rudeness = {
        {"sends nothing", [](Client& client) { return client.isHungUpOn(); }},
        {"sends half a head",
         [](Client& client) {
             client.send("GET / HTTP/1.1\r\nHost: here\r\n");
             return client.isHungUpOn();
         }},
        {"trickles its head",
         [](Client& client) {
             client.send("GET / HTTP/1.1\r\n");
             // The pauses of 50 ms are well below the head timeout of 300 ms, so a limit on
             // silence alone would not catch this client; the time has to run over the whole head.
             // If the server never hung up, 400 lines would end the loop after about 20 seconds.
             for (int line = 0; line < 400 && client.send("X-Slow: 1\r\n"); ++line)
                 std::this_thread::sleep_for(50ms);
             return client.isHungUpOn();
         }},
        {"sends no body",
         [](Client& client) {
             client.send("POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc");
             return client.isHungUpOn();
         }},
        {"stays after an answer",
         [](Client& client) {
             client.send(get("/"));
             return client.status() == 200 && client.isHungUpOn();
         }},
        {"never closes after asking to",
         [](Client& client) {
             client.send(get("/", "Connection: close\r\n"));
             return client.status() == 200 && client.isHungUpOn();
         }},
        {"never reads its answers",
         [](Client& client) {
             // Far more than the buffers on both sides hold.
             const QByteArray requests = get("/large").repeated(1000);
             // One round is 23,000 bytes of requests that ask for 1000 replies of a megabyte. The
             // bound of 1 << 28 bytes ends the loop if the server goes on taking them.
             for (qsizetype sent = 0; sent < 1 << 28 && client.send(requests); sent += requests.size()) {
             }
             // Calling isHungUpOn here would read the answers, which is just what this client must
             // not do.
             return client.wasRefused();
         }},
    };
    // With a cap of 8 and 7 kinds of rudeness this makes 30 clients, so each kind occurs at least
    // four times and the rude ones alone exceed the cap several times over.
    const int rudeCount = 2 * static_cast<int>(cap + rudeness.size());
    const int politeCount = static_cast<int>(cap);
    // Holds the polite clients back until all rude ones have connected. Otherwise some could be
    // served before there was any crowd to get past.
    std::latch rudeAreConnected(rudeCount);
    // Uses char because the threads write neighbouring elements at the same time. A vector<bool>
    // packs them into shared words, where such writes would be a data race.
    std::vector<char> hungUp(rudeCount);
    std::vector<int> statuses(politeCount);

    runClients(rudeCount + politeCount, [&](int index) {
        if (index < rudeCount) {
            Client client(port());
            rudeAreConnected.count_down();
            hungUp[index] = rudeness[index % rudeness.size()].second(client);
        } else {
            rudeAreConnected.wait();
            Client client(port());
            client.send(get("/"));
            statuses[index - rudeCount] = client.status();
        }
    });

    for (int index = 0; index < rudeCount; ++index)
        EXPECT_TRUE(hungUp[index]) << "A client that " << rudeness[index % rudeness.size()].first;
    EXPECT_THAT(statuses, Each(200));
}

TEST_F(ServerUnderLoad, ClientsBeyondTheCapWaitTheirTurn)
{
    constexpr int cap = 8;
    constexpr int clients = 3 * cap;
    constexpr int requests = 10;
    // The 24 clients make 10 connections each, 240 in all, for 8 places.
    start({.maxConnections = cap});
    std::vector<int> answered(clients);

    runClients(clients, [&](int index) {
        for (int request = 0; request < requests; ++request) {
            Client client(port());
            // Even requests ask the server to close, while odd ones leave the closing to the
            // client's destructor. A place has to become free either way.
            const bool isSent = client.send(get("/", request % 2 == 0 ? "Connection: close\r\n" : ""));
            answered[index] += isSent && client.status() == 200;
        }
    });

    EXPECT_THAT(answered, Each(requests));
    // The count must be exact: a lost request would make it smaller, one handled twice larger.
    EXPECT_EQ(served, clients * requests);
}

TEST_F(ServerUnderLoad, ARequestIsAnsweredAfterItsSenderStopsSending)
{
    start();
    const std::vector<std::pair<QByteArray, int>> cases = {
        {"POST /1/users HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", 201},
        {get("/"), 200},
        // Nothing will answer it, and no one is waiting.
        {get("/held"), 0},
    };
    const int count = 20 * static_cast<int>(cases.size());
    std::vector<int> statuses(count);
    std::vector<char> hungUp(count);

    runClients(count, [&](int index) {
        Client client(port());
        client.send(cases[index % cases.size()].first);
        // Comes before any reading, so the server may see the end of the stream before it has
        // answered.
        client.stopSending();
        statuses[index] = client.status();
        // A status of 0 could also be a timeout. This shows that the server ended the connection,
        // even for the request that stays unanswered.
        hungUp[index] = client.isHungUpOn();
    });

    for (int index = 0; index < count; ++index) {
        EXPECT_EQ(statuses[index], cases[index % cases.size()].second)
            << cases[index % cases.size()].first.toStdString();
        EXPECT_TRUE(hungUp[index]);
    }
    EXPECT_EQ(served, count);
}

TEST_F(ServerUnderLoad, RequestsThatAreCostlyToReadHoldNoOneUp)
{
    services::Messaging messaging("sub", "pub");
    // Puts the messaging service in the place of the fixture's own handler before any client
    // connects.
    handle = [&](const Exchange& exchange) { messaging.serve(exchange); };
    start();
    QStringList channels;
    // Base 36 keeps the names distinct and short: 1499 becomes "15n". With their commas the 1500
    // names take 4667 bytes.
    for (int index = 0; index < 1500; ++index)
        channels << QString::number(index, 36);
    const QByteArray publish = "/publish/pub/sub/0/gym/0/";
    // About as long as a request line may be. Nothing is published to the subscriber, which is held.
    const std::vector<std::pair<QByteArray, int>> rude = {
        {publish + QByteArray(8000, '['), 400},
        {publish + QByteArray(4000, '[') + QByteArray(4000, ']'), 200},
        {publish + QByteArray(R"({"a":)").repeated(1600), 400},
        {publish + QByteArray("[1,[2,").repeated(1333), 400},
        {publish + QByteArray(R"({"msgtext":")") + QByteArray(7988, 'a'), 400},
        {"/v2/subscribe/sub/" + channels.join(',').toUtf8() + "/0?tt=1&uuid=", 0},
    };
    constexpr int each = 40;
    std::latch politeAreDone(each);
    std::vector<int> statuses(each);
    std::vector<qint64> waits(each);

    runClients(2 * each, [&](int index) {
        Client client(port());
        if (index % 2 == 0) {
            // Even indices are the rude clients, so index / 2 runs from 0 to 39 and goes round the
            // six cases.
            const auto& [target, status] = rude[index / 2 % rude.size()];
            client.send(get(target + (status == 0 ? QByteArray::number(index) : QByteArray())));
            // Returning would destroy the client and close its connection. The latch keeps the
            // subscriptions held until the polite clients are done, and their slots in statuses
            // stay at the expected 0.
            if (status == 0)
                politeAreDone.wait();
            else
                statuses[index / 2] = client.status();
        } else {
            QElapsedTimer timer;
            timer.start();
            const bool isAnswered =
                client.send(get("/v2/presence/sub-key/sub/channel/gym?uuid=ann")) && client.status() == 200;
            // The -1 makes an unanswered request fail the check for Ge(0), however quickly it
            // failed.
            waits[index / 2] = isAnswered ? timer.elapsed() : -1;
            // Reached whether or not the request was answered; otherwise the held subscribers
            // would wait for ever.
            politeAreDone.count_down();
        }
    });

    for (int index = 0; index < each; ++index)
        EXPECT_EQ(statuses[index], rude[index % rude.size()].second) << index;
    // All of the rude requests together take well under a second of the event loop, even under a sanitizer.
    EXPECT_THAT(waits, Each(AllOf(Ge(0), Lt(10'000))));
}

/// The local services, whose hashing threads each wait before a hash until the test lets them go.
struct LogInBurst : Test {
    static constexpr int threads = 2;

    LogInBurst()
    {
        // The services get callbacks into this object, so they are started in the constructor's
        // body, when the mutex, the condition and the other members exist.
        local.emplace(services::LocalServices::Options{
            .dataDir = folder.path(),
            .store = {.passwordRounds = 1, .waitsForDisk = false},
            .hashing = {.threads = threads, .beforeEach = [this] { beginHash(); }},
            .intercept = [this](const Exchange& exchange) {
                // Recorded before it is served, so a test can follow the exchange of a request
                // whose hash is still waiting.
                exchanges.push_back(exchange);
                local->serve(exchange);
            }});
        // Hashed on this thread and stored directly, which leaves begun at 0 for the test.
        local->store().addUser({{"username", "ann@x.test"}}, services::hashPassword("secret", 1));
        port = static_cast<quint16>(QUrl(local->address()).port());
    }

    // Hashing threads still held would otherwise wait out their 30 seconds. The services end here
    // while the members that those threads use still exist.
    ~LogInBurst() override
    {
        letHashesGo();
        local.reset();
    }

    // Runs on a hashing thread. It counts itself before it waits, so hashesBegun includes the
    // hashes that are being held; waiting releases the mutex, so the other thread can get in as
    // well.
    void beginHash()
    {
        std::unique_lock lock(mutex);
        ++begun;
        // Long enough for any test to see what it waits for, and yet a test that never lets go ends.
        changed.wait_for(lock, 30s, [this] { return !isHeld; });
    }

    int hashesBegun()
    {
        const std::scoped_lock lock(mutex);
        return begun;
    }

    void letHashesGo() { holdHashes(false); }

    void holdHashes(bool isHeldNow = true)
    {
        {
            const std::scoped_lock lock(mutex);
            isHeld = isHeldNow;
        }
        // Wakes every held thread, and does so after the lock is released, so that they need not
        // wait for it. When the hashes are held again, a woken thread finds isHeld still true and
        // goes back to waiting.
        changed.notify_all();
    }

    // Reads the keys from the store, so the tests build their requests on their own thread and
    // hand the clients finished bytes.
    QByteArray ask(const QByteArray& method, const QByteArray& target, const QByteArray& body = {})
    {
        const QByteArray keys = "X-Parse-Application-Id: " + local->store().kept("APPID").toUtf8() +
                                "\r\nX-Parse-REST-API-Key: " + local->store().kept("RESTAPIKEY").toUtf8();
        return method + " /1/" + target + " HTTP/1.1\r\n" + keys +
               "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

    QByteArray logIn(const QByteArray& password)
    {
        return ask("GET", "login?username=ann%40x.test&password=" + password);
    }

    int underWay() { return local->backend().hashesUnderWay(); }

    QTemporaryDir folder;
    std::mutex mutex;
    std::condition_variable changed;
    int begun = 0;
    bool isHeld = true;
    std::vector<Exchange> exchanges;
    std::optional<services::LocalServices> local;
    quint16 port = 0;
};

TEST_F(LogInBurst, HashesOffTheEventLoopSoThatOtherRequestsWaitForNone)
{
    constexpr int wrongGuesses = 40;
    // Each is a connection of its own, and each but the first two waits for a hashing thread.
    std::vector<QByteArray> burst(wrongGuesses, logIn("guess"));
    burst.push_back(logIn("secret"));
    burst.push_back(ask("POST", "users", R"({"username":"bob@x.test","password":"other"})"));
    // In the order of the burst: 40 wrong guesses, the right password, then the sign-up.
    const std::vector<int> expected = [&] {
        std::vector<int> statuses(wrongGuesses, 404);
        statuses.insert(statuses.end(), {200, 201});
        return statuses;
    }();
    std::vector<int> statuses(burst.size());
    // The listing on the same connection as a log-in follows it.
    std::vector<int> inOrder(2);
    std::atomic<int> done = 0;
    std::vector<std::jthread> clients;
    for (std::size_t index = 0; index < burst.size(); ++index) {
        clients.emplace_back([&, index] {
            Client client(port);
            client.send(burst[index]);
            statuses[index] = client.status();
            ++done;
        });
    }
    const QByteArray twoOnOne = logIn("guess") + ask("GET", "users");
    clients.emplace_back([&] {
        Client client(port);
        client.send(twoOnOne);
        // The elements of a braced list are evaluated from left to right, so the first status
        // belongs to the log-in and the second to the listing.
        inOrder = {client.status(), client.status()};
        ++done;
    });
    // One whose sender stops sending while its hash waits, but still reads, is answered all the same.
    std::pair<int, bool> stopped;
    clients.emplace_back([&, request = logIn("secret")] {
        Client client(port);
        client.send(request);
        client.stopSending();
        stopped = {client.status(), client.isHungUpOn()};
        ++done;
    });
    // The burst has 42 requests, and the two clients after it add one hash each, which makes 44.
    // Two of these have begun and 42 are waiting.
    const int hashes = static_cast<int>(burst.size()) + 2;
    waitUntil([&] { return underWay() == hashes && hashesBegun() == threads; }, "the burst");

    // One more, whose sender goes while its hash waits, costs no hash.
    Client gone(port);
    // This client lives on the test's thread, so it only sends. Waiting here for a reply would
    // stop the events that produce it.
    gone.send(logIn("guess"));
    waitUntil([&] { return underWay() == hashes + 1; }, "the last log-in");
    gone.reset();
    // The last exchange recorded is the one of this client, because nothing else was sent after
    // it. The hashes must stay held until the server has noticed the reset.
    waitUntil([&] { return !exchanges.back().isOpen(); }, "the connection to close");

    std::atomic<int> listing = 0;
    const QByteArray listUsers = ask("GET", "users?limit=1000");
    std::jthread other([&] {
        Client client(port);
        client.send(listUsers);
        listing = client.status();
    });
    waitUntil([&] { return listing != 0; }, "the listing");
    EXPECT_EQ(listing, 200);
    // Still two, so the listing was answered while the log-ins that came before it were waiting.
    EXPECT_EQ(hashesBegun(), threads);

    letHashesGo();
    waitUntil([&] { return done == static_cast<int>(clients.size()) && underWay() == 0; }, "the replies");
    EXPECT_EQ(statuses, expected);
    EXPECT_EQ(inOrder, (std::vector<int>{404, 200}));
    EXPECT_EQ(stopped, std::pair(200, true));
    // Gives 44 and not 45: the log-in whose sender had gone was dropped before its hash.
    EXPECT_EQ(hashesBegun(), hashes);
}

TEST_F(LogInBurst, TwoSignUpsForOneAccountThatAreHashedAtOnceMakeOnlyOne)
{
    // Each pair passes the first look for a taken name or address, since neither is kept before its hash.
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {R"({"username":"bob@x.test","password":"a"})", R"({"username":"bob@x.test","password":"b"})"},
        {R"({"username":"cy@x.test","password":"a"})", R"({"username":"CY@x.test","password":"b"})"},
        {R"({"username":"dee","email":"dee@x.test","password":"a"})",
         R"({"username":"dee2","email":"DEE@x.test","password":"b"})"},
    };
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(second.toStdString());
        // The round before let the hashes go, so they have to be held again before the clients
        // start.
        holdHashes();
        // The count runs on over the rounds, so each round compares with where it began.
        const int begunBefore = hashesBegun();
        const qsizetype usersBefore = local->store().list(services::Store::userClass).size();
        std::vector<int> statuses(2);
        std::atomic<int> done = 0;
        {
            std::vector<std::jthread> clients;
            const std::array bodies{first, second};
            for (std::size_t index = 0; index < bodies.size(); ++index) {
                clients.emplace_back([&, index, request = ask("POST", "users", bodies.at(index))] {
                    Client client(port);
                    client.send(request);
                    statuses[index] = client.status();
                    ++done;
                });
            }
            // Both threads are in the middle of a hash.
            waitUntil([&] { return hashesBegun() == begunBefore + threads; }, "both hashes");
            // By now both requests are past the first look and neither account is stored, so the
            // second one to finish has to be refused when it is written.
            letHashesGo();
            waitUntil([&] { return done == 2; }, "the replies");
        }
        // Either hash may finish first, so it is open which of the two gets the account.
        EXPECT_THAT(statuses, UnorderedElementsAre(201, 400));
        EXPECT_EQ(local->store().list(services::Store::userClass).size(), usersBefore + 1);
    }
}

} // namespace
