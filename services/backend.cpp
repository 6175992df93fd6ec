/*
 * Answers the app's requests from a store. serve() sends photos at once and passes the rest to
 * route(), which checks the keys, finds the handler in a table, checks the fields and resolves the
 * session before it calls the handler. A handler returns an Outcome: either a finished reply, or a
 * password hash to make off the event loop and a second step, which serve() runs in a new
 * transaction once the hash is there. A refusal is thrown and becomes the reply in
 * inTransaction(), so helpers such as found() need no error result.
 */
#include "services/backend.h"

#include "services/fields.h"
#include "services/route.h"
#include "services/secrets.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace services {

namespace {

constexpr int defaultPageSize = 100;
constexpr int maxPageSize = 1000;
constexpr qsizetype maxJsonSize = 1024 * 1024;

enum class Code {
    NotFound = 101,
    InvalidClassName = 107,
    Forbidden = 119,
    InvalidEmail = 125,
    InvalidFile = 130,
    UsernameMissing = 200,
    PasswordMissing = 201,
    UsernameTaken = 202,
    EmailTaken = 203,
    EmailMissing = 204,
    NotOwner = 206,
    InvalidSession = 209,
};

/// Thrown to end a request, and its transaction, with this reply.
struct Refusal {
    Reply reply;
};

[[noreturn]] void refuse(Code code, const QString& error)
{
    const int status = code == Code::NotFound ? 404 : code == Code::Forbidden ? 403 : 400;
    throw Refusal{jsonReply(status, QJsonObject{{"code", static_cast<int>(code)}, {"error", error}})};
}

[[noreturn]] void refuse(int status, const QString& error)
{
    throw Refusal{jsonReply(status, QJsonObject{{"error", error}})};
}

// An unknown name, an account without a password and a wrong password get the same reply, so it
// does not tell which it was.
[[noreturn]] void refuseLogIn()
{
    refuse(Code::NotFound, "Invalid username/password.");
}

[[noreturn]] void forbid()
{
    refuse(Code::Forbidden, "This request is not allowed.");
}

bool isName(const QString& text)
{
    // \A and \z hold the match to the whole text: "MailBox" passes, "2mail" does not.
    static const QRegularExpression name(R"(\A[A-Za-z]\w*\z)");
    return name.match(text).hasMatch();
}

/// Names with an underscore are those of the real backend's own tables and of its database's.
bool isOpenTo(const QByteArray& method, const QString& className)
{
    return !className.contains('_') && (className != "FlagUser" || method == "POST") &&
           (className != "MailBox" || method != "PUT");
}

/// What a request says, which has to fit the named table: the query of a GET, whose body only has to be
/// well-formed, and the body of any other.
QJsonObject fieldsOf(const Request& request, const QString& table)
{
    // Parsing stops at the limit, so an oversized body costs no more than one of 1 MiB before it
    // is refused with 413.
    const QJsonDocument body = QJsonDocument::fromJson(request.body.left(maxJsonSize));
    if (request.body.size() > maxJsonSize || (body.isNull() && !request.body.isEmpty()))
        refuse(request.body.size() > maxJsonSize ? 413 : 400, "The request is malformed or too large.");

    QJsonObject query;
    for (const auto& [name, value] : request.query.asKeyValueRange())
        query[name] = value;
    const bool isGet = request.method == "GET";
    QJsonObject fields = isGet ? query : body.object();
    // An array is refused on its own, since object() would make it an empty object that hides what
    // was sent.
    if ((!isGet && body.isArray()) || !fits(fields, fieldTable(table)))
        forbid();
    return fields;
}

int pageSize(const Request& request)
{
    bool isNumber = false;
    const uint limit = request.query.value("limit").toUInt(&isNumber);
    // A limit of 5000 gives 1000, and a missing or unreadable one gives 100. The cap is applied
    // while the number is unsigned, as 4000000000 would not fit an int.
    return isNumber ? static_cast<int>(std::min<uint>(limit, maxPageSize)) : defaultPageSize;
}

/// Only the newest first can be asked for, and any other order is that of making, as in deploy/gate.js.
bool isNewestFirst(const Request& request)
{
    return request.query.value("order") == "-createdAt";
}

QJsonObject found(const std::optional<QJsonObject>& record)
{
    if (!record)
        refuse(Code::NotFound, "Object not found.");
    return *record;
}

QJsonObject receiptFor(const QJsonObject& record)
{
    return {{"objectId", record["objectId"]}, {"createdAt", record["createdAt"]}};
}

/// A user's record as the reader gets it. The address is for its owner alone.
QJsonObject userAsSeenBy(const QString& readerId, QJsonObject user)
{
    const QString id = user.value("objectId").toString();
    // A reader without a session has an empty id and so gets no address.
    if (id != readerId)
        user.remove("email");
    user["ACL"] =
        QJsonObject{{"*", QJsonObject{{"read", true}}}, {id, QJsonObject{{"read", true}, {"write", true}}}};
    return user;
}

} // namespace

