#pragma once

#include "services/exchange.h"

#include <chrono>
#include <memory>

namespace services {

/// What a server allows each client.
struct ServerLimits {
    /// How long a connection may wait to begin a request, from its acceptance or from its last reply, and
    /// then how long it has to send the rest of the request's head; one that is slower is closed. The same
    /// time bounds each wait for more of a body, for room to write more of a reply, and for a client to close
    /// after the last reply.
    std::chrono::milliseconds headTimeout = std::chrono::seconds(5);
    /// Connections served at once; more wait to be accepted. Each takes a thread and two descriptors, of
    /// which a process often has only 1024.
    std::size_t maxConnections = 400;
};

/// Serves HTTP on the loopback address. Each connection has a thread that only reads and writes; requests
/// are handled one at a time by Qt's event loop, on the thread that made the server. One whose handler
/// throws is answered with a 500, as handleStep() does.
class HttpServer {
public:
    using Handler = std::function<void(Exchange)>;

    static constexpr qsizetype maxBodySize = 20 * 1024 * 1024;

    /// Listens on a port, or with 0 on a free one. Throws std::runtime_error if it cannot.
    HttpServer(quint16 port, Handler handler, ServerLimits limits = {});
    ~HttpServer();

    quint16 port() const;

private:
    class Listener;

    std::unique_ptr<Listener> listener;
};

} // namespace services
