/*
 * Registers two scenes by name, each with a factory that builds a MainScreen from its own release
 * function.
 */
#include "releases/scenes.h"

#include "releases/startterms.h"

namespace releases {

void addEarlierScenes(core::App& app)
{
    app.device.scenes.addScene("release13",
                               [&app] { return std::make_unique<screens::MainScreen>(app, release13); });
    app.device.scenes.addScene("startterms",
                               [&app] { return std::make_unique<screens::MainScreen>(app, release14); });
}

} // namespace releases
