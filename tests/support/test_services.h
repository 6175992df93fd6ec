#pragma once

#include "platform/network/settings.h"
#include "services/exchange.h"

#include <QTemporaryDir>

#include <list>

namespace services {
class HttpServer;
class LocalServices;
} // namespace services
class RealBackend;

/// All the fields of a table of deploy/fields.json, with each text as long as it may be.
QJsonObject atItsLimits(QJsonObject table);

/// The local services for one test: empty, on a free loopback port, in a temporary folder. They answer only
/// while Qt's events are processed, which settle() and waitUntil() do.
///
/// Under `./test --real-backend`, which runs the suites whose names begin with AnyBackend, the backend is the
/// real one, emptied for each test. Its requests are then neither logged nor open to faults, and its
/// records can hold only what the app could have sent.
class TestServices {
public:
    /// What becomes of the requests that a rule matches, as in `next("PUT", "/1/users").fail(500)`.
    class Fault {
    public:
        /// Refuses with a status and an `error` text.
        void fail(int status);

        /// Answers with a body, whatever was asked.
        void answer(const QByteArray& body, int status = 200);

        /// Hangs up without serving the request.
        void drop() { answer({}, 0); }

        /// Serves the request, but hangs up in place of the reply.
        void dropReply() { kind = Kind::DropReply; }

        /// Leaves the request unserved until it is released.
        void stall() { kind = Kind::Stall; }

        /// Serves the request at once, but keeps the reply back until it is released.
        void stallReply() { kind = Kind::StallReply; }

    private:
        friend class TestServices;
        enum class Kind { Answer, DropReply, Stall, StallReply };

        QByteArray method;
        QString pathPrefix;
        bool isOnce = false;
        Kind kind = Kind::Answer;
        services::Reply reply;
    };

    TestServices();
    ~TestServices();

    /// What an app needs to reach these services.
    platform::Settings settings() const { return settings_; }

    /// The same as a file, for the real program.
    QString settingsFile() const;

    /// Processes Qt's events until each request of these clients is answered or stalled, and each of their
    /// subscribers is held with nothing left to deliver. No test clock moves, so what waits for a time-out or
    /// a retry goes on waiting. With nothing to wait for it processes no events. Throws after a minute.
    void settle(const std::vector<platform::HttpClient*>& clients);

    // Records and messages. These calls are not in the log, and no fault touches them.

    /// Adds a user whose name is also its address, and returns its objectId.
    QString addUser(const QString& username, const QString& password, QJsonObject fields = {});

    /// Adds users with the fields that the function gives for 0 and up, and returns their objectIds. One
    /// without a `username` is called member0@example.test and so on.
    QStringList addUsers(int count, const std::function<QJsonObject(int index)>& fields);

    /// Writes texts into a user's record past the rules of both backends, as they may have been written under
    /// earlier limits or by another client. A field of the real backend's has to be in use already.
    void writeIntoUser(const QString& username, const QJsonObject& texts);

    /// A user's record. Throws if there is none.
    QJsonObject user(const QString& username);

    /// Logs a user in and returns the session token.
    QString sessionToken(const QString& username, const QString& password);

    /// Stores a photo and returns its address.
    QString upload(const QByteArray& bytes);

    /// The same address on a host of its own, which serves what the local services do and shares their log
    /// and faults.
    QString onAnotherHost(const QString& url);

    /// The photo that the local backend serves at an address.
    std::optional<QByteArray> photoAt(const QString& url);

    /// Adds an object to a class and returns its objectId.
    QString addObject(const QString& className, const QJsonObject& fields);

    /// Adds objects with the fields that the function gives for 0 and up, and returns their objectIds.
    QStringList addObjects(const QString& className, int count,
                           const std::function<QJsonObject(int index)>& fields);

    /// The objects of a class, oldest first. The real backend does not give away flag reports.
    QList<QJsonObject> objects(const QString& className);

    /// Publishes as a stranger would.
    void publish(const QString& channel, const QJsonValue& message);

    // What the clients did.

    /// The requests that have come, in order: all, or those with a method ("" for any) and start of path.
    QList<services::Request> requests(const QByteArray& method = {}, const QString& pathPrefix = {}) const;

    /// The `msgtext` of each message that a client has published on a channel.
    QStringList published(const QString& channel) const { return publishedTexts.value(channel); }

    /// Forgets the requests and publications so far.
    void clearLog();

    // Faults. The oldest rule that matches a request decides; an empty method matches any. When it is hung up
    // on, Qt may repeat a request that makes no record, and each repeat counts as a request like any other.

    /// A rule for the next matching request only.
    [[nodiscard]] Fault& next(const QByteArray& method, const QString& pathPrefix);

    /// A rule for all matching requests from now on.
    [[nodiscard]] Fault& every(const QByteArray& method, const QString& pathPrefix);

    /// Ends all rules. What is stalled stays so.
    void clearFaults() { faults.clear(); }

    /// How many requests and replies are stalled.
    int stalledCount() const { return static_cast<int>(stalled.size()); }

    /// Lets one of them go on, counted from the oldest, and returns its request. Its client learns of it in
    /// settle().
    services::Request release(int index = 0);

    /// Lets all of them go on, oldest first.
    void releaseAll();

    /// Hangs up on every request that is waiting, such as those of subscribers.
    void dropConnections();

private:
    void receive(services::Exchange exchange);
    void apply(const Fault& fault, services::Exchange exchange);
    QStringList addMany(int count, const std::function<QString(int index)>& add);

    QTemporaryDir folder;
    std::unique_ptr<services::LocalServices> local;
    std::unique_ptr<RealBackend> real;
    platform::Settings settings_;
    QList<services::Request> log;
    QMap<QString, QStringList> publishedTexts;
    std::list<Fault> faults;
    QList<std::pair<services::Request, platform::Callback>> stalled;
    QMap<platform::HttpClient::RequestId, services::Exchange> unanswered;
    std::list<services::HttpServer> otherHosts;
};
