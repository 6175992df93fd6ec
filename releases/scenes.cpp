#include "releases/scenes.h"

#include "releases/startterms.h"

namespace releases {

void addEarlierScenes(core::App& app)
{
    app.device.scenes.addScene("release13", [&app] { return std::make_unique<Release13Scene>(app); });
    app.device.scenes.addScene("startterms", [&app] { return std::make_unique<StartTermsScene>(app); });
}

} // namespace releases
