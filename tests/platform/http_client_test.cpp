/*
 * Checks the HTTP client against real sockets on the loopback address, with time-outs driven by
 * the test's clock. The shared services play the backend and can drop, stall or log requests,
 * while CannedHost and a TLS server give answers that the services would not. request() and
 * download() wait for their result and return it; startDownload() only starts one and leaves its
 * result in outcomes. Tests therefore set a fault first, then send, then move the clock or wait,
 * and last look at statuses, logs and the files in the folder.
 */
#include "tests/support/child_process.h"
#include "tests/support/network_test.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSslKey>
#include <QSslServer>

using namespace platform;
using namespace std::chrono_literals;
using namespace testing;

namespace {

/// A host that answers every request with the same bytes.
struct CannedHost {
    // What the host does with a connection once it has answered on it.
    enum class Then {
        HangUp,
        StayOpen,
        /// As a host does that closes an idle connection just when the next request is on its way.
        HangUpOnTheNextRequest
    };

    explicit CannedHost(const QByteArray& bytes, Then then = Then::HangUp)
    {
        server.listen(QHostAddress::LocalHost);
        // The handler keeps this, so the host has to stay where it was made for as long as it
        // serves.
        QObject::connect(&server, &QTcpServer::newConnection, [=, this] {
            // Holds the latest connection only; each reader below keeps its own in peer, so an
            // earlier connection is still answered on its own socket.
            socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead,
                             [=, this, peer = socket, isUsed = false]() mutable {
                                 // A long body arrives in several reads. Only the read with the
                                 // request line counts as a request, so the rest of the body does
                                 // not bring a second answer.
                                 const bool isRequest = peer->readAll().contains("HTTP/1.1");
                                 if (!isRequest)
                                     return;
                                 // isUsed belongs to one connection: its first request is
                                 // answered, its second gets a hang-up, and a new connection
                                 // starts afresh.
                                 if (then == Then::HangUpOnTheNextRequest && std::exchange(isUsed, true))
                                     return peer->disconnectFromHost();
                                 peer->write(bytes);
                                 isAnswered = true;
                                 if (then == Then::HangUp)
                                     peer->disconnectFromHost();
                             });
        });
    }

    QUrl url() const { return QString("http://127.0.0.1:%1/").arg(server.serverPort()); }

    QTcpServer server;
    QTcpSocket* socket = nullptr;
    bool isAnswered = false;
};

QByteArray redirectTo(const QString& url)
{
    // The length of zero makes the answer whole without a hang-up, so a client that stops at the
    // redirect has a complete reply.
    return "HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: " + url.toUtf8() + "\r\n\r\n";
}

QByteArray okWithLength(qsizetype length)
{
    // Gives the head alone. The caller adds the body, and adding less than the length makes an
    // answer that is cut short: a length of 100 followed by "{}" lacks 98 bytes.
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

/// A new key, and a certificate for the loopback address that only this key has signed.
QSslConfiguration selfSigned()
{
    // The command is split at its spaces, so no argument may contain one. Key and certificate both
    // go to the standard output, and each constructor below picks its own PEM block from that
    // text.
    const QString command = "req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -noenc -keyout - "
                            "-subj /CN=test -addext subjectAltName=IP:127.0.0.1";
    tests::ChildProcess openssl("openssl", {.arguments = command.split(' ')});
    EXPECT_EQ(openssl.waitForEnd(), 0);
    const QByteArray pem = openssl.output().toUtf8();

    QSslConfiguration configuration;
    configuration.setPrivateKey(QSslKey(pem, QSsl::Ec));
    configuration.setLocalCertificate(QSslCertificate(pem));
    return configuration;
}

QElapsedTimer startedTimer()
{
    QElapsedTimer timer;
    timer.start();
    return timer;
}

qsizetype openDescriptors()
{
    // Sockets and pipes show up here as links to nothing that exists, which QDir lists only with
    // System. The count also takes in the dot entries and the descriptor that reads the folder, so
    // only the difference between two counts means something.
    return QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System).size();
}

