/*
 * Carries HTTP requests and downloads over Qt's network classes, in two lanes that differ in
 * redirects, size limit and time-outs. A transfer waits in its host's queue until startWaiting()
 * moves it to the started ones and queues send(); Qt's signals then drive receive() and finish().
 * Each outcome but a cancellation ends in complete(), which takes the transfer out, thereby starts
 * waiting ones, and only then calls back. Steps are bound to the transfer's lifetime, so those
 * still queued when it is destroyed do nothing.
 */
#include "platform/network/http_client.h"

#include "platform/storage/files.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUuid>

#include <deque>
#include <mutex>
#include <set>

namespace platform {

namespace {

using namespace std::chrono_literals;
using namespace std::string_view_literals;

/// Qt would queue any more than this by itself, while their time runs.
constexpr std::size_t maxPerHost = 6;
// Counts the started transfers to all hosts together: 16 hosts with 6 each fill a lane, and
// further ones wait.
constexpr std::size_t maxPerLane = 96;
constexpr qsizetype maxReplySize = 64 * 1024 * 1024;
constexpr int maxRedirects = 5;

/// Qt may free a reply's connections on its network thread, under a lock of its own that ThreadSanitizer
/// cannot see. This one orders the making and each use of their functors on the event loop before that. It
/// guards no data, so all copies of the app share it.
constinit std::mutex replySlotOrder;

void orderReplySlots()
{
    // The lock protects nothing while held. What one thread did before its unlock is ordered
    // before what another does after locking later, and that is all that is wanted.
    replySlotOrder.lock();
    replySlotOrder.unlock();
}

/// The functor of a connection to a reply.
template <typename Function>
class ReplySlot {
public:
    explicit ReplySlot(Function function) : function(std::move(function)) {}

    ReplySlot(const ReplySlot&) = default;
    ReplySlot(ReplySlot&&) noexcept = default;
    ReplySlot& operator=(const ReplySlot&) = delete;
    ReplySlot& operator=(ReplySlot&&) = delete;
    // Runs before the member is destroyed, so the functor's earlier uses are ordered before its
    // destruction, whichever thread that happens on.
    ~ReplySlot() { orderReplySlots(); }

