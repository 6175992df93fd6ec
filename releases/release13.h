#pragma once

#include "releases/unopened.h"

namespace releases {

/// Release 1.3: gradient panels below the top bar, no banner, no log-out,
/// and a search with bounds for height and weight.
screens::Release release13(const screens::Sizes& sizes);

/// The scene "release13". The app's start-up never changes to it.
class Release13Scene : public screens::MainScreen {
public:
    explicit Release13Scene(core::App& app, screens::Release (*describe)(const screens::Sizes&) = release13)
        : MainScreen(app, describe)
    {}

    void newScene() override;
    void onTermsAccepted() override {}
    void onInboxOpened() override { unopened.collectInviters(); }
    void onSearchOpened(const screens::Panel& panel) override;

    Unopened unopened{*this};
};

} // namespace releases