/// What a request comes to: a reply, or a hash to make off the event loop and then the step that makes the
/// reply with it, in a transaction of its own.
struct Backend::Outcome {
    Outcome(Reply reply) : reply(std::move(reply)) {}
    Outcome(std::function<QString()> hash, std::function<Reply(const QString& hash)> then)
        : hash(std::move(hash)), then(std::move(then))
    {}

    Reply reply;
    // Empty when the reply is ready, which is how serve() tells the two cases apart. It runs off
    // the event loop, so it holds copies and leaves the store alone.
    std::function<QString()> hash;
    std::function<Reply(const QString& hash)> then;
};

/// A request that has been let in.
struct Backend::Call {
    // Refers to the caller's request, which may be gone when a second step runs, so such a step
    // copies what it needs instead of capturing the Call.
    const Request& request;
    /// What its path names: a user, or a class and perhaps an object.
    QStringList names;
    QJsonObject fields;
    QString token;
    /// Whose session the token is.
    QString userId;
};

// hashing reads the member options, because givenOptions has been moved from by then; this relies
// on options being declared before hashing.
Backend::Backend(Store& store, Options givenOptions)
    : store(store), options(std::move(givenOptions)), hashing(options.hashing)
{}

void Backend::serve(const Exchange& exchange)
{
    const Request& request = exchange.request;
    // Photos are answered before route(), so they need no key headers.
    if (const auto names = matchRoute(request, "GET", "1/files/" + options.appId + "/*")) {
        const std::optional<QByteArray> photo = store.file(names->first());
        return exchange.answer(photo ? Reply{200, *photo, "image/jpeg"}
                                     : Reply{404, "File not found.", "text/plain"});
    }

    // This transaction ends before the hashing starts, so that a slow hash does not hold it open.
    Outcome outcome = inTransaction([&] { return route(request); });
    if (!outcome.hash)
        return exchange.answer(outcome.reply);
    // A sender that has gone by the time a thread is free costs no hash.
    hashing.hash(lifetime, std::move(outcome.hash), exchange.isOpen,
                 [this, exchange, then = std::move(outcome.then),
                  inHand = exchange.keepInHand ? exchange.keepInHand() : nullptr](const QString& hash) {
                     // inHand is captured only to be held: the request counts as in hand until
                     // this callback is destroyed.
                     handleStep(exchange, [&] {
                         exchange.answer(inTransaction([&] { return Outcome(then(hash)); }).reply);
                     });
                 });
}

Backend::Outcome Backend::inTransaction(const std::function<Outcome()>& step)
{
    try {
        std::optional<Outcome> outcome;
        // A refusal has to leave store.transaction() as an exception and is caught outside it, so
        // that a refused request does not end as a finished transaction.
        store.transaction([&] { outcome = step(); });
        return *outcome;
    } catch (const Refusal& refusal) {
        return refusal.reply;
    }
}

QString Backend::addPhoto(const QByteArray& bytes)
{
    return QStringList{options.host, "1", "files", options.appId, store.addFile(bytes)}.join('/');
}