// Gives each test a folder of its own and a photo that the services already hold.
struct Http : NetworkTest {
    HttpReply request(const HttpRequest& request)
    {
        return resultOf<HttpReply>([&](auto& owner, auto done) { http.request(owner, request, done); });
    }

    bool download(const QUrl& url, const std::function<bool(const QByteArray&)>& accepts = {})
    {
        return resultOf<bool>([&](auto& owner, auto done) {
            http.download(owner, {url, path, accepts}, done);
        });
    }

    void startDownload(const QUrl& url, const QString& name)
    {
        // The lasting owner of the fixture is used here, so many downloads can run side by side;
        // outcomes gets them in the order they end, not the order they began.
        http.download(owner, {url, folder.filePath(name)}, [this](bool succeeded) { outcomes << succeeded; });
    }

    QByteArray downloaded() const
    {
        QFile file(path);
        // A missing file reads as empty, just as an empty one does; files() tells the two apart.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }

    QTemporaryDir folder;
    // Made from folder, which must be declared before it. It is not const because a test points it
    // to a folder that does not exist.
    QString path = folder.filePath("photo.jpg");
    QString photo = services.upload("the photo");
    QList<bool> outcomes;
};

TEST_F(Http, ARequestWithoutAWholeAnswerHasStatusZero)
{
    const CannedHost cutShort(okWithLength(100) + "{}");
    const CannedHost cutShortRefusal("HTTP/1.1 404 Not Found\r\nContent-Length: 100\r\n\r\n{}");
    const CannedHost babbling("no HTTP at all\r\n\r\n");
    const QUrl nobody("http://127.0.0.1:1");
    services.every("GET", "/1/files").drop();

    // The cases are two bodies cut short, an answer that is not HTTP, a port where nobody is
    // expected to listen, a dropped connection and an empty URL. Even the refusal that began with
    // 404 must not show its status, since its body never came whole.
    for (const QUrl& url :
         {cutShort.url(), cutShortRefusal.url(), babbling.url(), nobody, QUrl(photo), QUrl()})
        EXPECT_THAT(request({.url = url}), FieldsAre(0, "", false)) << url.toString().toStdString();
    services.clearFaults();
    EXPECT_THAT(request({.url = photo}), FieldsAre(200, "the photo", false));
    EXPECT_THAT(request({.url = photo + "x"}), FieldsAre(404, "File not found.", false));
}

TEST_F(Http, WhatMakesARecordIsNeverRepeated)
{
    // The number is how often the services must see the request when the first reply is lost. A
    // POST arrives once, whatever its body, and ends with status 0; PUT and GET are sent again,
    // and the second reply counts.
    const std::vector<std::pair<HttpRequest, int>> cases = {
        {{.method = "POST", .url = photo, .body = "{}"}, 1},
        {{.method = "POST", .url = photo, .body = QByteArray(1'000'000, 'x')}, 1},
        {{.method = "POST", .url = photo}, 1},
        {{.method = "PUT", .url = photo, .body = "{}"}, 2},
        {{.url = photo}, 2}};
    for (const auto& [sent, times] : cases) {
        SCOPED_TRACE(sent.method.toStdString() + ' ' + std::to_string(sent.body.size()));
        services.clearLog();
        services.next("", "/1/files").dropReply();

        EXPECT_EQ(request(sent).status == 0, times == 1);
        // The repeated request must carry its body again in full, not an empty or partly read one.
        EXPECT_THAT(services.requests(),
                    AllOf(SizeIs(times), Each(Field(&services::Request::body, sent.body))));
    }
}

TEST_F(Http, AnIdleConnectionThatTheHostClosesMakesNothingFail)
{
    const CannedHost host(okWithLength(0), CannedHost::Then::HangUpOnTheNextRequest);

    // Each call after the first finds a connection that the host may close under it. A POST cannot
    // be rescued by sending it again, as the test above demands, so its success has to come from
    // not relying on the used connection.
    for (const char* method : {"GET", "POST", "POST", "PUT", "GET"})
        EXPECT_EQ(request({.method = method, .url = host.url(), .body = "{}"}).status, 200) << method;
    // A publication is a GET that is never sent twice, and so has connections of its own.
    for (int times = 0; times < 2; ++times)
        EXPECT_EQ(request({.url = host.url(), .makesRecord = true}).status, 200);
}

TEST_F(Http, AnUntrustedCertificateIsRefusedAndSaidToBe)
{
    QSslServer server;
    server.setSslConfiguration(selfSigned());
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [&] {
        QTcpSocket* peer = server.nextPendingConnection();
        // The server would answer any request that got through, so a status of 0 shows that the
        // client refused the connection.
        QObject::connect(peer, &QTcpSocket::readyRead, [peer] { peer->write(okWithLength(0)); });
    });
    const QUrl url = QString("https://127.0.0.1:%1/secret?password=secret").arg(server.serverPort());

