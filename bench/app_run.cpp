#include "bench/app_run.h"

#include "app/scene_table.h"
#include "screens/mainscene.h"

#include <QMouseEvent>
#include <QRegularExpression>

#include <ctime>

namespace bench {

using namespace platform;
using namespace std::chrono_literals;

namespace {

/// Enough for the list to spring back from its end and for the scroll bar to fade.
constexpr Duration settlingTime = 1500ms;
constexpr Duration restTime = 3s;

// Where a stroke of the finger begins and ends, in shares of the screen's height.
constexpr double strokeBottom = 0.85;
constexpr double strokeTop = 0.2;

double peakResidentMb()
{
    const QString status = readBytes("/proc/self/status").value();
    return QRegularExpression(R"(VmHWM:\s*(\d+) kB)").match(status).captured(1).toDouble() * 1024 / 1e6;
}

/// Of all threads.
double processorMs()
{
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

AppRun::AppRun(TimedApplication& application, const DeviceFacts& facts, const QString& dataDir,
               const QString& settingsFile)
    : application(application),
      device({clock, keyring, photoSources, [](const QString&) {}}, facts, Directories::inFolder(dataDir)),
      app(device, loadSettings(settingsFile))
{
    app::addScenes(app, "mainscene");
    window.resize(facts.pixelSize / window.devicePixelRatio());
    window.show();
}

void AppRun::start(const Stopwatch& sinceLaunch)
{
    device.loop.dispatch([this] { app.start(); });

    bool isInPlace = false;
    runFrames([&] {
        const auto* screen = dynamic_cast<screens::MainScreen*>(device.scenes.current());
        // The frame that finds it in place is painted before the next one begins.
        return !std::exchange(isInPlace, screen && screen->group()->y() == 0);
    });
    figures_.startMs = sinceLaunch.milliseconds();
    figures_.longestStallMs = application.longestEventMs();

    // A main screen that came before its photos would be no start to compare with making them.
    for (const core::UserRecord& member : std::as_const(app.state.APPUSERDATA.results)) {
        if (!QFile::exists(
                device.directories.pathForFile(core::cropName(member.objectId), BaseDirectory::Caches)))
            throw std::runtime_error("the main screen came without all of its crops");
    }
}

void AppRun::fade()
{
    figures_.fadeFrames = runFrames([&list = grid()] { return list.alpha() < 1; });
}

void AppRun::scroll()
{
    const controls::TableView& list = grid();
    const int lastRow = list.getNumRows();
    const double height = device.stage.size().height();
    double finger = strokeBottom * height;
    Duration lastMove = clock.now();

    touch(QEvent::MouseButtonPress, finger);
    figures_.scrollFrames = runFrames([&] {
        if (finger < strokeTop * height) {
            touch(QEvent::MouseButtonRelease, finger);
            finger = strokeBottom * height;
            touch(QEvent::MouseButtonPress, finger);
        }
        const Duration now = clock.now();
        finger -= KineticOptions::defaultMaxVelocity * toMilliseconds(now - std::exchange(lastMove, now));
        touch(QEvent::MouseMove, finger);

        const controls::RowView* last = list.getRowAtIndex(lastRow);
        return !last || last->contentBounds().bottom() > list.contentBounds().bottom();
    });
    touch(QEvent::MouseButtonRelease, finger);
    figures_.peakMb = peakResidentMb();
}

void AppRun::rest()
{
    runFor(settlingTime);
    application.takeWork();

    const Stopwatch stopwatch;
    const double before = processorMs();
    runFor(restTime);
    figures_.idleCpuShare = (processorMs() - before) / stopwatch.milliseconds();
    figures_.idlePaints = application.takeWork().paints;
}

Times AppRun::runFrames(const std::function<bool()>& step)
{
    Times frames;
    QEventLoop events;
    Lifetime running;
    device.loop.everyFrame(running, [&] {
        // The event that runs this has not ended, so it counts towards the frame that it begins.
        if (application.work().paints > 0)
            frames << application.takeWork().busyMs;
        if (!step()) {
            running.end();
            events.quit();
        }
    });
    events.exec();
    return frames;
}

void AppRun::runFor(Duration time)
{
    QEventLoop events;
    const Lifetime running;
    device.loop.after(running, time, [&] { events.quit(); });
    events.exec();
}

controls::TableView& AppRun::grid() const
{
    for (const auto& object : device.stage.objectsAt(device.stage.bounds().center())) {
        if (auto* list = dynamic_cast<controls::TableView*>(object.get()))
            return *list;
    }
    throw std::runtime_error("the main screen has no grid");
}

void AppRun::touch(QEvent::Type type, double y)
{
    const QPointF position = window.fromContent({device.stage.size().width() / 2, y});
    QMouseEvent event(type, position, window.mapToGlobal(position),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.viewport(), &event);
}

} // namespace bench
