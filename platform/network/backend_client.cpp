/*
 * Turns operations on objects, users and sessions into HTTP requests, and the replies into events.
 * An operation fills in a BackendRequest and hands it to call(), which decodes the reply, or
 * straight to fetch() where the caller wants the reply raw. fetch() adds the current session
 * token, attempt() repeats the request without it if the backend refuses it, and send() builds
 * what goes over the wire. loginUser() stores the token that fetch() reads; a refusal or
 * forgetSession() clears it.
 */
#include "platform/network/backend_client.h"

namespace platform {

namespace {

constexpr int invalidSessionCode = 209;

/// The slowest connection over which a photo still gets through.
constexpr qsizetype slowestUploadBytesPerSecond = 50'000;

} // namespace

bool refusesSession(const HttpReply& reply)
{
    // A body that is no JSON object counts as an empty one, whose missing code differs from 209.
    // Status 400 with code 209 is a refusal; status 200 with the same code is not.
    return reply.status >= 400 && reply.json().value_or(QJsonObject()).value("code") == invalidSessionCode;
}

BackendEvent eventOf(const HttpReply& reply)
{
    const bool isAccepted = reply.status >= 200 && reply.status < 400;
    return {.status = reply.status, .response = isAccepted ? reply.json() : std::nullopt};
}

void BackendClient::send(const Lifetime& owner, BackendRequest request,
                         std::function<void(const HttpReply&)> onReply)
{
    HttpRequest wire{.method = request.method,
                     .url = urlBelow(settings.host, QStringList("1") + request.path, request.query),
                     .headers = {{"X-Parse-Application-Id", settings.APPID.toUtf8()},
                                 {"X-Parse-REST-API-Key", settings.RESTAPIKEY.toUtf8()}},
                     .body = request.body,
                     .keepsCutBody = request.isListing};
    // Whole seconds on top of the usual time-out: a body of 5,000,000 bytes adds 100 s, one below
    // 50,000 bytes adds nothing.
    wire.timeout += std::chrono::seconds(request.body.size() / slowestUploadBytesPerSecond);
    if (request.sessionToken)
        wire.headers.append({"X-Parse-Session-Token", request.sessionToken->toUtf8()});
    if (!request.contentType.isEmpty())
        wire.headers.append({"Content-Type", request.contentType});

    // HttpClient::request() checks for an empty callback itself; the ordered branch gets one that
    // does nothing in its place.
    if (!request.isOrdered)
        http.request(owner, std::move(wire), std::move(onReply));
    else
        ordered->add(std::move(wire), owner.guard(onReply ? std::move(onReply) : [](const HttpReply&) {}));
}

void BackendClient::createObject(const Lifetime& owner, const QString& className, const QJsonObject& fields,
                                 Completion onDone)
{
    call(owner, {.method = "POST", .path = {"classes", className}, .body = encodeJson(fields)},
         std::move(onDone));
}

void BackendClient::getObject(const Lifetime& owner, const QString& className, const QString& objectId,
                              Completion onDone)
{
    call(owner, {.path = {"classes", className, objectId}}, std::move(onDone));
}

void BackendClient::updateObject(const Lifetime& owner, const QString& className, const QString& objectId,
                                 const QJsonObject& fields, Completion onDone)
{
    call(owner, {.method = "PUT", .path = {"classes", className, objectId}, .body = encodeJson(fields)},
         std::move(onDone));
}

void BackendClient::listObjects(const Lifetime& owner, const QString& className, int limit, Order order,
                                std::function<void(const HttpReply&)> onReply)
{
    Query query{{"limit", QString::number(limit)}};
    if (order == Order::NewestFirst)
        query.append(std::pair<QString, QString>("order", "-createdAt"));
    fetch(owner, {.path = {"classes", className}, .query = query, .isListing = true}, std::move(onReply));
}

void BackendClient::listUsers(const Lifetime& owner, int limit, std::function<void(const HttpReply&)> onReply)
{
    fetch(owner, {.path = {"users"}, .query = {{"limit", QString::number(limit)}}, .isListing = true},
          std::move(onReply));
}

void BackendClient::getUser(const Lifetime& owner, const QString& objectId, Completion onDone)
{
    call(owner, {.path = {"users", objectId}}, std::move(onDone));
}

void BackendClient::loginUser(const Lifetime& owner, const QString& username, const QString& password,
                              const QString& deviceID, Completion onDone)
{
    call(owner,
         {.path = {"login"},
          .query = {{"username", username}, {"password", password}, {"deviceID", deviceID}}},
         [this, logIn = logIns.watch(), onDone = std::move(onDone)](const BackendEvent& event) {
             // The token is stored before onDone runs, so calls made from there already carry it.
             if (logIn.isAlive() && event.response && event.response->value("sessionToken").isString())
                 sessionToken = event.response->value("sessionToken").toString();
             if (onDone)
                 onDone(event);
         });
}

void BackendClient::requestPasswordReset(const Lifetime& owner, const QString& email, Completion onDone)
{
    call(owner, {.method = "POST", .path = {"requestPasswordReset"}, .body = encodeJson({{"email", email}})},
         std::move(onDone));
}

void BackendClient::forgetSession()
{
    sessionToken.reset();
    // Ends the watch that loginUser() took when it was called, so a log-in answered later leaves
    // sessionToken alone, though its onDone still runs.
    logIns.restart();
}

QString BackendClient::timestamp() const
{
    return loop.utcNow().toString(Qt::ISODate);
}

void BackendClient::call(const Lifetime& owner, BackendRequest request, Completion onDone)
{
    fetch(owner, std::move(request), [onDone = std::move(onDone)](const HttpReply& reply) {
        if (onDone)
            onDone(eventOf(reply));
    });
}

void BackendClient::fetch(const Lifetime& owner, BackendRequest request,
                          std::function<void(const HttpReply&)> onReply)
{
    request.contentType = "application/json";
    request.sessionToken = sessionToken;
    // Only the callback depends on the owner. The attempts run under the client's own lifetime, so
    // a refused token is still cleared when the owner has ended meanwhile.
    attempt(std::move(request), owner.guard(std::move(onReply)));
}

void BackendClient::attempt(BackendRequest request, std::function<void(const HttpReply&)> onReply)
{
    send(lifetime, request, [this, request, onReply = std::move(onReply)](const HttpReply& reply) mutable {
        if (request.sessionToken && refusesSession(reply)) {
            // A newer log-in may have replaced the token while this request was under way. If A is
            // refused after B was stored, B stays.
            if (sessionToken == request.sessionToken)
                sessionToken.reset();
            // The repeat carries no token, so it cannot enter this branch again: a second refusal
            // goes to onReply.
            request.sessionToken.reset();
            return attempt(std::move(request), std::move(onReply));
        }
        onReply(reply);
    });
}

} // namespace platform