Backend::Outcome Backend::route(const Request& request)
{
    struct Route {
        const char* method;
        const char* path;
        Outcome (Backend::*serve)(const Call&);
        const char* table = "nothing";
    };
    static const std::vector<Route> routes = {
        {"POST", "1/users", &Backend::signUp, "signUp"},
        {"GET", "1/login", &Backend::logIn, "logIn"},
        {"GET", "1/users", &Backend::listUsers, "listing"},
        {"GET", "1/users/*", &Backend::getUser},
        {"PUT", "1/users/*", &Backend::updateUser, "profile"},
        {"POST", "1/requestPasswordReset", &Backend::resetPassword, "passwordReset"},
        {"POST", "1/classes/MailBox", &Backend::createObject, "mailBox"},
        {"POST", "1/classes/*", &Backend::createObject, "mail"},
        {"GET", "1/classes/*", &Backend::listObjects, "listing"},
        {"GET", "1/classes/*/*", &Backend::getObject},
        {"PUT", "1/classes/*/*", &Backend::updateObject, "markRead"},
        {"POST", "1/files/photo.jpg", &Backend::upload},
    };

    if (request.header("X-Parse-Application-Id") != options.appId.toUtf8() ||
        request.header("X-Parse-REST-API-Key") != options.restKey.toUtf8())
        refuse(403, "unauthorized");

    for (const Route& route : routes) {
        if (!matchRoute(request, route.method, route.path))
            continue;

        // For 1/classes/MailBox/abc the names are MailBox and abc; for 1/users there are none.
        Call call{.request = request, .names = request.segments.mid(2)};
        if ((request.segments[1] == "classes" && !isOpenTo(request.method, call.names[0])) ||
            request.path == "/1/users/me" || (request.method != "GET" && !request.query.isEmpty()))
            forbid();
        // An upload's body is raw bytes rather than JSON, so neither the parsing nor its size
        // limit applies.
        if (route.serve != &Backend::upload)
            call.fields = fieldsOf(request, route.table);
        // A log-in ignores the session header, so a token that is no longer valid cannot keep a
        // member from logging in again.
        if (route.serve != &Backend::logIn)
            identify(call);
        return (this->*route.serve)(call);
    }
    forbid();
}

void Backend::identify(Call& call)
{
    call.token = call.request.header("X-Parse-Session-Token");
    // No token is no error: the call goes on with an empty userId, and updateUser() is left to
    // refuse it.
    if (call.token.isEmpty())
        return;
    call.userId = store.sessionOwner(call.token);
    if (call.userId.isEmpty())
        refuse(Code::InvalidSession, "Invalid session token");
}

// Called before the hash, to refuse early, and again after it, inside the transaction that adds
// the user. The address may be empty and is then not checked.
void Backend::checkNewUser(const QJsonObject& fields)
{
    const QString email = fields.value("email").toString();
    if (store.isUsernameTaken(fields.value("username").toString()))
        refuse(Code::UsernameTaken, "Account already exists for this username.");
    if (!email.isEmpty() && !email.contains(QRegularExpression("^.+@.+$")))
        refuse(Code::InvalidEmail, "Email address format is invalid.");
    if (!email.isEmpty() && store.isEmailTaken(email))
        refuse(Code::EmailTaken, "Account already exists for this email address.");
}

Backend::Outcome Backend::signUp(const Call& call)
{
    QJsonObject fields = call.fields;
    // take() removes the password from the fields, so that addUser() gets only its hash.
    const QString password = fields.take("password").toString();
    if (fields.value("username").toString().isEmpty())
        refuse(Code::UsernameMissing, "bad or missing username");
    if (password.isEmpty())
        refuse(Code::PasswordMissing, "password is required");
    checkNewUser(fields);

    // The rounds are read here, before the first function is handed to another thread, where it
    // must not use the store.
    return {[password, rounds = store.passwordRounds()] { return hashPassword(password, rounds); },
            [this, fields](const QString& hash) {
                // Another sign-up may have taken the name or the address while this one was hashed.
                checkNewUser(fields);
                QJsonObject receipt = receiptFor(store.addUser(fields, hash));
                receipt.insert("sessionToken", store.addSession(receipt.value("objectId").toString()));
                return jsonReply(201, receipt);
            }};
}

