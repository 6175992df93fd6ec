#pragma once

#include "services/exchange.h"

#include <memory>

namespace services {

/// Serves HTTP on the loopback address. Each connection has a thread that only reads and writes; requests
/// are handled one at a time by Qt's event loop, on the thread that made the server.
class HttpServer {
public:
    using Handler = std::function<void(Exchange)>;

    static constexpr qsizetype maxBodySize = 20 * 1024 * 1024;

    /// Listens on a port, or with 0 on a free one. Throws std::runtime_error if it cannot.
    HttpServer(quint16 port, Handler handler);
    ~HttpServer();

    quint16 port() const;

private:
    class Listener;

    std::unique_ptr<Listener> listener;
};

} // namespace services
