#pragma once

#include "core/app.h"

namespace core {

/// The scene "loading". It waits for the directory and the photos, and then hands over to the next scene.
class LoadingScene : public platform::Scene {
public:
    LoadingScene(App& app, QString nextScene);

    void newScene() override;

private:
    void stage1listener();

    App& app;
    QString nextScene;
    platform::Lifetime stage1Timer;
};

} // namespace core
