#pragma once

#include "releases/release13.h"

namespace releases {

/// Release 1.4, as its changes to release 1.3. Much of what it brought is what the live release still has.
/// Its scene holds every screen of the release but shows only the terms, and hands over to the live main
/// screen when they are accepted. With the terms accepted earlier it stays empty.
screens::Release release14(const screens::Sizes& sizes);

} // namespace releases
