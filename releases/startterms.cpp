#include "releases/startterms.h"

namespace releases {

using namespace screens;

namespace {

void showOnlyTerms(MainScreen& screen)
{
    screen.app.device.console.print("start of startterms");
    if (screen.app.state.REGISTERED)
        screen.app.device.console.print("registered is true");
    screen.terms.showTerms();
}

void handOver(MainScreen& screen)
{
    platform::SceneManager& scenes = screen.app.device.scenes;
    // A change is ignored while this scene is still sliding in.
    if (scenes.isChanging())
        screen.app.device.loop.after(screen.lifetime(), platform::EventLoop::frameInterval,
                                     [&screen] { handOver(screen); });
    else
        scenes.changeScene("mainscene", platform::SceneEffect::MoveFromBottom);
}

} // namespace

Release release14(const Sizes& sizes)
{
    const Release live = liveRelease(sizes);
    Release release = release13(sizes);

    // Flat grey panels over the whole screen, "CLOSE", and room for the banner.
    release.hasBanner = true;
    release.steps.start = showOnlyTerms;
    release.steps.afterTerms = handOver;
    release.steps.searchOpened = live.steps.searchOpened;
    release.look = live.look;
    release.messages.listFrame = [statusBar = sizes.statusBarHeight](const Panel& panel) {
        QRectF frame = panel.body();
        frame.setHeight(frame.bottom() - panel.titleLine().bottom() - statusBar);
        return frame;
    };

    // A menu with log-out that takes the top bar along. It has no item to close it, and goes at once.
    release.menu = live.menu;
    release.menu.slidesOut = false;
    release.menu.items = [liveItems = live.menu.items](MainScreen& screen) {
        std::vector<MenuItem> items = liveItems(screen);
        items.pop_back();
        return items;
    };
    release.accounts.rules.resetForgetsUsername = true;

    release.about = live.about;
    release.about.version = "Version 1.4";

    // The photo source is chosen from a list, after which the editor's rows come back closed.
    release.editor.photoChooser = live.editor.photoChooser;
    release.editor.photoChooserHeight = live.editor.photoChooserHeight;
    release.editor.unfoldsAfterPhoto = false;
    return release;
}

} // namespace releases
