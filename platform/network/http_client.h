#pragma once

#include "platform/loop/event_loop.h"
#include "platform/network/json.h"

#include <QUrl>

#include <memory>
#include <optional>

namespace platform {

/// Names and values, in the order in which they are sent.
using Query = QList<std::pair<QString, QString>>;

/// The address of a resource below another, with every path segment and query value percent-encoded.
QUrl urlBelow(QUrl base, const QStringList& path, const Query& query = {});

/// How long a request or a download may take, counted from when it is really sent.
constexpr std::chrono::seconds httpTimeout{30};

/// How long a download may go without receiving anything, from when it is really sent.
constexpr std::chrono::seconds longestDownloadSilence{10};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Duration timeout = httpTimeout;
    /// Says that it must not arrive twice, as every POST does by its method. Any other request may be
    /// repeated when its connection closes before the answer.
    bool makesRecord = false;
    /// A body longer than a reply may be is then cut there and given, rather than failing the request.
    bool keepsCutBody = false;
};

/// The bytes of the line with which a request goes out: the method, the path and the query as they are sent,
/// and the version, with the end of the line. A server may refuse a request for the length of this line
/// alone.
qsizetype requestLineLength(const HttpRequest& request);

struct HttpReply {
    /// 0 when no whole answer came.
    int status = 0;
    QByteArray body;
    /// The body is only the start of what was sent.
    bool isCut = false;

    /// The body, if it is a JSON object. Of a cut body, an array keeps its whole elements; see decodeCutJson.
    std::optional<QJsonObject> json() const;
};

struct Download {
    QUrl url;
    QString path;
    /// May refuse the body before it is written. It is asked even after the download's owner has ended.
    std::function<bool(const QByteArray&)> accepts;
};

/// Requests and downloads over http and https. Each calls back exactly once, on the event loop, and never
/// before its call has returned. A completion may be empty, and ends with its owner; the request itself
/// goes on. Only a few are under way to a host at once, and downloads wait apart from requests.
class HttpClient {
public:
    /// Names one request. It is random, and ends the request's User-Agent header, by which the request can
    /// be found in a server's log.
    using RequestId = QByteArray;

    static constexpr qsizetype maxDownloadSize = 20 * 1024 * 1024;

    explicit HttpClient(EventLoop& loop);
    ~HttpClient();

    /// Sends a request. No redirect is followed, so its headers reach no other host.
    RequestId request(const Lifetime& owner, HttpRequest request,
                      std::function<void(const HttpReply&)> onReply);

    /// Writes the whole body of a successful answer into a file, or leaves that file as it was.
    void download(const Lifetime& owner, Download download, std::function<void(bool succeeded)> onDone);

    /// Hangs up on a request, which then does not call back.
    void cancel(const RequestId& id);

    /// The requests and downloads that are under way or about to start, less those that wait for their turn.
    QList<RequestId> underWay() const;

private:
    class Lane;

    std::unique_ptr<Lane> requests;
    std::unique_ptr<Lane> downloads;
};

} // namespace platform