    EXPECT_EQ(request({.url = url}).status, 0);
    EXPECT_EQ(request({.method = "POST", .url = url}).status, 0);
    EXPECT_FALSE(download(url));

    // One line for each of the three attempts, naming the host alone: the URL's path and query
    // hold "secret", which must not reach the console.
    EXPECT_THAT(consoleLines.filter("The certificate of 127.0.0.1 was refused"), SizeIs(3));
    EXPECT_THAT(consoleLines.filter("secret"), IsEmpty());
}

TEST_F(Http, OnlyDownloadsFollowARedirect)
{
    const CannedHost host(redirectTo(photo));

    EXPECT_EQ(request({.url = host.url(), .headers = {{"X-Key", "secret"}}}).status, 302);
    // The services, where the redirect points, saw nothing, so the X-Key header did not travel on
    // to them.
    EXPECT_THAT(services.requests(), IsEmpty());

    EXPECT_TRUE(download(host.url()));
    EXPECT_EQ(downloaded(), "the photo");
}

TEST_F(Http, ATimeOutCountsFromWhenTheRequestIsReallySent)
{
    services.every("GET", "/1/files").stall();
    QList<int> statuses;
    // Six of these are sent at once and the seventh waits for a free place.
    for (int i = 0; i < 7; ++i)
        http.request(owner, {.url = photo}, [&](const HttpReply& reply) { statuses << reply.status; });

    advance(httpTimeout - 1ms);
    EXPECT_THAT(statuses, IsEmpty());
    advance(1ms);
    EXPECT_THAT(statuses, ElementsAre(0, 0, 0, 0, 0, 0));

    // The seventh was sent only when the six gave up, so it has a full time-out of its own.
    // Counted from the call, its time would have run out together with theirs, and it could not
    // end with 200 here.
    advance(httpTimeout - 1ms);
    services.releaseAll();
    advance(1h);
    EXPECT_THAT(statuses, ElementsAre(0, 0, 0, 0, 0, 0, 200));
}

TEST_F(Http, WorkGoesOnWithoutItsOwnerButNotOnceCancelled)
{
    const auto mustNotRun = [](const auto&) { ADD_FAILURE(); };
    const Lifetime lasting;
    http.request(owner, {.url = photo + "-orphaned"}, mustNotRun);
    http.download(owner, {photo, path}, mustNotRun);
    // Its owner outlives the test's work, so only cancel() can keep this callback from running.
    http.cancel(http.request(lasting, {.url = photo + "-cancelled"}, mustNotRun));
    owner.end();
    advance(1h);

    EXPECT_EQ(downloaded(), "the photo");
    // The orphaned request and the download arrived; the cancelled one was never sent.
    EXPECT_THAT(services.requests(), SizeIs(2));
}

TEST_F(Http, AFailedDownloadLeavesNoFile)
{
    const CannedHost cutShort(okWithLength(100) + "half");
    // The body is really sent in full, one byte over the limit, so nothing but its size is at
    // fault.
    const CannedHost huge(okWithLength(HttpClient::maxDownloadSize + 1) +
                          QByteArray(HttpClient::maxDownloadSize + 1, 'x'));
    const QUrl localFile = QUrl::fromLocalFile(services.settingsFile());
    const CannedHost toLocalFile(redirectTo(localFile.toString()));

    for (const QUrl& url : {QUrl(photo + "x"), cutShort.url(), huge.url(), localFile, toLocalFile.url(),
                            QUrl("data:,text"), QUrl(" ")})
        EXPECT_FALSE(download(url)) << url.toString().toStdString();
    // The bytes arrive whole and are turned down by the caller's own check, which must leave no
    // file either.
    EXPECT_FALSE(download(photo, [](const QByteArray& body) { return body != "the photo"; }));
    EXPECT_THAT(files(), IsEmpty());

    // Here the transfer can succeed but the file cannot be written, and that too has to be
    // reported as a failure.
    path = folder.filePath("no such folder/photo.jpg");
    EXPECT_FALSE(download(photo));
}