    template <typename... Arguments>
    void operator()(Arguments&&... arguments) const
    {
        function(std::forward<Arguments>(arguments)...);
        orderReplySlots();
    }

private:
    Function function;
};

bool isHttp(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == "http" || url.scheme() == "https");
}

int statusOf(const QNetworkReply& reply)
{
    // Without a status line the attribute is unset and this gives 0.
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool cameWhole(const QNetworkReply& reply, qsizetype received)
{
    if (reply.error() == QNetworkReply::NoError)
        return true;

    // Qt counts an error status as an error too, and then may not mention that the body was cut short.
    const bool isErrorStatus = statusOf(reply) >= 400 && reply.error() >= QNetworkReply::ContentAccessDenied;
    // Qt unpacks an encoded body, so its size cannot be compared with Content-Length. Otherwise a
    // 404 that announced 500 bytes and brought 300 was cut short. Without a Content-Length the
    // header reads as 0, and the body passes.
    return isErrorStatus && (reply.hasRawHeader("Content-Encoding") ||
                             received >= reply.header(QNetworkRequest::ContentLengthHeader).toLongLong());
}

/// Sends a request that cannot arrive twice. Qt repeats a request whose connection closes before the answer,
/// unless it fails to rewind the body, be that empty. An idle connection that the host has just closed would
/// then fail the request, so the sender shares none.
class SingleSender : private QIODevice {
public:
    // Unbuffered, so that pos() in readData() is exactly how much has been handed out.
    explicit SingleSender(QByteArray body) : body(std::move(body)) { open(ReadOnly | Unbuffered); }

    QNetworkReply* send(const QNetworkRequest& request, const QByteArray& method)
    {
        return network.sendCustomRequest(request, method, this);
    }

private:
    bool reset() override { return false; }
    qint64 size() const override { return body.size(); }
    qint64 writeData(const char*, qint64) override { return -1; }

    qint64 readData(char* data, qint64 maxSize) override
    {
        // Near the end this is what is left: with 10 bytes, position 8 and room for 4096, it is 2.
        // At the end it is 0.
        const qint64 count = std::min(maxSize, size() - pos());
        std::copy_n(body.constData() + pos(), count, data);
        return count;
    }

    QByteArray body;
    QNetworkAccessManager network;
};

} // namespace

QUrl urlBelow(QUrl base, const QStringList& path, const Query& query)
{
    QString encodedPath = base.path(QUrl::FullyEncoded);
    if (encodedPath.endsWith('/'))
        encodedPath.chop(1);
    // Encoding turns a slash inside a segment into %2F, so a segment "a/b" stays one segment.
    // StrictMode below then takes the text as already encoded, and does not encode it again.
    for (const QString& segment : path)
        encodedPath += '/' + QUrl::toPercentEncoding(segment);
    base.setPath(encodedPath, QUrl::StrictMode);

    QByteArrayList pairs;
    for (const auto& [name, value] : query)
        pairs << QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    // With no pairs, a query that the base already has stays; otherwise the pairs replace it.
    if (!pairs.isEmpty())
        base.setQuery(pairs.join('&'), QUrl::StrictMode);
    return base;
}

qsizetype requestLineLength(const HttpRequest& request)
{
    // As Qt writes it, over HTTP/1.1 and without a proxy.
    QUrl::FormattingOptions format = QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveUserInfo |
                                     QUrl::RemoveFragment | QUrl::FullyEncoded;
    QUrl target = request.url;
    if (target.path().isEmpty())
        target.setPath("/");
    else
        format |= QUrl::NormalizePathSegments;
    // For GET of /1/users?limit=10 this is 3 + 1 + 17 + 11 = 32, line end included.
    return request.method.size() + std::ssize(" "sv) + target.toEncoded(format).size() +
           std::ssize(" HTTP/1.1\r\n"sv);
}

std::optional<QJsonObject> HttpReply::json() const
{
    const QJsonDocument document = isCut ? decodeCutJson(body) : decodeJson(body);
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

/// Transfers that share connections, and take turns on them host by host.
class HttpClient::Lane {
public:
    struct Options {
        QNetworkRequest::RedirectPolicy redirects;
        qsizetype maxBodySize;
        /// How long the connections to a host stay open once none of them is in use.
        std::chrono::seconds linger;
        /// How long a transfer may receive nothing, if that is less than its time-out.
        std::optional<Duration> longestSilence;
    };
    using Completion = std::function<void(const HttpReply&)>;

    Lane(EventLoop& loop, Options options) : loop(loop), options(options) {}

    // Nothing is sent or answered within this call, because startWaiting() only queues send(). The
    // caller thus has the id before its callback can run.
    RequestId add(HttpRequest request, Completion onReply)
    {
        RequestId id = QUuid::createUuid().toByteArray(QUuid::Id128);
        auto& queue = waiting[hostOf(request)];
        queue.push_back(std::make_unique<Transfer>(id, std::move(request), std::move(onReply)));
        startWaiting();
        return id;
    }

    // The transfer is dropped wherever it is, without calling onReply. If it had started, take()
    // also gives its place to a waiting one. An unknown id changes nothing.
    void cancel(const RequestId& id)
    {
        for (auto& [host, queue] : waiting)
            std::erase_if(queue, [&](const auto& transfer) { return transfer->id == id; });
        take(id);
    }

    QList<RequestId> underWay() const
    {
        QList<RequestId> ids;
        for (const auto& [id, transfer] : started)
            ids << id;
        return ids;
    }

private:
    struct Transfer {
        Transfer(RequestId id, HttpRequest request, Completion onReply)
            : id(std::move(id)), request(std::move(request)), onReply(std::move(onReply))
        {}

        RequestId id;
        HttpRequest request;
        Completion onReply;
        QByteArray received;
        std::optional<SingleSender> sender;
        // Declared after the sender and so destroyed before it. The reply reads its body from the
        // sender and is a child of the sender's network manager, which would otherwise delete it
        // first.
        std::unique_ptr<QNetworkReply> reply;
        Lifetime lifetime;
        // Separate from `lifetime`, so that restarting the silence timer leaves the other steps
        // and the overall time-out in force.
        Lifetime silence;
    };

    // The authority includes the port, so two ports of one machine have separate queues and
    // separate limits.
    static QString hostOf(const HttpRequest& request) { return request.url.authority(); }

    void startWaiting()
    {
        for (auto host = waiting.begin(); host != waiting.end() && started.size() < maxPerLane;) {
            auto& [name, queue] = *host;
            while (!queue.empty() && startedByHost.count(name) < maxPerHost && started.size() < maxPerLane) {
                Transfer& transfer = *queue.front();
                // Moving the pointer leaves the Transfer itself in place, so the reference stays
                // valid.
                started[transfer.id] = std::move(queue.front());
                queue.pop_front();
                startedByHost.insert(name);
                // Queued, since send() can fail at once, and complete() would then change these
                // maps in the middle of the loop.
                QMetaObject::invokeMethod(&network, step(transfer, &Lane::send), Qt::QueuedConnection);
            }
            host = queue.empty() ? waiting.erase(host) : std::next(host);
        }
    }

    Callback step(Transfer& transfer, void (Lane::*action)(Transfer&))
    {
        // The guard matters because the action holds a bare reference: a timer or queued signal
        // that comes after take() must not reach the destroyed transfer.
        return transfer.lifetime.guard([this, &transfer, action] { (this->*action)(transfer); });
    }

    QNetworkRequest networkRequest(const Transfer& transfer) const
    {
        QNetworkRequest request(transfer.request.url);
        request.setRawHeader("User-Agent", QCoreApplication::applicationName().toUtf8() + ' ' + transfer.id);
        // These come after the User-Agent, so a request that names its own replaces the one above.
        for (const auto& [name, value] : transfer.request.headers)
            request.setRawHeader(name, value);
        request.setMaximumRedirectsAllowed(maxRedirects);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, options.redirects);
        request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute,
                             static_cast<int>(options.linger.count()));
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        return request;
    }

