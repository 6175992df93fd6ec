/*
 * Registers the scenes as factories that hold the app by reference, so it must outlive them, while
 * the name of the following scene is copied.
 */
#include "app/scene_table.h"

#include "core/loading.h"
#include "screens/mainscene.h"

namespace app {

void addScenes(core::App& app, const QString& afterLoading)
{
    platform::SceneManager& scenes = app.device.scenes;
    scenes.addScene("loading",
                    [&app, afterLoading] { return std::make_unique<core::LoadingScene>(app, afterLoading); });
    scenes.addScene("mainscene", [&app] { return std::make_unique<screens::MainScreen>(app); });
}

} // namespace app
