/*
 * Draws the loading screen and polls a shared flag until the photo cache has set it. After a pause
 * it waits for the crops in hand, removes its own group and changes to the next scene.
 */
#include "core/loading.h"

#include "platform/display/image.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"

namespace core {

using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr Duration pollInterval = 500ms;
// Must stay longer than the 100 ms after which the cache begins its inspection. Asked before that,
// afterCrops could find nothing under way and call back at once, with crops still to be made.
constexpr Duration handOverPause = 500ms;

} // namespace

LoadingScene::LoadingScene(App& app, QString nextScene)
    : Scene(app.device.stage), app(app), nextScene(std::move(nextScene))
{}

void LoadingScene::newScene()
{
    const Metrics& m = app.metrics;
    group()->add<Rect>(app.device.stage.bounds(), panelGrey);
    group()->add<Image>("zelvamark.png", square(m.logoSize)).place(anchor::centre, {m.W / 2, 0.36 * m.H});
    group()
        ->add<Text>(TextOptions{.text = "Loading profiles... this may take a minute or two",
                                .fontSize = m.largefont,
                                .weight = QFont::Bold,
                                .width = 0.7 * m.W,
                                .align = Qt::AlignHCenter})
        .place(anchor::centre, {m.W / 2, 0.75 * m.H});

    app.device.loop.every(stage1Timer, pollInterval, [this] { stage1listener(); });
}

void LoadingScene::stage1listener()
{
    app.device.console.print("stage1listener called");
    // Failed downloads count as finished, and 30 s without a new photo also set the flag, so the
    // wait ends even if photos are missing.
    if (!app.state.downloadcomplete)
        return;

    app.device.console.print("stage1listener download complete");
    // With the flag still up, the next poll would start a second hand-over.
    stage1Timer.end();
    app.memcheck();
    app.memcheck();
    // The grid that follows shows the crops of the photos that have come.
    app.device.loop.after(group()->lifetime(), handOverPause, [this] {
        app.photo.afterCrops(group()->lifetime(), [this] {
            group().remove();
            app.device.scenes.changeScene(nextScene, SceneEffect::MoveFromBottom);
        });
    });
}

} // namespace core
