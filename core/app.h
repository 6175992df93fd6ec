#pragma once

#include "controls/widget.h"
#include "core/metrics.h"
#include "core/photo.h"
#include "core/stores.h"
#include "core/user.h"
#include "platform/network/settings.h"

namespace core {

/// One running copy of the app. It owns all that the scenes share, and hands it to them by reference.
class App {
public:
    App(platform::Device& device, platform::Settings settings);
    ~App();

    /// Restores the saved values, asks for the member directory and changes to the scene "loading".
    void start();

    /// Asks for the banner at the bottom edge.
    void showBanner();

    /// Prints the memory in use.
    void memcheck() const;

    platform::Device& device;
    const platform::Settings settings;
    const Metrics metrics{device.stage.size()};
    const controls::Widget widget{device.stage, metrics.iconSize, metrics.scale};

    SharedState state;
    Stores stores{device, state};
    platform::HttpClient http{device.loop};
    platform::BackendClient parse{http, device.loop, settings.backend};
    PhotoCache photo{device, http, state};
    MemberDirectory user{*this};

    /// The owner of every reply that belongs to the present account. It restarts when the account changes.
    platform::Lifetime account;

private:
    platform::Lifetime lifetime;
};

} // namespace core
