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

/// Enough for the scroll bar to fade.
constexpr Duration settlingTime = 1s;
constexpr Duration restTime = 2s;

/// How long after the directory has come the app begins to download photos.
constexpr Duration downloadDelay = 3s;

/// For a grid to draw rows that are not measured.
constexpr Duration drawingTime = 400ms;
constexpr int turnsPerTenth = 25;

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

    std::optional<Duration> listedAt;
    bool isWaiting = false;
    double idleMs = 0;
    bool isInPlace = false;
    runFrames([&] {
        // The app waits before its downloads and after them, but what it crops or draws meanwhile is work.
        const double idleBefore = std::exchange(idleMs, application.idleMs());
        figures_.waitedMs += isWaiting ? idleMs - idleBefore : 0;
        if (!listedAt && !app.state.APPUSERDATA.results.isEmpty())
            listedAt = clock.now();
        // Crops may still be under way on other threads once the downloads have ended.
        const bool isCropping = device.pool.workUnderWay() > 0;
        isWaiting = (app.state.downloadcomplete && !isCropping) ||
                    (listedAt && clock.now() < *listedAt + downloadDelay);

        const screens::MainScreen* screen = mainScreen();
        // The frame that finds it in place is painted before the next one begins.
        return !std::exchange(isInPlace, screen && screen->group()->y() == 0);
    });
    figures_.startMs = sinceLaunch.milliseconds();
    figures_.longestStallMs = application.longestEventMs();
    figures_.peakMb = peakResidentMb();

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
    controls::TableView& list = grid();
    const double tenth = (list.getNumRows() * list.getRowAtIndex(1)->height() - list.height()) / 10;
    // The first tenth is measured later; here its rows only have to have been drawn.
    list.scrollToY(-tenth, drawingTime);
    runFor(drawingTime);
    figures_.scrollFrames = drag(list, -9 * tenth);

    screens::MainScreen& screen = *mainScreen();
    screens::PhotoGrid secondGrid(screen.kit, screen.photos, screen.sideMenu, screen.profileView);
    secondGrid.buildGrid();
    controls::TableView& fresh = grid();
    runFor(drawingTime);
    for (int turn = 1; turn <= turnsPerTenth; ++turn) {
        const double distance = tenth * turn / turnsPerTenth;
        list.setVisible(false);
        figures_.firstTenth << drag(fresh, -distance);
        fresh.setVisible(false);
        figures_.lastTenth << drag(list, -9 * tenth - distance);
        figures_.scrollFrames << figures_.firstTenth.last() << figures_.lastTenth.last();
    }
    fresh.removeSelf();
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

Times AppRun::drag(controls::TableView& list, double target)
{
    list.setVisible(true);
    application.takeWork();

    const double height = device.stage.size().height();
    double finger = strokeBottom * height;
    const auto move = [&] {
        if (finger < strokeTop * height) {
            touch(QEvent::MouseButtonRelease, finger);
            finger = strokeBottom * height;
            touch(QEvent::MouseButtonPress, finger);
        }
        finger -= KineticOptions::defaultMaxVelocity * toMilliseconds(EventLoop::frameInterval);
        touch(QEvent::MouseMove, finger);
    };

    touch(QEvent::MouseButtonPress, finger);
    move();
    Times frames = runFrames([&] {
        if (list.getContentPosition() <= target)
            return false;
        move();
        return true;
    });
    touch(QEvent::MouseButtonRelease, finger);
    // A short drag is a flick, after which the list would glide on.
    list.scrollToY(list.getContentPosition(), {});
    return frames;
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

screens::MainScreen* AppRun::mainScreen() const
{
    return dynamic_cast<screens::MainScreen*>(device.scenes.current());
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
