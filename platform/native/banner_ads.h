#pragma once

#include "platform/display/stage.h"

namespace platform {

struct AdEvent {
    bool isError = false;
};

/// The banner ad. No ad network serves this platform, so a plain labelled strip holds the banner's place.
class BannerAds {
public:
    explicit BannerAds(Stage& stage) : stage(stage) {}

    void init(const Lifetime& owner, QString network, QString unitId,
              std::function<void(const AdEvent&)> listener);

    /// Shows the banner above all of the app, at a position that is moved as far as needed to keep it in
    /// sight.
    void show(QPointF position);

    /// Nothing while no banner is shown.
    std::optional<double> height() const;

    /// The entry for the events of an ad network.
    void report(const AdEvent& event);

    const QString& network() const { return network_; }
    const QString& unitId() const { return unitId_; }

private:
    Stage& stage;
    QString network_;
    QString unitId_;
    std::function<void(const AdEvent&)> listener;
    Handle<Group> banner;
};

} // namespace platform
