/*
 * Runs whole copies of the app on a simulated clock and works them by touch. A copy enters its
 * HTTP client and itself into lists of the AppHost and takes both out when it ends, so the host
 * has to outlive it. AppHost::wait moves the clock in small steps and settles the host in between:
 * requests are answered, then the decoding threads are waited for unless that is switched off.
 * Larger actions, such as logging in, are sequences of taps and typing that rely on those waits.
 */
#include "tests/support/app_driver.h"

#include "app/scene_table.h"
#include "core/loading.h"
#include "screens/mainscene.h"
#include "tests/support/wait_until.h"

#include <future>

namespace tests {

using namespace platform;

namespace {

constexpr Duration networkStep = 10ms;
constexpr Duration restTime = 700ms;
constexpr Duration fadeTime = 5s;
constexpr Duration longestLoading = 60s;
constexpr int mostDrags = 30;

// The member has to exist at the services already, since the objectId and the token are asked of
// them.
void rememberEarlierRun(Device& device, TestServices& services, const Launch& launch)
{
    KeyValueStore appdata = device.openStore("appdata");
    if (launch.termsAccepted)
        appdata.storeFlag("REGISTERED", true);
    if (launch.loggedInAs) {
        const QString name = username(*launch.loggedInAs);
        appdata.store("INPUTNICKNAME", name);
        appdata.store("INPUTOBJECTID", services.user(name)["objectId"].toString());
        device.credentials.write("INPUTTOKEN", services.sessionToken(name, password));
    }
    appdata.save();
}

} // namespace

// Fills the pool with one blocking job per thread, all waiting on one shared future. The
// destructor opens the gate before the members go, and blockers, declared last, is destroyed
// first, when its jobs can already end.
class AppDriver::HeldThreads {
public:
    explicit HeldThreads(BackgroundPool& pool) : blockers(pool)
    {
        for (int thread = 0; thread < pool.threadCount(); ++thread)
            blockers.run<bool>(
                owner, [opened = opened] { return opened.wait(), true; }, [](bool) {});
    }

    /// Lets them go, and waits for them.
    ~HeldThreads() { gate.set_value(); }

    HeldThreads(const HeldThreads&) = delete;
    HeldThreads& operator=(const HeldThreads&) = delete;

    int underWay() const { return blockers.underWay(); }

private:
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    Lifetime owner;
    BackgroundWork blockers;
};

void AppHost::wait(Duration time)
{
    settle();
    // A wait of 25ms advances by 10, 10 and 5ms and settles four times, counting the one before
    // the first step. A wait of zero settles once.
    for (Duration left = time; left > Duration::zero(); left -= networkStep) {
        clock.advance(std::min(left, networkStep));
        settle();
    }
}

void AppHost::settle()
{
    if (!waitsForDecoding)
        processArrivedEvents();
    services.settle(clients);
    // Comes after the answers, which may have brought new work for the threads. A copy that holds
    // its threads counts as settled, or this would wait for work that cannot begin.
    if (waitsForDecoding) {
        waitUntil([this] { return std::ranges::all_of(copies, &AppDriver::isDecodingSettled); },
                  "the decoding threads to finish");
    }
    if (onSettled)
        onSettled();
}

QString username(const QString& name)
{
    return name + "@gym.test";
}

AppDriver::AppDriver(AppHost& host, const Launch& launch)
    : Driver(host, launch.device, launch.folder), host(host)
{
    pauseAfterGesture = restTime;
    // A folder that is used again brings its own state, so loggedInAs is ignored then too.
    if (!launch.folder)
        rememberEarlierRun(device(), host.services, launch);

    Settings settings = host.services.settings();
    settings.ADVERSION = launch.hasAds;
    app_ = std::make_unique<core::App>(device(), settings);
    app::addScenes(*app_, launch.scene);
    if (launch.prepare)
        launch.prepare(*app_);

    host.clients.push_back(&app_->http);
    // The host keeps this address, so the object must stay where it was built.
    host.copies.push_back(this);
    device().loop.dispatch([this] { app_->start(); });
    if (launch.waitsForScene)
        waitForScene();
}

AppDriver::~AppDriver()
{
    std::erase(host.clients, &app_->http);
    std::erase(host.copies, this);
    // The device waits for its decoding threads, so they are let go once the app has ended.
    app_.reset();
    held.reset();
}

void AppDriver::holdDecodingThreads()
{
    held = std::make_unique<HeldThreads>(device().pool);
}

void AppDriver::releaseDecodingThreads()
{
    held.reset();
    wait({});
}

int AppDriver::decodingWork() const
{
    // With four blockers and two pictures queued, the pool counts six and this gives two.
    return device().pool.workUnderWay() - (held ? held->underWay() : 0);
}

void AppDriver::waitForScene()
{
    const auto isLoading = [this] {
        const Scene* scene = device().scenes.current();
        return !scene || dynamic_cast<const core::LoadingScene*>(scene);
    };
    // This is simulated time. After 60s the wait ends without an error, and screen() throws later
    // if the main screen is not there.
    for (Duration waited{}; isLoading() && waited < longestLoading; waited += 100ms)
        wait(100ms);
    wait(fadeTime);
}

screens::MainScreen& AppDriver::screen() const
{
    auto* screen = dynamic_cast<screens::MainScreen*>(device().scenes.current());
    if (!screen)
        throw std::runtime_error("no main screen is shown");
    return *screen;
}

core::Value AppDriver::saved(const QString& key) const
{
    return device().openStore("appdata").text(key);
}

QString AppDriver::cachePath(const QString& name) const
{
    return device().directories.pathForFile(name, BaseDirectory::Caches);
}

void AppDriver::openEditor()
{
    openMenu();
    tap("Update Profile");
}

void AppDriver::flipFilter()
{
    const screens::Sizes& sizes = screen().sizes;
    tap(QPointF(sizes.W - 6 * sizes.panelMargin, boundsOf("Filter").center().y()));
}

void AppDriver::scrollTo(const QString& textOrImage)
{
    // find cuts the bounds to the visible part, so they differ while an edge is scrolled out. It
    // throws for what is not in sight, hence the question to sees first.
    const auto isWhole = [&] {
        return sees(textOrImage) && find(textOrImage).bounds == boundsOf(textOrImage);
    };
    // On a stage 500 high the drags start at 350, 250 and 150 in turn, and each goes up by 100.
    // After 30 drags the method returns even if nothing was found.
    const QSizeF size = stage().size();
    // Along the edge and from changing heights, because the controls in the rows take their own touches.
    for (int drags = 0; drags < mostDrags && !isWhole(); ++drags)
        drag({0.02 * size.width(), (0.7 - 0.2 * (drags % 3)) * size.height()}, {0, -0.2 * size.height()});
}

void AppDriver::enterAccount(const QString& address, const QString& secret)
{
    tap("Email Address");
    type(address + '\n' + secret + '\n');
}

void AppDriver::logIn(const QString& name)
{
    openMenu();
    tap("Log In");
    if (!sees("Email Address"))
        tap("Log In");
    enterAccount(username(name));
    tap("Log In");
    agree();
}

void AppDriver::logOut()
{
    if (!sees("Log Out"))
        openMenu();
    tap("Log Out");
}

void AppDriver::fillIn(const QString& rowTitle, const QString& text)
{
    tap(rowTitle);
    tap(stage().bounds().center());
    // Typing does not replace what the field holds, so the old value is selected and deleted
    // first.
    pressKey(Qt::Key_A, Qt::ControlModifier);
    pressKey(Qt::Key_Backspace);
    type(text);
    agree();
}

} // namespace tests
