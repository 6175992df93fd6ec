#pragma once

#include "releases/release13.h"

namespace releases {

/// Release 1.4, as its changes to release 1.3. Much of what it brought is what the live release still has.
screens::Release release14(const screens::Sizes& sizes);

/// The scene "startterms". It holds every screen of release 1.4 but shows only the terms, and hands over to
/// the live main screen when they are accepted. With the terms accepted earlier it stays empty.
class StartTermsScene : public Release13Scene {
public:
    explicit StartTermsScene(core::App& app) : Release13Scene(app, release14) {}

    void newScene() override;
    void onTermsAccepted() override;
    void onSearchOpened(const screens::Panel& /*panel*/) override {}
};

} // namespace releases
