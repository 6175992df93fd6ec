/*
 * Measures one launch by running this same program again as a child, which sends its figures back
 * over standard output. launchApp passes the launch by position and runAppProcess reads it by
 * position, so the two must change together. The figures cross as a QDataStream in the order of
 * AppFigures::fields(), with no names or tags between them.
 */
#include "bench/app_process.h"

#include "bench/app_run.h"

#include <QProcess>

namespace bench {

using namespace std::chrono_literals;

namespace {

/// An app that is stuck, say behind an alert, would otherwise be waited for for good.
constexpr auto longestLaunch = 10min;

// Argument 0 is the program and 1 the marker, so the device is 2 and the launch time 6, in the
// order of the list in launchApp.
enum Argument { DeviceName = 2, DataDir, SettingsFile, Browses, LaunchedAt };

} // namespace

AppFigures launchApp(const Launch& launch)
{
    QEventLoop events;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&child, &QProcess::finished, &events, &QEventLoop::quit);
    QTimer::singleShot(longestLaunch, &child, &QProcess::kill);

    child.start(QCoreApplication::applicationFilePath(),
                {Launch::marker, launch.device, launch.dataDir, launch.settingsFile,
                 QString::number(launch.browses),
                 QString::number(Stopwatch().start.time_since_epoch().count())});
    // A child that could not start never sends finished, and the loop would wait for nothing. Its
    // empty output then fails the status check below, as does that of a child killed before it
    // wrote.
    if (child.waitForStarted())
        events.exec();

    AppFigures figures;
    QDataStream stream(child.readAllStandardOutput());
    std::apply([&](auto&... field) { (stream >> ... >> field); }, figures.fields());
    if (stream.status() != QDataStream::Ok)
        throw std::runtime_error("the app gave no figures on " + launch.device.toStdString());
    return figures;
}

void runAppProcess(TimedApplication& application)
{
    const QStringList arguments = QCoreApplication::arguments();
    const Stopwatch::Clock::duration launchedAt(arguments.value(LaunchedAt).toLongLong());
    AppRun run(application, platform::DeviceFacts::named(arguments.value(DeviceName)).value(),
               arguments.value(DataDir), arguments.value(SettingsFile));
    run.start({Stopwatch::Clock::time_point(launchedAt)});
    if (arguments.value(Browses).toInt() != 0) {
        run.fade();
        run.scroll();
        run.rest();
    }

    AppFigures figures = run.figures();
    QFile output;
    output.open(stdout, QIODevice::WriteOnly);
    QDataStream stream(&output);
    std::apply([&](const auto&... field) { (stream << ... << field); }, figures.fields());
}

} // namespace bench
