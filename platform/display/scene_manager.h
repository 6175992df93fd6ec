#pragma once

#include "platform/display/stage.h"

#include <map>

namespace platform {

/// One screen of the app. It is made when it is changed to and destroyed when it has been left.
class Scene {
public:
    explicit Scene(Stage& stage) : root(stage.root().add<Group>()) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    virtual ~Scene() { root.remove(); }

    /// Builds the screen into the scene's group. Called once, right after the scene is made.
    virtual void newScene() = 0;

    /// The group that holds the screen and that a change of scene slides.
    const Handle<Group>& group() const { return root; }

private:
    Handle<Group> root;
};

enum class SceneEffect {
    None,
    /// The old scene moves up while the new one rises from the bottom edge.
    MoveFromBottom,
};

/// Changes between scenes that it knows by name.
class SceneManager {
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    explicit SceneManager(Stage& stage) : stage(stage) {}

    void addScene(const QString& name, Factory factory) { factories[name] = std::move(factory); }

    /// Starts a change, unless one is running. Throws when the name is unknown.
    void changeScene(const QString& name, SceneEffect effect = SceneEffect::None);

    bool isChanging() const { return isChanging_; }

    /// The scene that was made last, if any.
    Scene* current() const { return current_.get(); }

    /// Destroys the scenes, for an app that ends before the things its scenes refer to.
    void clear();

private:
    void enter(const Factory& factory);
    void finishChange();

    Stage& stage;
    std::map<QString, Factory> factories;
    std::unique_ptr<Scene> leaving;
    std::unique_ptr<Scene> current_;
    bool isChanging_ = false;
    Lifetime change;
};

} // namespace platform
