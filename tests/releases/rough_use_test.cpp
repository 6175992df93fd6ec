/*
 * Lets a random member loose on the two earlier releases, one parameterised test for each,
 * repeated for every seed. Both go through useRelease, which names the scene, the titles to expect
 * and the extra actions, and hands them to useRoughly. Those actions, the back doors, open what no
 * control of these releases leads to.
 */
#include "releases/scenes.h"
#include "releases/startterms.h"
#include "tests/support/random_member.h"

using namespace releases;
using namespace testing;
using namespace tests;

namespace {

/// Release 1.4 with its top bar and its grid in place of the empty screen, so that touches reach the rest.
screens::Release openedRelease14(const screens::Sizes& sizes)
{
    screens::Release release = release14(sizes);
    // The capture copies the old step before the assignment replaces it. Calling
    // release.steps.start inside the lambda instead would make the step call itself without end.
    release.steps.start = [showTerms = release.steps.start](screens::MainScreen& screen) {
        showTerms(screen);
        if (screen.app.state.REGISTERED)
            screen.start();
    };
    return release;
}

struct EarlierRoughUse : RandomMember {
    void useRelease(const QString& scene, const QString& version, std::function<void(core::App&)> addScene)
    {
        RoughUseOptions options{.scene = scene,
                                .prepare = std::move(addScene),
                                .titles = {version, "LOG IN TO CONTINUE", "SETTINGS", "Invites", "Headline"}};
        // These member functions take no arguments and share one signature, which lets a single
        // loop wrap them; another one has to match it.
        for (const auto open : {&Unopened::showLoginPanel, &Unopened::showSettings, &Unopened::displayInvites,
                                &Unopened::updateHeadline, &Unopened::createMailBox, &Unopened::readMailBox,
                                &Unopened::updateNameAndHeight}) {
            options.backDoors.emplace_back([open](screens::MainScreen& screen) {
                // The terms of release 1.4 hand over to the live screen.
                if (auto* earlier = dynamic_cast<Unopened*>(screen.releaseParts.get()))
                    (earlier->*open)();
            });
        }
        useRoughly(options);
    }
};

TEST_P(EarlierRoughUse, Release13SurvivesARandomMember)
{
    useRelease("release13", "Version 1.3", addEarlierScenes);
}

TEST_P(EarlierRoughUse, Release14SurvivesARandomMember)
{
    useRelease("startterms", "Version 1.4", [](core::App& app) {
        // Registers openedRelease14 under the scene's usual name in place of addEarlierScenes.
        app.device.scenes.addScene(
            "startterms", [&app] { return std::make_unique<screens::MainScreen>(app, openedRelease14); });
    });
}

INSTANTIATE_TEST_SUITE_P(Seed, EarlierRoughUse, ValuesIn(RandomMember::seeds()), PrintToStringParamName());

} // namespace
