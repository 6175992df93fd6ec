/*
 * Swaps the scene on show for one made by a registered factory, either after a short delay or with
 * a slide. Both ways run enter, which keeps the old scene in leaving beside the new one, and end
 * in finishChange, which destroys it and allows the next change.
 */
#include "platform/display/scene_manager.h"

#include "platform/loop/tween.h"

namespace platform {

using namespace std::chrono_literals;

namespace {

constexpr Duration plainChangeDelay = 50ms;
constexpr Duration slideTime = 200ms;

void moveTo(const std::unique_ptr<Scene>& scene, double y)
{
    if (scene && scene->group())
        scene->group()->setY(y);
}

} // namespace

void SceneManager::changeScene(const QString& name, SceneEffect effect)
{
    // Looked up before isChanging_ is set, so an unknown name throws without blocking later
    // changes.
    const auto found = factories.find(name);
    if (found == factories.end())
        throw std::out_of_range("there is no scene " + name.toStdString());
    if (std::exchange(isChanging_, true))
        return;

    if (effect == SceneEffect::None) {
        stage.loop().after(change, plainChangeDelay, [this, factory = found->second] {
            enter(factory);
            finishChange();
        });
        return;
    }

    const auto slide = [this](double progress) {
        // At progress 0.25 on a stage 400 high, the old scene is at -100 and the new one at 300,
        // so their edges stay joined.
        moveTo(leaving, -progress * stage.size().height());
        moveTo(current_, (1 - progress) * stage.size().height());
    };
    enter(found->second);
    slide(0);
    startTween(stage.loop(), change,
               {.time = slideTime, .step = slide, .onComplete = [this] { finishChange(); }});
}

void SceneManager::enter(const Factory& factory)
{
    // An event of its own, so that a scene which fails half way does not leave the change running for good.
    stage.loop().dispatch([&] {
        // The factory runs before the exchange, so if it throws, both pointers stay as they were.
        leaving = std::exchange(current_, factory());
        current_->newScene();
    });
}

void SceneManager::finishChange()
{
    leaving.reset();
    isChanging_ = false;
}

void SceneManager::clear()
{
    change.restart();
    finishChange();
    current_.reset();
}

} // namespace platform
