/*
 * Takes the program from its arguments to its event loop and turns any exception on the way into
 * one line on standard error and a failing exit code. The options, settings and directories are
 * settled under a plain QCoreApplication, which needs no display. Only then does a QApplication
 * replace it, and runInWindow builds the device, the app and the window on top.
 */
#include "app/program.h"

#include "app/options.h"
#include "app/scene_table.h"
#include "platform/display/window.h"
#include "platform/loop/system_clock.h"
#include "platform/native/desktop_photo_sources.h"
#include "platform/storage/system_keyring.h"

#include <QApplication>

#include <iostream>

namespace app {

using namespace platform;

namespace {

int runInWindow(const Options& options, const Settings& settings, const Directories& directories,
                const ExtraScenes& extraScenes)
{
    // Locals are destroyed in reverse order, so the window goes before the app, and the app before
    // the device it was made with. Keep that order when adding one.
    SystemClock clock;
    SystemKeyring keyring;
    DesktopPhotoSources photoSources;
    Device device({clock, keyring, photoSources}, options.device, directories);

    core::App app(device, settings);
    addScenes(app, options.scene);
    // The default ExtraScenes holds an empty function, and calling that would throw.
    if (extraScenes.add)
        extraScenes.add(app);

    Window window(device.stage);
    window.setWindowTitle("Quorvane");
    window.setWindowIcon(QIcon(device.stage.resourcePath("logo.png")));
    window.showOnMonitor();
    device.loop.dispatch([&] { app.start(); });
    return QApplication::exec();
}

} // namespace

int runProgram(int argc, char** argv, const ExtraScenes& extraScenes)
{
    try {
        // What can be said without a display is said before one is asked for.
        std::unique_ptr<QCoreApplication> application = std::make_unique<QCoreApplication>(argc, argv);
        QCoreApplication::setApplicationName("quorvane");
        const Options options = Options::parse(QCoreApplication::arguments(), extraScenes.names);
        if (options.help) {
            std::cout << options.help->toStdString();
            return EXIT_SUCCESS;
        }
        const Settings settings = loadSettings(options.settingsFile);
        const Directories directories =
            options.dataDir ? Directories::inFolder(*options.dataDir) : Directories::standard();

        // Qt allows one application object at a time, so the first must be gone before the second
        // is made.
        application.reset();
        application = std::make_unique<QApplication>(argc, argv);
        return runInWindow(options, settings, directories, extraScenes);
    } catch (const std::exception& error) {
        std::cerr << "quorvane: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}

} // namespace app
