/*
 * Serves the app's requests within the test's process, and lets a test prepare records, look at
 * them and disturb the traffic. An exchange comes in through receive, which logs it and hands it
 * to the first fault that matches, or else to the local services. Stalled work waits in a list
 * until it is released. The methods for records use the local store directly, or a real backend if
 * the environment names one, whose host and keys then replace the local ones in the settings.
 */
#include "tests/support/test_services.h"

#include "services/local_services.h"
#include "services/secrets.h"
#include "tests/support/real_backend.h"
#include "tests/support/wait_until.h"

#include <QJsonDocument>
#include <QSettings>

using services::Exchange;
using services::Reply;
using services::Request;
using services::Store;

namespace {

// An empty method matches every method, and an empty prefix every path. The prefix may end within
// a name, so /classes/Post also matches /classes/PostLike.
bool matches(const Request& request, const QByteArray& method, const QString& pathPrefix)
{
    return (method.isEmpty() || request.method == method) && request.path.startsWith(pathPrefix);
}

platform::BackendRequest post(const QStringList& path, const QJsonObject& fields)
{
    return {.method = "POST",
            .path = path,
            .contentType = "application/json",
            .body = QJsonDocument(fields).toJson()};
}

// Asks once, for at most 1000 records.
QList<QJsonObject> listAll(RealBackend& backend, const QStringList& path)
{
    QList<QJsonObject> records;
    for (const QJsonValue record :
         backend.call({.path = path, .query = {{"limit", "1000"}}}).value("results").toArray())
        records << record.toObject();
    return records;
}

QString idOf(const QJsonObject& record)
{
    return record["objectId"].toString();
}

} // namespace

// Like answer, this only fills in the reply, which apply uses for the kind Answer alone.
void TestServices::Fault::fail(int status)
{
    reply = services::jsonReply(status, QJsonObject{{"error", "The service failed."}});
}

void TestServices::Fault::answer(const QByteArray& body, int status)
{
    reply = {.status = status, .body = body};
}

TestServices::TestServices()
    : local(std::make_unique<services::LocalServices>(services::LocalServices::Options{
          .dataDir = folder.path(),
          .store = {.passwordRounds = 1, .waitsForDisk = false},
          .intercept = [this](Exchange exchange) { receive(std::move(exchange)); }})),
      real(RealBackend::fromEnvironment())
{
    // A message without msgtext adds an empty text, so the list keeps one entry for each published
    // message.
    local->messaging().onPublished = [this](const QString& channel, const QJsonValue& message) {
        publishedTexts[channel] << message["msgtext"].toString();
    };
    local->writeSettings(settingsFile());
    if (real) {
        // The QSettings writes its changes at the latest when it is destroyed, so this block has
        // to end before loadSettings reads the file. The other entries that the local services
        // wrote stay as they are.
        QSettings file(settingsFile(), QSettings::IniFormat);
        file.setValue("production/host", real->settings().host.toString());
        file.setValue("production/APPID", real->settings().APPID);
        file.setValue("production/RESTAPIKEY", real->settings().RESTAPIKEY);
    }
    settings_ = platform::loadSettings(settingsFile());
}

TestServices::~TestServices() = default;

QString TestServices::settingsFile() const
{
    return folder.filePath("settings.ini");
}

// Waits until each request that the clients have under way is held open here. A stalled request
// therefore counts as settled, and a test can look at the app while it hangs. A client without
// requests is settled too.
void TestServices::settle(const std::vector<platform::HttpClient*>& clients)
{
    // Both sides change only in events of this thread, and a client's next request is under way before the
    // completion of its last one returns, so no moment in between looks settled.
    const auto isWaitingHere = [this](const QByteArray& id) {
        return unanswered.contains(id) && unanswered[id].isOpen();
    };
    const auto isSettled = [&](const auto* client) {
        return std::ranges::all_of(client->underWay(), isWaitingHere);
    };
    // A request whose password is being hashed is still in the services' hands.
    waitUntil(
        [&] { return std::ranges::all_of(clients, isSettled) && local->backend().hashesUnderWay() == 0; },
        "the network to settle");
}