    QNetworkReply* start(Transfer& transfer)
    {
        const HttpRequest& request = transfer.request;
        // These must not reach the backend twice. Other methods, such as PUT, share the lane's
        // connections, and Qt may repeat them.
        if (request.method == "POST" || request.makesRecord)
            return transfer.sender.emplace(request.body).send(networkRequest(transfer), request.method);
        if (request.method == "GET" && request.body.isEmpty())
            return network.get(networkRequest(transfer));
        return network.sendCustomRequest(networkRequest(transfer), request.method, request.body);
    }

    void send(Transfer& transfer)
    {
        const HttpRequest& request = transfer.request;
        if (!isHttp(request.url))
            return fail(transfer);

        transfer.reply.reset(start(transfer));

        // Queued, because these steps may delete the reply that signals.
        QObject::connect(transfer.reply.get(), &QNetworkReply::metaDataChanged, &network,
                         ReplySlot(step(transfer, &Lane::awaitBytes)), Qt::QueuedConnection);
        QObject::connect(transfer.reply.get(), &QNetworkReply::readyRead, &network,
                         ReplySlot(step(transfer, &Lane::receive)), Qt::QueuedConnection);
        QObject::connect(transfer.reply.get(), &QNetworkReply::finished, &network,
                         ReplySlot(step(transfer, &Lane::finish)), Qt::QueuedConnection);
        // Not queued, as it only prints and leaves the reply alone. The errors are not ignored, so
        // Qt drops the connection and finish() reports a failure.
        QObject::connect(
            transfer.reply.get(), &QNetworkReply::sslErrors, &network,
            ReplySlot([this, &transfer](const QList<QSslError>& errors) { tellRefusal(transfer, errors); }));
        orderReplySlots();
        // Counted from sending, so the wait in the queue costs a request none of its time.
        loop.after(transfer.lifetime, request.timeout, step(transfer, &Lane::fail));
        awaitBytes(transfer);
    }

    /// Gives up on a transfer that receives nothing for too long from now.
    void awaitBytes(Transfer& transfer)
    {
        if (!options.longestSilence)
            return;
        // Ends the timer set by the previous call, so only an unbroken silence of this length
        // fails the transfer.
        transfer.silence.restart();
        loop.after(transfer.silence, *options.longestSilence, step(transfer, &Lane::fail));
    }

    /// Names only the host, since the rest of an address may hold a password or a key.
    void tellRefusal(const Transfer& transfer, const QList<QSslError>& errors) const
    {
        loop.console().print("The certificate of " + transfer.reply->url().host() +
                             " was refused: " + errors.value(0).errorString());
    }

    void receive(Transfer& transfer)
    {
        awaitBytes(transfer);
        // Reads at most one byte beyond the limit, which tells a body of exactly the limit, which
        // is kept, from a longer one. With a limit of 100 and 98 received, it takes 3 at most.
        transfer.received += transfer.reply->read(
            std::min(transfer.reply->bytesAvailable(), options.maxBodySize + 1 - transfer.received.size()));
        if (transfer.received.size() <= options.maxBodySize)
            return;
        if (!transfer.request.keepsCutBody)
            return fail(transfer);
        transfer.received.truncate(options.maxBodySize);
        complete(transfer, {.status = statusOf(*transfer.reply), .body = transfer.received, .isCut = true});
    }