TEST_F(Http, OnlyASuccessfulDownloadReplacesAFile)
{
    ASSERT_TRUE(download(photo));
    EXPECT_FALSE(download(photo + "x"));
    EXPECT_EQ(downloaded(), "the photo");

    EXPECT_TRUE(download(services.upload("new")));
    EXPECT_EQ(downloaded(), "new");
    // Neither the failed download nor the replacement left a second file beside the photo.
    EXPECT_THAT(files(), ElementsAre("photo.jpg"));
}

TEST_F(Http, ADownloadThatReceivesNothingForTenSecondsIsGivenUpButNotARequest)
{
    services.every("GET", "/1/files").stall();
    startDownload(photo, "silent");
    QList<int> statuses;
    http.request(owner, {.url = photo}, [&](const HttpReply& reply) { statuses << reply.status; });

    // Both calls are stalled alike. One millisecond before the limit neither has ended; at the
    // limit the download alone gives up, while the request goes on waiting.
    advance(longestDownloadSilence - 1ms);
    EXPECT_THAT(outcomes, IsEmpty());
    advance(1ms);
    EXPECT_THAT(outcomes, ElementsAre(false));
    EXPECT_THAT(statuses, IsEmpty());
    EXPECT_THAT(files(), IsEmpty());
}

TEST_F(Http, AHostThatDripsBytesCannotHoldADownload)
{
    // The connection has to stay open after the head, so that the body can be fed to it byte by
    // byte.
    CannedHost host(okWithLength(1000), CannedHost::Then::StayOpen);
    startDownload(host.url(), "dripped");
    waitUntil([&] { return host.isAnswered; });

    // Never silent for long enough to be given up for that.
    for (auto time = 0s; time < httpTimeout; time += longestDownloadSilence / 2) {
        EXPECT_THAT(outcomes, IsEmpty());
        host.socket->write("x");
        // The client reads on a thread of its own, and nothing tells when it has passed the byte on.
        const QElapsedTimer sent = startedTimer();
        waitUntil([&] { return host.socket->bytesToWrite() == 0 && sent.hasExpired(50); });
        // Half the allowed silence passes after each byte, so the silence limit is never reached
        // and only the time-out for the whole download can end it.
        clock.advance(longestDownloadSilence / 2);
    }
    EXPECT_THAT(outcomes, ElementsAre(false));
    EXPECT_THAT(files(), IsEmpty());
}

TEST_F(Http, AStalledPhotoHostHoldsUpNeitherRequestsNorOtherHosts)
{
    // The stalled downloads fill whatever places downloads have. A request to the same host and a
    // download from another must still get through.
    services.every("GET", "/1/files").stall();
    for (int i = 0; i < 200; ++i)
        startDownload(photo, QString::number(i));
    const CannedHost other(okWithLength(2) + "ok");

    EXPECT_EQ(request({.url = services.settings().backend.host}).status, 404);
    EXPECT_TRUE(download(other.url()));
}

TEST_F(Http, AThousandDownloadsAllArriveOverAFewDescriptors)
{
    const qsizetype before = openDescriptors();
    for (int i = 0; i < 1000; ++i)
        startDownload(photo, QString::number(i));

    qsizetype most = 0;
    // The count is taken each time the condition is tried, so the peak is a sample of the busy
    // time and not only its end.
    waitUntil([&] {
        most = std::max(most, openDescriptors());
        return outcomes.size() == 1000;
    });

    EXPECT_THAT(outcomes, Each(true));
    EXPECT_THAT(files(), SizeIs(1000));
    EXPECT_LT(most - before, 100);
}

} // namespace
