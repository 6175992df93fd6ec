#include "services/connection.h"

#include "services/http_server.h"

#include <httplib.h>

#include <optional>

#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>

namespace services {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t maxHeadSize = 64 * 1024;

/// A blocking socket that is read through a buffer, since httplib takes a request's head byte by byte.
class SocketStream : public httplib::Stream {
public:
    /// Gives up a write that makes no progress for so long.
    SocketStream(int descriptor, std::chrono::milliseconds patience) : descriptor(descriptor)
    {
        const int on = 1;
        ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const timeval limit{.tv_sec = patience.count() / 1000, .tv_usec = patience.count() % 1000 * 1000};
        ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    }

    /// Ends the stream after so many more bytes.
    void allow(std::size_t size) { allowance = size; }

    /// Ends the stream if more bytes are wanted and none have come by then.
    void expectBy(Clock::time_point time) { deadline = time; }

    /// Waits until the deadline for more bytes, and tells whether any have come.
    bool hasMore() { return !unread.empty() || fill(); }

    /// Whether the stream has ended at its deadline, or a write has run out of patience.
    bool isLate() const { return isLate_; }

    ssize_t read(char* data, size_t size) override
    {
        if (allowance == 0 || (unread.empty() && !fill()))
            return 0;
        const std::size_t count = unread.copy(data, std::min(size, allowance));
        unread.remove_prefix(count);
        allowance -= count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* data, size_t size) override
    {
        const ssize_t count = ::send(descriptor, data, size, MSG_NOSIGNAL);
        isLate_ = isLate_ || (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
        return count;
    }

    /// Says that no more is coming and waits, until the deadline, for the other side to close. Closing over
    /// unread bytes would reset the connection and lose the last reply.
    void finish()
    {
        ::shutdown(descriptor, SHUT_WR);
        while (fill()) {
        }
    }

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    void get_remote_ip_and_port(std::string&, int&) const override {}
    void get_local_ip_and_port(std::string&, int&) const override {}
    socket_t socket() const override { return descriptor; }

private:
    bool fill()
    {
        unread = {};
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd event{.fd = descriptor, .events = POLLIN};
        if (left <= 0 || TEMP_FAILURE_RETRY(::poll(&event, 1, static_cast<int>(left))) == 0) {
            isLate_ = true;
            return false;
        }
        const ssize_t count = TEMP_FAILURE_RETRY(::recv(descriptor, buffer.data(), buffer.size(), 0));
        unread = {buffer.data(), static_cast<std::size_t>(std::max<ssize_t>(count, 0))};
        return !unread.empty();
    }

    int descriptor;
    std::array<char, 16 * 1024> buffer{};
    std::string_view unread;
    std::size_t allowance = 0;
    Clock::time_point deadline;
    bool isLate_ = false;
};

/// Takes one reply from the thread that gives it to the thread that waits for it.
class PendingReply {
public:
    void give(const Reply& answer)
    {
        const std::scoped_lock lock(mutex);
        if (!isAwaited || reply)
            return;
        reply = answer;
        ::eventfd_write(signal, 1);
    }

    /// Says that the request is in hand for longer than its handler's call, until the token goes.
    std::shared_ptr<void> keepInHand(const std::shared_ptr<PendingReply>& self)
    {
        {
            const std::scoped_lock lock(mutex);
            ++inHand;
        }
        return {nullptr, [self](void*) { self->handled(); }};
    }

    /// Says that the request's handler has returned, or that a token of keepInHand() has gone.
    void handled()
    {
        const std::scoped_lock lock(mutex);
        --inHand;
        if (isAwaited)
            ::eventfd_write(signal, 1);
    }

    bool isOpen()
    {
        const std::scoped_lock lock(mutex);
        return isAwaited && !reply && (!isHungUp || inHand != 0);
    }

