#pragma once

#include "services/backend.h"
#include "services/http_server.h"
#include "services/messaging.h"

namespace services {

/// The backend and the messaging service on one loopback port, served by Qt's event loop. Passwords are
/// hashed on threads of their own.
class LocalServices {
public:
    struct Options {
        /// An existing folder. It keeps the records, the keys and the port from one start to the next.
        QString dataDir;
        /// 0 for the folder's own port, or on its first start for a free one.
        quint16 port = 0;
        StoreOptions store;
        Printer print = [](const QString&) {};
        PasswordHashing::Options hashing;
        /// Gets every request in place of serve(), and may pass it on.
        HttpServer::Handler intercept;
    };

    /// Starts listening. Throws std::runtime_error, with one line for the user, if it cannot.
    explicit LocalServices(const Options& options);

    /// Where both services are.
    QString address() const;

    /// Writes the settings with which the app reaches the services.
    void writeSettings(const QString& path);

    /// Hands a request to the service that it is meant for.
    void serve(const Exchange& exchange);

    Store& store() { return store_; }
    Backend& backend() { return backend_; }
    Messaging& messaging() { return messaging_; }

private:
    quint16 choosePort(quint16 asked);
    QString key(const QString& name);

    Store store_;
    HttpServer server;
    Backend backend_;
    Messaging messaging_;
};

} // namespace services
