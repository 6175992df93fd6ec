#pragma once

#include "platform/network/ordered_requests.h"

namespace platform {

struct BackendSettings {
    QUrl host;
    QString APPID;
    QString RESTAPIKEY;
};

struct BackendRequest {
    QByteArray method = "GET";
    /// The segments below /1/.
    QStringList path;
    Query query;
    /// No header is sent when this is empty.
    QByteArray contentType;
    /// Also sent with GET.
    QByteArray body;
    std::optional<QString> sessionToken;
    /// Waits for the earlier requests that have this set, so that it cannot overtake them.
    bool isOrdered = false;
    /// A listing longer than a reply may be keeps the entries that came whole.
    bool isListing = false;
};

struct BackendEvent {
    /// 0 when no answer came.
    int status = 0;
    /// The reply, if its status is 200 to 399 and it is a JSON object.
    std::optional<QJsonObject> response;
};

/// Whether a request was refused because the backend no longer knows its session token.
bool refusesSession(const HttpReply& reply);

/// What a reply says, decoded. It touches nothing but the reply, so it may run on any thread.
BackendEvent eventOf(const HttpReply& reply);

/// Which objects of a class a listing takes, by when they were made.
enum class Order { OldestFirst, NewestFirst };

/// The backend's REST interface. Each call completes as a request of HttpClient does. After a log-in the
/// client's own calls carry its session token, until the backend no longer knows that token: the call that
/// finds this out is made again without.
class BackendClient {
public:
    using Completion = std::function<void(const BackendEvent&)>;

    BackendClient(HttpClient& http, EventLoop& loop, BackendSettings settings)
        : http(http), loop(loop), settings(std::move(settings))
    {}

    /// Sends a request that the caller has built, adding only the two key headers.
    void send(const Lifetime& owner, BackendRequest request, std::function<void(const HttpReply&)> onReply);

    /// Stores a new object in a class.
    void createObject(const Lifetime& owner, const QString& className, const QJsonObject& fields,
                      Completion onDone = {});

    /// Reads one object of a class.
    void getObject(const Lifetime& owner, const QString& className, const QString& objectId,
                   Completion onDone);

    /// Changes the given fields of an object and keeps the others.
    void updateObject(const Lifetime& owner, const QString& className, const QString& objectId,
                      const QJsonObject& fields, Completion onDone = {});

    /// Lists at most `limit` objects of a class, from the oldest or the newest on, and hands over the reply
    /// undecoded, so that the caller can decode a large one off the event loop with eventOf().
    void listObjects(const Lifetime& owner, const QString& className, int limit, Order order,
                     std::function<void(const HttpReply&)> onReply);

    /// Lists the first users under `results`, and hands over the reply undecoded, as listObjects() does.
    void listUsers(const Lifetime& owner, int limit, std::function<void(const HttpReply&)> onReply);

    /// Reads one user.
    void getUser(const Lifetime& owner, const QString& objectId, Completion onDone);

    /// Logs in and remembers the session token, unless the owner has ended by then.
    void loginUser(const Lifetime& owner, const QString& username, const QString& password,
                   const QString& deviceID, Completion onDone);

    /// Asks the backend to mail a link for choosing a new password.
    void requestPasswordReset(const Lifetime& owner, const QString& email, Completion onDone = {});

    /// Drops the session token, and that of any log-in still under way.
    void forgetSession();

    /// The current time in UTC, as in 2026-01-31T09:30:00Z.
    QString timestamp() const;

private:
    void call(const Lifetime& owner, BackendRequest request, Completion onDone);
    void fetch(const Lifetime& owner, BackendRequest request, std::function<void(const HttpReply&)> onReply);
    void attempt(BackendRequest request, std::function<void(const HttpReply&)> onReply);

    HttpClient& http;
    EventLoop& loop;
    BackendSettings settings;
    std::shared_ptr<OrderedRequests> ordered = std::make_shared<OrderedRequests>(http);
    std::optional<QString> sessionToken;
    Lifetime logIns;
    Lifetime lifetime;
};

} // namespace platform
