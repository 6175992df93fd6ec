#pragma once

#include "core/app.h"
#include "tests/support/driver.h"
#include "tests/support/test_services.h"

namespace screens {
class MainScreen;
}

namespace tests {

class AppDriver;

/// A machine with the services on it. Whenever time passes, every request is answered first, and the work on
/// the decoding threads is done, so neither takes time unless a test stalls or holds it, or lets work run on.
class AppHost : public TestHost {
public:
    void wait(platform::Duration time) override;

    TestServices services;
    /// Whether time waits for the work on the decoding threads. When it does not, the completions of what has
    /// finished run before each step of time, and what has not goes on beside the member's next actions.
    bool waitsForDecoding = true;
    /// Called each time that the network has come to rest.
    platform::Callback onSettled;

private:
    friend class AppDriver;

    void settle();

    std::vector<platform::HttpClient*> clients;
    std::vector<const AppDriver*> copies;
};

/// The username of a test's member: "ann" is "ann@gym.test".
QString username(const QString& name);

/// The password of every member that a test adds.
inline const QString password = QStringLiteral("p&w +%secret");

struct Launch {
    QString device = "iphone";
    /// The name of a member who logged in on this copy in an earlier run.
    std::optional<QString> loggedInAs;
    /// Whether an earlier run accepted the terms. It is not looked at for a folder that is used again.
    bool termsAccepted = true;
    /// The folder of an earlier run, to start that copy again.
    std::shared_ptr<QTemporaryDir> folder;
    /// What the loading screen hands over to.
    QString scene = "mainscene";
    bool hasAds = true;
    /// Called just before the start, to add scenes.
    std::function<void(core::App&)> prepare;
    /// Whether to wait until the loading screen has handed over and the grid has faded in.
    bool waitsForScene = true;
};

/// One running copy of the app. After each gesture it waits until all that follows has come to rest.
class AppDriver : public Driver {
public:
    explicit AppDriver(AppHost& host, const Launch& launch = {});
    ~AppDriver() override;

    core::App& app() const { return *app_; }
    core::SharedState& state() const { return app_->state; }
    screens::MainScreen& screen() const;

    /// A key of the "appdata" store, as the next launch would find it.
    core::Value saved(const QString& key) const;

    /// The path of a file in the caches directory.
    QString cachePath(const QString& name) const;

    void agree() { tap("images/Yes.png"); }
    void decline() { tap("images/No.png"); }
    void openMenu() { tap("images/Home_Menu.png"); }
    void openEditor();

    /// Taps the switch of the search panel.
    void flipFilter();

    /// Drags the list in the middle of the screen upward until something is wholly in sight.
    void scrollTo(const QString& textOrImage);

    /// Types into the two fields of the log-in or Create Account screen.
    void enterAccount(const QString& address, const QString& secret = password);

    /// Logs in by touch, from the grid and back to it.
    void logIn(const QString& name);

    /// Logs out through the menu.
    void logOut();

    /// Types a value into the text popup of an editor or search row, and closes the popup.
    void fillIn(const QString& rowTitle, const QString& text);

    /// Keeps each of the device's decoding threads busy until they are released, as a machine with no core to
    /// spare would, so that the work handed to them waits. Meanwhile time passes without waiting for it.
    void holdDecodingThreads();
    void releaseDecodingThreads();

    /// The work on the decoding threads whose completion has yet to run, less what holds them.
    int decodingWork() const;

    /// Whether the time may pass: nothing is left on the decoding threads, or they are held.
    bool isDecodingSettled() const { return held || decodingWork() == 0; }

private:
    class HeldThreads;

    void waitForScene();

    AppHost& host;
    std::unique_ptr<core::App> app_;
    std::unique_ptr<HeldThreads> held;
};

} // namespace tests
