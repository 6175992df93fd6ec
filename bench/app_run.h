#pragma once

#include "bench/figures.h"
#include "bench/timed_application.h"
#include "core/app.h"
#include "platform/display/window.h"
#include "platform/loop/system_clock.h"
#include "platform/native/desktop_photo_sources.h"
#include "platform/storage/system_keyring.h"

namespace screens {
class MainScreen;
}

namespace bench {

/// The real app in real time, in a window of its device's full pixel size. It has its process to itself,
/// so that the memory and the processor time of the process are the app's. A step that fails throws.
class AppRun {
public:
    AppRun(TimedApplication& application, const platform::DeviceFacts& facts, const QString& dataDir,
           const QString& settingsFile);

    /// Starts the app and waits for the main screen.
    void start(const Stopwatch& sinceLaunch);

    /// Watches the grid fade in.
    void fade();

    /// Drags through every row of the grid. The machine's own speed drifts by more than a frame's time may
    /// grow, so the first tenth is that of a second, fresh grid, and takes short turns with the last tenth.
    void scroll();

    /// Leaves the app alone.
    void rest();

    const AppFigures& figures() const { return figures_; }

private:
    /// Shows a list and drags it up to a position, as fast as the fastest flick makes it go.
    Times drag(controls::TableView& list, double target);

    /// Runs the app, with a step in each frame, until that answers false. Gives the time of each painted
    /// frame.
    Times runFrames(const std::function<bool()>& step);
    void runFor(platform::Duration time);
    screens::MainScreen* mainScreen() const;
    controls::TableView& grid() const;
    void touch(QEvent::Type type, double y);

    TimedApplication& application;
    platform::SystemClock clock;
    platform::SystemKeyring keyring;
    platform::DesktopPhotoSources photoSources;
    platform::Device device;
    core::App app;
    platform::Window window{device.stage};
    AppFigures figures_;
};

} // namespace bench
