/*
 * Brings the app up in order: saved values first, then advertising if the settings ask for it,
 * then the request for the directory and the loading scene.
 */
#include "core/app.h"

namespace core {

using namespace platform;

// The metrics, the widget and the backend client are built from these two members, which must
// therefore stay declared before them.
App::App(Device& device, Settings settings) : device(device), settings(std::move(settings)) {}

App::~App()
{
    // Scenes hold references to this App, so they must go before its members are destroyed.
    device.scenes.clear();
}

void App::start()
{
    device.stage.setBackground(panelGrey);
    stores.restore();
    state.INPUTDEVICEID = device.directories.deviceId(device.console);

    if (settings.ADVERSION) {
        const QString unitId = device.facts.isAndroid() ? settings.androidAdUnit : settings.otherAdUnit;
        device.ads.init(lifetime, "admob", unitId, [this](const AdEvent& event) {
            if (event.isError)
                showBanner();
        });
    }

    user.getUserData();
    device.scenes.changeScene("loading");
}

void App::showBanner()
{
    device.ads.show({0, metrics.H});
}

void App::memcheck() const
{
    const auto textureBytes = static_cast<double>(device.stage.images().bytes());
    device.console.print(QString("System Memory     : %1 MB").arg(heapKilobytes() / 1000));
    device.console.print(QString("Texture Memory    : %1 MB").arg(textureBytes / 1'000'000));
}

} // namespace core