    void finish(Transfer& transfer)
    {
        // receive() may complete the transfer and so destroy it. The watch is a local copy that
        // can still be asked afterwards.
        const Lifetime::Watch watch = transfer.lifetime.watch();
        receive(transfer);
        if (!watch.isAlive())
            return;

        if (!cameWhole(*transfer.reply, transfer.received.size()))
            return fail(transfer);
        complete(transfer, {.status = statusOf(*transfer.reply), .body = transfer.received});
    }

    // An empty reply stands for a bad address, a time-out, silence, a broken connection and an
    // oversized body alike.
    void fail(Transfer& transfer) { complete(transfer, {}); }

    void complete(Transfer& transfer, const HttpReply& reply)
    {
        // Copies the callback out, and the transfer is destroyed at the end of this statement. The
        // callback may therefore add or cancel requests freely, but `transfer` must not be used
        // below, and `reply` must not be a part of it.
        const Completion onReply = take(transfer.id)->onReply;
        loop.dispatch([&] { onReply(reply); });
    }

    std::unique_ptr<Transfer> take(const RequestId& id)
    {
        auto entry = started.extract(id);
        if (!entry)
            return nullptr;

        // Erases one entry by iterator; erasing by name would forget all the transfers of that
        // host and let too many start.
        startedByHost.erase(startedByHost.find(hostOf(entry.mapped()->request)));
        startWaiting();
        return std::move(entry.mapped());
    }

    EventLoop& loop;
    Options options;
    // Declared before the transfers, so that their replies, many of them its children, are
    // destroyed first.
    QNetworkAccessManager network;
    std::map<QString, std::deque<std::unique_ptr<Transfer>>> waiting;
    std::map<RequestId, std::unique_ptr<Transfer>> started;
    // Holds a host's name once for each of its transfers in `started`, so the two change together,
    // in startWaiting() and take().
    std::multiset<QString> startedByHost;
};

// Requests hand a redirect to the caller as a reply with its 3xx status. Downloads follow
// redirects, but not from https to http.
HttpClient::HttpClient(EventLoop& loop)
    : requests(std::make_unique<Lane>(loop, Lane::Options{.redirects = QNetworkRequest::ManualRedirectPolicy,
                                                          .maxBodySize = maxReplySize,
                                                          .linger = 2min})),
      // Every download may name another host, and idle connections to them all would use up the descriptors.
      downloads(
          std::make_unique<Lane>(loop, Lane::Options{.redirects = QNetworkRequest::NoLessSafeRedirectPolicy,
                                                     .maxBodySize = maxDownloadSize,
                                                     .linger = 0s,
                                                     .longestSilence = longestDownloadSilence}))
{}

HttpClient::~HttpClient() = default;

HttpClient::RequestId HttpClient::request(const Lifetime& owner, HttpRequest request,
                                          std::function<void(const HttpReply&)> onReply)
{
    // When the owner ends, only the callback is dropped: the request itself goes on unless it is
    // cancelled.
    return requests->add(std::move(request),
                         owner.guard([onReply = std::move(onReply)](const HttpReply& reply) {
                             if (onReply)
                                 onReply(reply);
                         }));
}

void HttpClient::download(const Lifetime& owner, Download download, std::function<void(bool)> onDone)
{
    const HttpRequest request{.url = download.url};
    // Unlike in request(), the owner is only watched, so a download that outlives it still fills
    // the cache and just skips onDone.
    downloads->add(request, [owner = owner.watch(), download = std::move(download),
                             onDone = std::move(onDone)](const HttpReply& reply) {
        // The order counts: a body with another status, or one that `accepts` turns down, is not
        // written to the path.
        const bool succeeded = reply.status == 200 && (!download.accepts || download.accepts(reply.body)) &&
                               writeCacheFile(download.path, reply.body);
        if (onDone && owner.isAlive())
            onDone(succeeded);
    });
}

void HttpClient::cancel(const RequestId& id)
{
    // Looks only among requests; download() hands out no id to cancel by.
    requests->cancel(id);
}

QList<HttpClient::RequestId> HttpClient::underWay() const
{
    // Transfers still waiting for a place are not listed.
    return requests->underWay() + downloads->underWay();
}

} // namespace platform
