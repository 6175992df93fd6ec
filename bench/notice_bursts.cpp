#include "bench/notice_bursts.h"

#include "app/scene_table.h"
#include "bench/stopwatch.h"
#include "core/app.h"
#include "core/fields.h"
#include "platform/display/window.h"
#include "platform/loop/system_clock.h"
#include "platform/native/desktop_photo_sources.h"
#include "screens/mainscene.h"
#include "services/local_services.h"
#include "services/samples/portrait.h"

#include <QApplication>
#include <QTemporaryDir>

namespace bench {

using namespace platform;
using namespace std::chrono_literals;

namespace {

/// One more than a reply holds: the held request takes the first, and the next reply the hundred after it.
constexpr int noticesAtOnce = 101;
constexpr Duration startTime = 5s;
constexpr Duration burstTime = 3s;
constexpr QSize photoSize(60, 80);

/// A hundred emoji, the last of which tells the notices of a burst apart.
QString emoji(int mark)
{
    const char32_t last = 0x1f400 + mark % 64;
    return QString("😀").repeated(99) + QString::fromUcs4(&last, 1);
}

/// A keyring that never answers, so that the session stays in the data folder, where the app looks next.
class NoKeyring : public Keyring {
public:
    std::optional<Answer> read(const QString&) override { return std::nullopt; }
    bool write(const QString&, const std::optional<QString>&) override { return false; }
};

/// The app logged in on a device, with the services and the members that the notices name.
class BurstRun {
public:
    explicit BurstRun(const DeviceFacts& facts)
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
        add(inviter, emoji(0));
        add(asker, "Fay");

        KeyValueStore appdata = device.openStore("appdata");
        appdata.storeFlag("REGISTERED", true);
        appdata.store("INPUTNICKNAME", me);
        appdata.store("INPUTOBJECTID", ownId);
        appdata.save();
        device.credentials.write("INPUTTOKEN", local.store().addSession(local.store().account(me)->id));

        const QString settingsFile = servicesFolder.filePath("settings.ini");
        local.writeSettings(settingsFile);
        app.emplace(device, loadSettings(settingsFile));
        app::addScenes(*app, "mainscene");
        window.resize(facts.pixelSize / window.devicePixelRatio());
        window.show();
        device.loop.dispatch([this] { app->start(); });
        runFor(startTime);
        if (!app->state.isLoggedIn() || !app->state.APPUSERDATA.withUsername(inviter))
            throw std::runtime_error("the app for the notice bursts did not start logged in among members");
    }

    /// Publishes the notices at once, and gives the longest frame while the app acts on them. What they
    /// opened has to be on screen then, and is closed afterwards.
    double longestStep(const std::function<QString(int)>& notice)
    {
        for (int index = 0; index < noticesAtOnce; ++index)
            local.messaging().publish("my_channel", QJsonObject{{"msgtext", notice(index)}}, "stranger");
        double longest = 0;
        for (const Stopwatch burst; burst.milliseconds() < toMilliseconds(burstTime);) {
            const Stopwatch frame;
            runFor(EventLoop::frameInterval);
            window.viewport()->repaint();
            longest = std::max(longest, frame.milliseconds());
        }
        bool isShown = false;
        device.loop.dispatch([this, &isShown] {
            screens::OverlayStack& overlays =
                dynamic_cast<screens::MainScreen&>(*device.scenes.current()).overlays;
            isShown = overlays.overlayIsOpen();
            overlays.clearAll();
        });
        if (!isShown)
            throw std::runtime_error("a burst of notices showed nothing");
        runFor(1s);
        return longest;
    }

    const QString me = "ann@example.test";
    const QString inviter = "eve@example.test";
    const QString asker = firstAddressOfEmoji();

private:
    /// The longest username of emoji that the backends take.
    static QString firstAddressOfEmoji()
    {
        QString name = QString("😀").repeated(100);
        while (!core::fitsField("signUp", "username", name + "@example.test"))
            name.chop(2);
        return name + "@example.test";
    }

    void runFor(Duration time)
    {
        const Stopwatch stopwatch;
        while (stopwatch.milliseconds() < toMilliseconds(time))
            QApplication::processEvents(QEventLoop::AllEvents, 1);
    }

    QTemporaryDir servicesFolder;
    QTemporaryDir appFolder;
    services::LocalServices local;
    SystemClock clock;
    NoKeyring keyring;
    DesktopPhotoSources photoSources;
    Device device;
    std::optional<core::App> app;
    Window window{device.stage};
};

} // namespace

QMap<QString, double> measureNoticeBursts(const QString& device)
{
    BurstRun run(DeviceFacts::named(device).value());
    QMap<QString, double> longest;
    longest["notice burst, chats accepted by emoji"] =
        run.longestStep([&](int index) { return "CHATACCEPT:" + emoji(index) + ":" + run.me; });
    longest["notice burst, invitations from emoji"] =
        run.longestStep([&](int) { return "INVITE:" + run.me + ":" + run.inviter; });
    longest["notice burst, chat requests from emoji"] =
        run.longestStep([&](int) { return "CHAT:" + run.me + ":" + run.asker; });
    return longest;
}

} // namespace bench
