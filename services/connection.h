#pragma once

#include "services/exchange.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace services {

/// An accepted socket and the thread that speaks HTTP on it. The callbacks run on that thread.
class Connection {
public:
    /// Gets each request, and a call to make once its handler has returned, answered or not.
    using RequestListener = std::function<void(const Exchange&, const std::function<void()>& handled)>;

    /// Closes the socket after a head that takes longer than the time-out, and is told once it has closed it.
    Connection(int socket, std::chrono::milliseconds headTimeout, RequestListener onRequest,
               std::function<void()> onClosed);

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Hangs up, if the socket is still open, and waits for the thread.
    ~Connection();

private:
    std::mutex mutex;
    /// -1 once closed.
    int socket;
    std::thread thread;
};

} // namespace services
