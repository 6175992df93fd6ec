#pragma once

#include "services/exchange.h"
#include "services/store.h"

namespace services {

/// Where the services' log lines go.
using Printer = std::function<void(const QString& line)>;

/// The stand-in for the real backend of deploy/: the requests that the app makes, answered and refused as
/// they are there.
class Backend {
public:
    struct Options {
        /// The address under which photos are served.
        QString host;
        QString appId;
        QString restKey;
        Printer print;
    };

    Backend(Store& store, Options options) : store(store), options(std::move(options)) {}

    /// Answers a request for a path below /1/. One that is refused changes nothing.
    Reply replyTo(const Request& request);

    /// Keeps a photo and returns the address that serves it.
    QString addPhoto(const QByteArray& bytes);

private:
    struct Call;

    Reply route(const Request& request);
    void identify(Call& call);
    Reply signUp(const Call& call);
    Reply logIn(const Call& call);
    Reply listUsers(const Call& call);
    Reply getUser(const Call& call);
    Reply updateUser(const Call& call);
    Reply resetPassword(const Call& call);
    Reply createObject(const Call& call);
    Reply listObjects(const Call& call);
    Reply getObject(const Call& call);
    Reply updateObject(const Call& call);
    Reply upload(const Call& call);
    Reply update(const QString& className, const QString& objectId, const QJsonObject& fields);

    Store& store;
    Options options;
};

} // namespace services
