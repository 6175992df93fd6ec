#pragma once

#include "core/app.h"

namespace releases {

/// Makes the scenes "release13" and "startterms" known to an app.
void addEarlierScenes(core::App& app);

} // namespace releases