// Replaces each number by a text of that many letters, so 5 becomes xxxxx, and leaves other values
// alone. The table is a copy, so the caller's stays unchanged.
QJsonObject atItsLimits(QJsonObject table)
{
    for (QJsonValueRef rule : table) {
        if (rule.isDouble())
            rule = QString(rule.toInt(), 'x');
    }
    return table;
}

// Returns the new user's objectId. A username with an @ also becomes the email, in place of one
// given in the fields. For the real backend, take moves the username and email out of the fields,
// so that the update carries only the rest; an email that is absent stays out of the request.
QString TestServices::addUser(const QString& username, const QString& password, QJsonObject fields)
{
    fields["username"] = username;
    if (username.contains('@'))
        fields["email"] = username;
    if (!real)
        return idOf(local->store().addUser(
            fields, services::hashPassword(password, local->store().passwordRounds())));

    // The real backend takes a profile only in an update.
    const QJsonObject user = real->call(post(
        {"users"},
        {{"username", fields.take("username")}, {"email", fields.take("email")}, {"password", password}}));
    platform::BackendRequest update = post({"users", idOf(user)}, fields);
    update.method = "PUT";
    // The change is made in the user's own session, which the reply to the sign-up brought.
    update.sessionToken = user["sessionToken"].toString();
    real->call(update);
    return idOf(user);
}

QStringList TestServices::addUsers(int count, const std::function<QJsonObject(int)>& fields)
{
    return addMany(count, [&](int index) {
        const QJsonObject given = fields(index);
        return addUser(given["username"].toString(QString("member%1@example.test").arg(index)), "password",
                       given);
    });
}

void TestServices::writeIntoUser(const QString& username, const QJsonObject& texts)
{
    const QString objectId = idOf(user(username));
    if (real)
        real->writeIntoUser(objectId, texts);
    else
        local->store().update(Store::userClass, objectId, texts);
}

QJsonObject TestServices::user(const QString& username)
{
    for (const QJsonObject& user : real ? listAll(*real, {"users"}) : local->store().list(Store::userClass)) {
        if (user["username"] == username)
            return user;
    }
    throw std::runtime_error("There is no user " + username.toStdString() + '.');
}

// Each local call adds a session. A wrong password throws on both paths: here when the hash does
// not match, and in call when the real backend refuses the login.
QString TestServices::sessionToken(const QString& username, const QString& password)
{
    if (!real) {
        const Store::Account account = local->store().account(username).value();
        if (!services::matchesHash(password, account.passwordHash))
            throw std::runtime_error("The password of " + username.toStdString() + " is another.");
        return local->store().addSession(account.id);
    }
    return real->call({.path = {"login"}, .query = {{"username", username}, {"password", password}}})
        .value("sessionToken")
        .toString();
}

QString TestServices::upload(const QByteArray& bytes)
{
    if (!real)
        return local->backend().addPhoto(bytes);
    return real
        ->call({.method = "POST", .path = {"files", "photo.jpg"}, .contentType = "image/jpeg", .body = bytes})
        .value("url")
        .toString();
}

// Only the port of the address changes. Requests to the added host pass through receive too, so
// they are logged and meet the same faults.
QString TestServices::onAnotherHost(const QString& url)
{
    const auto& host =
        otherHosts.emplace_back(0, [this](Exchange exchange) { receive(std::move(exchange)); });
    QUrl address(url);
    address.setPort(host.port());
    return address.toString();
}

// Looks up the last part of the address alone, so one ending in /files/a.jpg finds a.jpg, whatever
// its host or port.
std::optional<QByteArray> TestServices::photoAt(const QString& url)
{
    return local->store().file(url.section('/', -1));
}

QString TestServices::addObject(const QString& className, const QJsonObject& fields)
{
    return idOf(real ? real->call(post({"classes", className}, fields))
                     : local->store().add(className, fields));
}

QStringList TestServices::addObjects(const QString& className, int count,
                                     const std::function<QJsonObject(int)>& fields)
{
    return addMany(count, [&](int index) { return addObject(className, fields(index)); });
}

