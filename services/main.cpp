/*
 * Starts the services on a folder from the command line and runs them until the event loop ends.
 * The folder is locked before anything in it is opened, then the server starts, sample members are
 * added and the settings are written. A failure on the way is thrown as an exception, which main()
 * prints as one line before it exits with a failure code.
 */
#include "services/local_services.h"
#include "services/samples/sample_members.h"

#include <QCommandLineParser>
#include <QDir>

#include <fcntl.h>
#include <iostream>
#include <sys/file.h>

namespace {

void print(const QString& line)
{
    std::cout << line.toStdString() << '\n' << std::flush;
}

quint16 numberOf(const QCommandLineParser& parser, const QString& option)
{
    bool isNumber = false;
    // Refuses an empty value, "-1", "80a" and 65536 alike. The number of members passes through
    // here too, and so has the same limit.
    const quint16 number = parser.value(option).toUShort(&isNumber);
    if (!isNumber)
        throw std::runtime_error("--" + option.toStdString() + " needs a number from 0 to 65535.");
    return number;
}

/// Makes the folder this process's own until it ends, however it ends. ./run looks for the same lock.
void claim(const QString& folder)
{
    if (folder.isEmpty())
        throw std::runtime_error("--data-dir is needed.");
    // The lock is on the folder itself and lasts as long as this descriptor, so it is left open
    // for the system to close when the process ends.
    const int descriptor = QDir().mkpath(folder) ? ::open(QFile::encodeName(folder), O_RDONLY) : -1;
    if (descriptor < 0)
        throw std::runtime_error("Cannot use the folder " + folder.toStdString() + '.');
    // Fails at once when another process holds the lock, instead of waiting for it.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        throw std::runtime_error("The services are already running on " + folder.toStdString() + '.');
}

int serve(const QCommandLineParser& parser)
{
    const QString folder = parser.value("data-dir");
    const quint16 port = numberOf(parser, "port");
    const int members = numberOf(parser, "members");
    claim(folder);

    services::LocalServices local({.dataDir = folder, .port = port, .print = print});
    services::addSampleMembers(local, members);
    // Comes after the server has started, since with port 0 the address is not known before.
    local.writeSettings(folder + "/settings.ini");
    print("The local services listen on " + local.address() + '.');
    // Requests are handled from here on; those that arrive earlier wait.
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("A local stand-in for Quorvane's backend and messaging service.");
    parser.addHelpOption();
    parser.addOptions({
        {"data-dir", "Where the records are kept, and settings.ini is written for the app.", "DIR"},
        {"port", "The loopback port; 0 picks a free one. Later starts on the folder keep it.", "N", "0"},
        {"members", "How many sample members an empty directory is filled with.", "N", "0"},
    });
    // Ends the process itself after --help or an unknown option, so what follows sees only options
    // that parsed.
    parser.process(application);

    try {
        return serve(parser);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
