#pragma once

#include "releases/scenes.h"
#include "releases/startterms.h"
#include "screens/mainscene.h"
#include "tests/support/app_test.h"

namespace tests {

/// The fixture of the tests that start a copy on an earlier release.
class ReleaseTest : public AppTest {
protected:
    static Launch on(const QString& scene, Launch options = {})
    {
        options.scene = scene;
        options.prepare = releases::addEarlierScenes;
        return options;
    }

    static releases::Unopened& unopened(const AppDriver& copy) { return releases::unopened(copy.screen()); }

    /// Release 1.4 holds the notices of release 1.3, but nothing in it listens to them: this listens as
    /// release 1.3 does.
    static void listenToNotices(AppDriver& copy, const QString& scene)
    {
        if (scene == "startterms") {
            act(copy, [](screens::MainScreen& screen) {
                screen.channels.connect([&screen](const screens::ChannelNotice& notice) {
                    screen.notices.dispatchNotice(notice);
                });
            });
        }
    }

    /// Does what no control of the release leads to, and waits for it to come to rest.
    static void act(AppDriver& copy, const std::function<void(screens::MainScreen&)>& action)
    {
        copy.device().loop.dispatch([&] { action(copy.screen()); });
        copy.wait(1s);
    }
};

} // namespace tests