    /// Waits for the reply. Without one it gives up once the socket is closed, or once the sender has stopped
    /// sending and the request is no longer in hand. Until something is written to it, a sender that has hung
    /// up cannot be told from one that has only stopped sending and still reads.
    Reply await(int socket)
    {
        if (signal < 0)
            return {};
        for (;;) {
            std::array<pollfd, 2> events{
                {{.fd = signal, .events = POLLIN},
                 {.fd = socket, .events = static_cast<short>(isHungUp ? 0 : POLLRDHUP)}}};
            TEMP_FAILURE_RETRY(::poll(events.data(), events.size(), -1));
            eventfd_t count = 0;
            if ((events[0].revents & POLLIN) != 0)
                ::eventfd_read(signal, &count);

            const std::scoped_lock lock(mutex);
            isHungUp = isHungUp || (events[1].revents & POLLRDHUP) != 0;
            const bool isClosed = (events[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
            if (reply || isClosed || (isHungUp && inHand == 0)) {
                isAwaited = false;
                ::close(signal);
                return reply.value_or(Reply{});
            }
        }
    }

private:
    std::mutex mutex;
    int signal = ::eventfd(0, EFD_CLOEXEC);
    bool isAwaited = true;
    /// The handler's call, and each token of keepInHand() that lasts.
    int inHand = 1;
    bool isHungUp = false;
    std::optional<Reply> reply;
};

/// The requests of one connection. httplib parses them and writes the replies; its own routing is of no use,
/// as it neither reads the body of a GET nor notices a client that hangs up on a held request.
class Conversation : private httplib::Server {
public:
    Conversation(int socket, std::chrono::milliseconds headTimeout, Connection::RequestListener onRequest)
        : stream(socket, headTimeout), headTimeout(headTimeout), onRequest(std::move(onRequest))
    {
        set_keep_alive_max_count(std::numeric_limits<int>::max());
        set_pre_routing_handler([this](const httplib::Request& head, httplib::Response& response) {
            const Reply reply = replyTo(head);
            if (reply.status == 0)
                ::shutdown(stream.socket(), SHUT_RDWR);
            response.status = reply.status;
            response.set_content(reply.body.constData(), reply.body.size(), reply.contentType.toStdString());
            return HandlerResponse::Handled;
        });
    }

    void run()
    {
        // Compressing would cost far more than it saves on loopback.
        const auto simplify = [](httplib::Request& head) {
            head.headers.erase("Accept-Encoding");
            head.ranges.clear();
        };
        bool isClosed = false;
        do {
            wasReadWhole = false;
            stream.expectBy(Clock::now() + headTimeout);
            if (!stream.hasMore())
                break;
            // Counted from its first byte, so that no head that starts in time is cut short.
            stream.expectBy(Clock::now() + headTimeout);
            stream.allow(maxHeadSize);
        } while (process_request(stream, false, isClosed, simplify) && wasReadWhole && !isClosed);
        // A client that has been too slow gets no more time.
        if (!stream.isLate()) {
            stream.expectBy(Clock::now() + headTimeout);
            stream.finish();
        }
    }

private:
    Reply replyTo(const httplib::Request& head)
    {
        Request request{.method = QByteArray::fromStdString(head.method)};
        request.setTarget(QByteArray::fromStdString(head.target));
        for (const auto& [name, value] : head.headers) {
            // httplib passes the two ends of the connection as headers.
            if (!name.starts_with("REMOTE_") && !name.starts_with("LOCAL_"))
                request.headers[QByteArray::fromStdString(name).toLower()] = QByteArray::fromStdString(value);
        }

        bool isNumber = false;
        const qsizetype size = request.headers.value("content-length", "0").toLongLong(&isNumber);
        if (!isNumber || size < 0 || request.headers.contains("transfer-encoding"))
            return jsonReply(411, QJsonObject{{"error", "The request needs a Content-Length."}});
        if (size > HttpServer::maxBodySize)
            return jsonReply(413, QJsonObject{{"error", "The request is too large."}});
        wasReadWhole = readBody(request.body, size);
        if (!wasReadWhole)
            return jsonReply(400, QJsonObject{{"error", "The request is cut short."}});

        const auto pending = std::make_shared<PendingReply>();
        onRequest({.request = std::move(request),
                   .answer = [pending](const Reply& reply) { pending->give(reply); },
                   .isOpen = [pending] { return pending->isOpen(); },
                   .keepInHand = [pending] { return pending->keepInHand(pending); }},
                  [pending] { pending->handled(); });
        return pending->await(stream.socket());
    }

    /// Waits for each part of the body as long as for a head.
    bool readBody(QByteArray& body, qsizetype size)
    {
        body.resize(size);
        stream.allow(size);
        for (qsizetype done = 0; done < size;) {
            stream.expectBy(Clock::now() + headTimeout);
            const ssize_t count = stream.read(body.data() + done, size - done);
            if (count <= 0)
                return false;
            done += count;
        }
        return true;
    }

    SocketStream stream;
    std::chrono::milliseconds headTimeout;
    Connection::RequestListener onRequest;
    bool wasReadWhole = false;
};

} // namespace

Connection::Connection(int socket, std::chrono::milliseconds headTimeout, RequestListener onRequest,
                       std::function<void()> onClosed)
    : socket(socket),
      thread([this, headTimeout, onRequest = std::move(onRequest), onClosed = std::move(onClosed)] {
          Conversation(this->socket, headTimeout, onRequest).run();
          {
              const std::scoped_lock lock(mutex);
              ::close(std::exchange(this->socket, -1));
          }
          onClosed();
      })
{}

Connection::~Connection()
{
    {
        const std::scoped_lock lock(mutex);
        if (socket >= 0)
            ::shutdown(socket, SHUT_RDWR);
    }
    thread.join();
}

} // namespace services