Backend::Outcome Backend::logIn(const Call& call)
{
    const QString username = call.fields["username"].toString();
    const QString password = call.fields["password"].toString();
    if (username.isEmpty())
        refuse(Code::UsernameMissing, "username/email is required.");
    if (password.isEmpty())
        refuse(Code::PasswordMissing, "password is required.");
    const std::optional<Store::Account> account = store.account(username);
    if (!account || account->passwordHash.isEmpty())
        refuseLogIn();

    // hashAs() is given the stored hash so that the same password yields the same text, which the
    // second step compares.
    return {[password, earlier = account->passwordHash] { return hashAs(password, earlier); },
            [this, account = *account](const QString& hash) {
                // Looked up again, as the user may have gone while the password was hashed.
                const std::optional<QJsonObject> user = store.find(Store::userClass, account.id);
                if (hash != account.passwordHash || !user)
                    refuseLogIn();
                QJsonObject own = userAsSeenBy(account.id, *user);
                own["sessionToken"] = store.addSession(account.id);
                return jsonReply(200, own);
            }};
}

Backend::Outcome Backend::listUsers(const Call& call)
{
    QJsonArray results;
    for (const QJsonObject& user :
         store.list(Store::userClass, pageSize(call.request), isNewestFirst(call.request)))
        results << userAsSeenBy(call.userId, user);
    return jsonReply(200, QJsonObject{{"results", results}});
}

Backend::Outcome Backend::getUser(const Call& call)
{
    QJsonObject user = userAsSeenBy(call.userId, found(store.find(Store::userClass, call.names[0])));
    // Only the member's own record carries the token, the one that came in the header; no new
    // session is made.
    if (call.names[0] == call.userId)
        user["sessionToken"] = call.token;
    return jsonReply(200, user);
}

Backend::Outcome Backend::updateUser(const Call& call)
{
    if (call.names[0] != call.userId)
        refuse(Code::NotOwner, "Permission denied");
    return update(Store::userClass, call.userId, call.fields);
}

Backend::Outcome Backend::resetPassword(const Call& call)
{
    if (call.fields["email"].toString().isEmpty())
        refuse(Code::EmailMissing, "you must provide an email");
    // No account is looked up, so the reply is the same whether or not one has this address.
    options.print("A password reset was asked for. The local services send no mail.");
    return jsonReply(200, QJsonObject());
}

Backend::Outcome Backend::createObject(const Call& call)
{
    if (!isName(call.names[0]))
        refuse(Code::InvalidClassName, "schema class name does not revalidate");
    return jsonReply(201, receiptFor(store.add(call.names[0], call.fields)));
}

Backend::Outcome Backend::listObjects(const Call& call)
{
    QJsonArray results;
    std::ranges::copy(store.list(call.names[0], pageSize(call.request), isNewestFirst(call.request)),
                      std::back_inserter(results));
    return jsonReply(200, QJsonObject{{"results", results}});
}

Backend::Outcome Backend::getObject(const Call& call)
{
    return jsonReply(200, found(store.find(call.names[0], call.names[1])));
}

Backend::Outcome Backend::updateObject(const Call& call)
{
    return update(call.names[0], call.names[1], call.fields);
}

Backend::Outcome Backend::upload(const Call& call)
{
    if (call.request.body.isEmpty())
        refuse(Code::InvalidFile, "Invalid file upload.");
    const QString url = addPhoto(call.request.body);
    // The name is what follows the last slash of the address, the one that addFile() gave.
    return jsonReply(201, QJsonObject{{"url", url}, {"name", url.section('/', -1)}});
}

Reply Backend::update(const QString& className, const QString& objectId, const QJsonObject& fields)
{
    // A missing object ends the request here with 404, so updatedAt is read only from a record
    // that exists.
    const QJsonObject record = found(store.update(className, objectId, fields));
    return jsonReply(200, QJsonObject{{"updatedAt", record["updatedAt"]}});
}

} // namespace services