// Puts all additions to the local store into one transaction, and returns the ids in the order of
// the indexes. With a real backend each record is a request of its own, which the transaction does
// not cover.
QStringList TestServices::addMany(int count, const std::function<QString(int)>& add)
{
    QStringList ids;
    local->store().transaction([&] {
        for (int index = 0; index < count; ++index)
            ids << add(index);
    });
    return ids;
}

QList<QJsonObject> TestServices::objects(const QString& className)
{
    return real ? listAll(*real, {"classes", className}) : local->store().list(className);
}

void TestServices::publish(const QString& channel, const QJsonValue& message)
{
    local->messaging().publish(channel, message, "stranger");
}

// Filters a copy, so the log itself keeps every request.
QList<Request> TestServices::requests(const QByteArray& method, const QString& pathPrefix) const
{
    QList<Request> found = log;
    found.removeIf([&](const Request& request) { return !matches(request, method, pathPrefix); });
    return found;
}

// Faults and stalled requests stay in force.
void TestServices::clearLog()
{
    log.clear();
    publishedTexts.clear();
}

TestServices::Fault& TestServices::next(const QByteArray& method, const QString& pathPrefix)
{
    Fault& fault = every(method, pathPrefix);
    fault.isOnce = true;
    return fault;
}

// The caller completes the returned fault in place. Faults are tried in the order they were added,
// so an earlier one hides a later one that matches the same request, even one from next.
TestServices::Fault& TestServices::every(const QByteArray& method, const QString& pathPrefix)
{
    Fault& fault = faults.emplace_back();
    fault.method = method;
    fault.pathPrefix = pathPrefix;
    return fault;
}

Request TestServices::release(int index)
{
    if (index < 0 || index >= stalled.size())
        throw std::runtime_error("There is no such stalled request to release.");
    // The entry leaves the list before it goes on, so the list may change meanwhile. Those behind
    // it move up: after index 0 is released, the former 1 is the new 0.
    const auto [request, goOn] = stalled.takeAt(index);
    goOn();
    return request;
}

void TestServices::releaseAll()
{
    while (!stalled.isEmpty())
        release();
}

void TestServices::dropConnections()
{
    // values() makes a list of its own, so unanswered may change while the exchanges are being
    // answered.
    for (const Exchange& exchange : unanswered.values())
        exchange.answer({});
}

void TestServices::receive(Exchange exchange)
{
    // A request that Qt repeats has the same id, and takes the place of the one that was hung up on.
    const QByteArray id = exchange.request.header("User-Agent").split(' ').last();
    // Exchanges that have closed are dropped here, before the new one is entered, so the table
    // does not grow with each request.
    unanswered.removeIf([](const auto& entry) { return !entry.value().isOpen(); });
    unanswered[id] = exchange;
    log << exchange.request;

    const auto rule = std::ranges::find_if(faults, [&](const Fault& fault) {
        return matches(exchange.request, fault.method, fault.pathPrefix);
    });
    if (rule == faults.end())
        return local->serve(exchange);

    // The fault is passed by reference, so one that applies once is erased only after apply is
    // through with it.
    apply(*rule, std::move(exchange));
    if (rule->isOnce)
        faults.erase(rule);
}

// The kinds differ in whether the services act. For a POST that adds a record, Answer replies
// without adding it, and Stall adds it only on release. DropReply adds it but loses the reply, and
// StallReply adds it and holds back the reply. What Stall releases goes straight to the services,
// past the faults.
void TestServices::apply(const Fault& fault, Exchange exchange)
{
    // Kept apart because two of the cases put a wrapper in exchange.answer, which still needs the
    // way to the client.
    const auto answer = exchange.answer;
    switch (fault.kind) {
    case Fault::Kind::Answer:
        return answer(fault.reply);
    case Fault::Kind::Stall:
        return stalled.append({exchange.request, [this, exchange] { local->serve(exchange); }});
    case Fault::Kind::DropReply:
        exchange.answer = [answer](const Reply&) { answer({}); };
        return local->serve(exchange);
    case Fault::Kind::StallReply:
        exchange.answer = [this, request = exchange.request, answer](const Reply& reply) {
            stalled.append({request, [answer, reply] { answer(reply); }});
        };
        return local->serve(exchange);
    }
}
