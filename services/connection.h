#pragma once

#include "services/exchange.h"

#include <thread>

namespace services {

/// An accepted socket and the thread that speaks HTTP on it. Both callbacks run on that thread.
class Connection {
public:
    using RequestListener = std::function<void(const Exchange&)>;

    Connection(int socket, RequestListener onRequest, std::function<void()> onClosed);

    /// Hangs up, if the other side has not.
    ~Connection();

private:
    int socket;
    std::thread thread;
};

} // namespace services
