#pragma once

#include "core/app.h"
#include "platform/display/window.h"
#include "platform/loop/system_clock.h"
#include "platform/native/desktop_photo_sources.h"
#include "services/local_services.h"

#include <QTemporaryDir>

namespace bench {

/// A keyring that never answers, so that the session stays in the data folder, where the app looks next.
class NoKeyring : public platform::Keyring {
public:
    std::optional<Answer> read(const QString&) override { return std::nullopt; }
    bool write(const QString&, const std::optional<QString>&) override { return false; }
};

/// The real app in a window of a device's size, logged in as Ann on local services of its own, among the
/// members that the caller names.
class LoggedInRun {
public:
    /// Each member is a username and a display name; all of them have a photo.
    LoggedInRun(const platform::DeviceFacts& facts, const QList<std::pair<QString, QString>>& members);

    /// Lets the app run in real time, as the loop of a device does.
    static void runFor(platform::Duration time);

    /// Runs one frame's time, and repaints the window; gives what both took.
    double runAFrame();

    /// Runs app code as one event of the app's loop.
    void dispatch(const platform::Callback& event) { device.loop.dispatch(event); }

    /// Publishes as a stranger would, with the service's own call, as fast as the service takes it.
    void publish(const QString& channel, const QString& text);

    /// Types into the field that has the keyboard, as the member does; a new line is the return key.
    void type(const QString& text);

    /// Whether any text on the stage, in sight or not, holds.
    bool hasText(const std::function<bool(const QString& shown)>& holds) const;

    core::App& app() { return *app_; }

    const QString me = "ann@example.test";

private:
    QTemporaryDir servicesFolder;
    QTemporaryDir appFolder;
    services::LocalServices local;
    platform::SystemClock clock;
    NoKeyring keyring;
    platform::DesktopPhotoSources photoSources;
    platform::Device device;
    std::optional<core::App> app_;
    platform::Window window{device.stage};
};

} // namespace bench
