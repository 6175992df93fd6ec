#include "services/http_server.h"

#include "services/connection.h"

#include "platform/loop/inbox.h"

#include <list>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace services {

/// Accepts connections on a thread of its own, as many at once as the limits allow. Those beyond wait in the
/// socket's queue rather than being refused, and one that closes frees its place at once.
class HttpServer::Listener {
public:
    Listener(quint16 port, Handler handler, const ServerLimits& limits)
        : handler(std::move(handler)),
          limits(limits),
          listening(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    {
        const int on = 1;
        ::setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const sockaddr_in address{
            .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {.s_addr = htonl(INADDR_LOOPBACK)}};
        if (listening < 0 || wakeUp < 0 ||
            ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listening, SOMAXCONN) != 0) {
            const std::string reason = std::generic_category().message(errno);
            ::close(listening);
            ::close(wakeUp);
            throw std::runtime_error("Cannot listen on port " + std::to_string(port) + ": " + reason + '.');
        }
        acceptor = std::thread([this] { acceptAll(); });
    }

    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    ~Listener()
    {
        {
            const std::scoped_lock lock(mutex);
            isStopping = true;
        }
        wake();
        acceptor.join();
        Connections all;
        {
            const std::scoped_lock lock(mutex);
            all = std::move(connections);
        }
        // Each hangs up and waits for its thread, which takes the lock to say it has closed.
        all.clear();
        ::close(listening);
        ::close(wakeUp);
    }

    quint16 port() const
    {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size);
        return ntohs(address.sin_port);
    }

private:
    using Connections = std::list<std::unique_ptr<Connection>>;

    /// When the process runs out of descriptors, how long to wait before accepting again.
    static constexpr int pauseMilliseconds = 100;

    void acceptAll()
    {
        bool isPaused = false;
        for (;;) {
            std::unique_lock lock(mutex);
            if (isStopping)
                return;
            Connections done;
            for (const auto place : std::exchange(closed, {}))
                done.splice(done.end(), connections, place);
            const bool isFull = connections.size() >= limits.maxConnections;
            lock.unlock();
            done.clear();

            std::array<pollfd, 2> events{{{.fd = wakeUp, .events = POLLIN},
                                          {.fd = isFull || isPaused ? -1 : listening, .events = POLLIN}}};
            TEMP_FAILURE_RETRY(::poll(events.data(), events.size(), isPaused ? pauseMilliseconds : -1));
            eventfd_t count = 0;
            if ((events[0].revents & POLLIN) != 0)
                ::eventfd_read(wakeUp, &count);
            isPaused = (events[1].revents & POLLIN) != 0 && !accept();
        }
    }

    /// Tells whether it can go on accepting.
    bool accept()
    {
        const int socket = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            return errno != EMFILE && errno != ENFILE && errno != ENOBUFS && errno != ENOMEM;

        const std::scoped_lock lock(mutex);
        const auto place = connections.emplace(connections.end());
        *place = std::make_unique<Connection>(
            socket, limits.headTimeout,
            [this](const Exchange& exchange, const std::function<void()>& handled) {
                requests.post([this, exchange, handled] {
                    handleStep(exchange, [&] { handler(exchange); });
                    handled();
                });
            },
            [this, place] {
                const std::scoped_lock lock(mutex);
                closed.push_back(place);
                wake();
            });
        return true;
    }

    void wake() { ::eventfd_write(wakeUp, 1); }

    Handler handler;
    ServerLimits limits;
    int listening;
    int wakeUp = ::eventfd(0, EFD_CLOEXEC);
    std::mutex mutex;
    Connections connections;
    /// Those of the connections that have closed.
    std::vector<Connections::iterator> closed;
    bool isStopping = false;
    /// Where the connections' threads hand their requests to the thread that made the server.
    platform::Inbox requests;
    std::thread acceptor;
};

HttpServer::HttpServer(quint16 port, Handler handler, ServerLimits limits)
    : listener(std::make_unique<Listener>(port, std::move(handler), limits))
{}

HttpServer::~HttpServer() = default;

quint16 HttpServer::port() const
{
    return listener->port();
}

} // namespace services
