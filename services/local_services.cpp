/*
 * Puts two services behind one server and tells their requests apart by the first segment of the
 * path. The store comes first: the port and the keys are read from it, and the port that the
 * server really got goes back into it. The address is built from that port and ends up in the
 * backend's options and the settings.
 */
#include "services/local_services.h"

#include "services/secrets.h"

#include <QSaveFile>

namespace services {

// The members are made in the order of their declaration, which this relies on: choosePort() and
// key() read the store, and address() asks the server. Requests wait for the event loop, so none
// reaches a service that is not yet made.
LocalServices::LocalServices(const Options& options)
    : store_(options.dataDir + "/backend.sqlite", options.store),
      server(
          choosePort(options.port),
          options.intercept ? options.intercept : [this](const Exchange& exchange) { serve(exchange); }),
      backend_(store_, {.host = address(),
                        .appId = key("APPID"),
                        .restKey = key("RESTAPIKEY"),
                        .print = options.print,
                        .hashing = options.hashing}),
      messaging_(key("subscribeKey"), key("publishKey"))
{
    store_.keep("port", QString::number(server.port()));
}

QString LocalServices::address() const
{
    return QString("http://127.0.0.1:%1").arg(server.port());
}

void LocalServices::writeSettings(const QString& path)
{
    QString set = QString("host=%1\norigin=%1\n").arg(address());
    for (const QString name : {"APPID", "RESTAPIKEY", "subscribeKey", "publishKey", "secretKey"})
        set += name + '=' + key(name) + '\n';
    // Each %1 is replaced, so both sections get the same settings.
    const QString text = QString("TESTMODE=false\nADVERSION=true\n\n[production]\n%1\n[test]\n%1\n"
                                 "[ads]\nandroid=local-android\nother=local-other\n")
                             .arg(set);

    // Left to commit(), a buffered write can fail unnoticed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.flush() || !file.commit())
        throw std::runtime_error(QString("Cannot write %1: %2.").arg(path, file.errorString()).toStdString());
}

void LocalServices::serve(const Exchange& exchange)
{
    // "/1/users" goes to the backend. A target without segments gives an empty string here and
    // goes to messaging.
    if (exchange.request.segments.value(0) == "1")
        backend_.serve(exchange);
    else
        messaging_.serve(exchange);
}

// With 8080 kept, asking for 0 or 8080 gives 8080 and asking for 9000 throws. With nothing kept,
// the number asked for is used, even 0.
quint16 LocalServices::choosePort(quint16 asked)
{
    const quint16 own = store_.kept("port").toUShort();
    if (own != 0 && asked != 0 && asked != own) {
        throw std::runtime_error("This folder is served on port " + std::to_string(own) +
                                 ", which the addresses of its photos hold.");
    }
    return own != 0 ? own : asked;
}

QString LocalServices::key(const QString& name)
{
    return store_.keep(name, randomKey());
}

} // namespace services
