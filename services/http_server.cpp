#include "services/http_server.h"

#include "services/connection.h"

#include <QTcpServer>

#include <list>
#include <sys/socket.h>
#include <unistd.h>

namespace services {

class HttpServer::Listener : public QTcpServer {
public:
    explicit Listener(Handler handler) : handler(std::move(handler)) {}

private:
    /// Each takes two descriptors, of which a process often has only 1024.
    static constexpr std::size_t maxConnections = 400;

    void incomingConnection(qintptr descriptor) override
    {
        const int socket = static_cast<int>(descriptor);
        if (connections.size() >= maxConnections) {
            ::close(socket);
            return;
        }
        const auto place = connections.emplace(connections.end());
        *place = std::make_unique<Connection>(
            socket, [this](const Exchange& exchange) { post([this, exchange] { handle(exchange); }); },
            [this, place] { post([this, place] { connections.erase(place); }); });
    }

    void post(const std::function<void()>& work)
    {
        QMetaObject::invokeMethod(this, work, Qt::QueuedConnection);
    }

    void handle(const Exchange& exchange)
    {
        try {
            handler(exchange);
        } catch (const std::exception& error) {
            qWarning("A request failed: %s", error.what());
            exchange.answer(jsonReply(500, QJsonObject{{"code", 1}, {"message", "Internal server error."}}));
        }
    }

    Handler handler;
    std::list<std::unique_ptr<Connection>> connections;
};

HttpServer::HttpServer(quint16 port, Handler handler)
    : listener(std::make_unique<Listener>(std::move(handler)))
{
    listener->setListenBacklogSize(SOMAXCONN);
    if (!listener->listen(QHostAddress::LocalHost, port)) {
        throw std::runtime_error(
            QString("Cannot listen on port %1: %2.").arg(port).arg(listener->errorString()).toStdString());
    }
}

HttpServer::~HttpServer() = default;

quint16 HttpServer::port() const
{
    return listener->serverPort();
}

} // namespace services
