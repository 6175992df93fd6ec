#pragma once

#include "core/app.h"

namespace app {

/// Makes the scenes "loading" and "mainscene" known to an app. The first hands over to the scene named here.
void addScenes(core::App& app, const QString& afterLoading = "mainscene");

} // namespace app
