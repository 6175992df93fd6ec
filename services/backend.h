#pragma once

#include "services/exchange.h"
#include "services/hashing.h"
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
        PasswordHashing::Options hashing;
    };

    Backend(Store& store, Options options);

    /// Answers a request for a path below /1/. One that is refused changes nothing. A sign-up or a log-in is
    /// answered once its password is hashed, which is done off the event loop.
    void serve(const Exchange& exchange);

    /// The passwords that are being hashed or wait to be.
    int hashesUnderWay() const { return hashing.underWay(); }

    /// Keeps a photo and returns the address that serves it.
    QString addPhoto(const QByteArray& bytes);

private:
    struct Call;
    struct Outcome;

    Outcome inTransaction(const std::function<Outcome()>& step);
    Outcome route(const Request& request);
    void identify(Call& call);
    void checkNewUser(const QJsonObject& fields);
    Outcome signUp(const Call& call);
    Outcome logIn(const Call& call);
    Outcome listUsers(const Call& call);
    Outcome getUser(const Call& call);
    Outcome updateUser(const Call& call);
    Outcome resetPassword(const Call& call);
    Outcome createObject(const Call& call);
    Outcome listObjects(const Call& call);
    Outcome getObject(const Call& call);
    Outcome updateObject(const Call& call);
    Outcome upload(const Call& call);
    Reply update(const QString& className, const QString& objectId, const QJsonObject& fields);

    Store& store;
    Options options;
    platform::Lifetime lifetime;
    PasswordHashing hashing;
};

} // namespace services
