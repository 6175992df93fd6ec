/*
 * Drives the real app against local services in temporary folders. The constructor fills the
 * services and the app's saved data, starts the app and throws unless it comes up logged in.
 * Callers then type, publish or dispatch, and let time pass with `runFor`, which turns the event
 * loop.
 */
#include "bench/logged_in_run.h"

#include "app/scene_table.h"
#include "bench/stopwatch.h"
#include "platform/display/text.h"
#include "services/samples/portrait.h"

#include <QApplication>
#include <QKeyEvent>

namespace bench {

using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr Duration startTime = 5s;
constexpr QSize photoSize(60, 80);

// Walks the tree depth first and stops at the first match; an object that is neither a text nor a
// group gives false.
bool anyText(const DisplayObject& object, const std::function<bool(const QString&)>& holds)
{
    if (const auto* text = dynamic_cast<const Text*>(&object); text && holds(text->shownText()))
        return true;
    const auto* group = dynamic_cast<const Group*>(&object);
    return group &&
           std::ranges::any_of(group->children(), [&](const auto& child) { return anyText(*child, holds); });
}

} // namespace

// The fields' order in the class matters here: both folders exist before `local` and `device` take
// their paths, and outlive them.
LoggedInRun::LoggedInRun(const DeviceFacts& facts, const QList<std::pair<QString, QString>>& members)
    : local({.dataDir = servicesFolder.path()}),
      device({clock, keyring, photoSources, [](const QString&) {}}, facts,
             Directories::inFolder(appFolder.path()))
{
    const QString photo = local.backend().addPhoto(services::portraitJpeg(0, photoSize));
    const auto add = [&](const QString& username, const QString& displayname) {
        return local.store()
            .addUser({{"username", username}, {"displayname", displayname}, {"photo1", photo}})
            .value("objectId")
            .toString();
    };
    const QString ownId = add(me, "Ann");
    for (const auto& [username, displayname] : members)
        add(username, displayname);

    // This data and the session are written before the app is built, so that its start finds them.
    KeyValueStore appdata = device.openStore("appdata");
    appdata.storeFlag("REGISTERED", true);
    appdata.store("INPUTNICKNAME", me);
    appdata.store("INPUTOBJECTID", ownId);
    appdata.save();
    device.credentials.write("INPUTTOKEN", local.store().addSession(local.store().account(me)->id));

    const QString settingsFile = servicesFolder.filePath("settings.ini");
    local.writeSettings(settingsFile);
    app_.emplace(device, loadSettings(settingsFile));
    app::addScenes(*app_, "mainscene");
    // Sizes are in logical units: at a ratio of 2, 640 by 960 pixels become 320 by 480.
    window.resize(facts.pixelSize / window.devicePixelRatio());
    window.show();
    device.loop.dispatch([this] { app_->start(); });
    runFor(startTime);
    const bool hasMembers = std::ranges::all_of(
        members, [&](const auto& member) { return app_->state.APPUSERDATA.withUsername(member.first); });
    if (!app_->state.isLoggedIn() || !hasMembers)
        throw std::runtime_error("the app did not start logged in among its members");
}

// The time is checked only between calls, so a long event overruns it: asked for 16 ms, with an
// event of 200 ms, this returns after 200 or more. `runAFrame` shows slow steps that way.
void LoggedInRun::runFor(Duration time)
{
    const Stopwatch stopwatch;
    while (stopwatch.milliseconds() < toMilliseconds(time))
        QApplication::processEvents(QEventLoop::AllEvents, 1);
}

double LoggedInRun::runAFrame()
{
    const Stopwatch frame;
    runFor(EventLoop::frameInterval);
    // Draws at once, where `update` would only queue the drawing, outside the measured time.
    window.viewport()->repaint();
    return frame.milliseconds();
}

void LoggedInRun::publish(const QString& channel, const QString& text)
{
    local.messaging().publish(channel, QJsonObject{{"msgtext", text}}, "stranger");
}

void LoggedInRun::type(const QString& text)
{
    // Goes by UTF-16 unit, so an emoji arrives as two pairs of events.
    for (const QChar character : text) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, character == '\n' ? Qt::Key_Return : Qt::Key_unknown, {},
                            character == '\n' ? QString("\r") : QString(character));
            QApplication::sendEvent(&window, &event);
        }
    }
}

bool LoggedInRun::hasText(const std::function<bool(const QString&)>& holds) const
{
    return anyText(device.stage.root(), holds);
}

} // namespace bench
