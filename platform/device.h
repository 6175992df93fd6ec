#pragma once

#include "platform/display/scene_manager.h"
#include "platform/native/alerts.h"
#include "platform/native/banner_ads.h"
#include "platform/native/media.h"
#include "platform/native/text_input.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/directories.h"

namespace platform {

/// What a device takes from the machine that it runs on. Tests supply their own of each.
struct Host {
    Clock& clock;
    Keyring& keyring;
    PhotoSources& photoSources;
    Console::Sink console = Console::standardOutput;
};

/// All that one copy of the app can ask of its device. Devices share nothing but their host.
struct Device {
    Device(const Host& host, DeviceFacts deviceFacts, Directories deviceDirectories)
        : facts(std::move(deviceFacts)),
          directories(std::move(deviceDirectories)),
          console(host.console),
          loop(host.clock, console),
          credentials(host.keyring, directories.data, console),
          media(loop, host.photoSources)
    {}

    /// Opens the key/value store of a name.
    KeyValueStore openStore(const QString& name) const { return {storePath(name), console}; }

    /// Where the store of a name keeps its values.
    QString storePath(const QString& name) const { return directories.stores + '/' + name + ".json"; }

    const DeviceFacts facts;
    const Directories directories;
    const Console console;
    EventLoop loop;
    CredentialStore credentials;
    Media media;
    /// Outlives all that hands it work.
    BackgroundPool pool{loop};
    Stage stage{loop, pool, facts.contentArea(), directories.resource};
    Keyboard keyboard{facts};
    Alerts alerts{stage};
    BannerAds ads{stage};
    SceneManager scenes{stage};
};

} // namespace platform
