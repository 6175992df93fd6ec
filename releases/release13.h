#pragma once

#include "releases/unopened.h"

namespace releases {

/// Release 1.3: gradient panels below the top bar, no banner, no log-out,
/// and a search with bounds for height and weight.
screens::Release release13(const screens::Sizes& sizes);

} // namespace releases
