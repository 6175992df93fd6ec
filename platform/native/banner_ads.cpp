/*
 * Holds a banner's place with a strip as wide as the stage, and passes ad events on to the
 * listener given to `init`. Showing the strip does not depend on `init`, but events reported
 * before it are dropped.
 */
#include "platform/native/banner_ads.h"

#include "platform/display/shapes.h"
#include "platform/display/text.h"

namespace platform {

namespace {

constexpr double bannerHeight = 100;

} // namespace

void BannerAds::init(const Lifetime& owner, QString network, QString unitId,
                     std::function<void(const AdEvent&)> eventListener)
{
    network_ = std::move(network);
    unitId_ = std::move(unitId);
    // Events that come after the owner has ended do nothing.
    listener = owner.guard(std::move(eventListener));
}

void BannerAds::show(QPointF position)
{
    const QRectF strip(0, 0, stage.size().width(), bannerHeight);
    banner.remove();
    banner = stage.systemLayer().add<Group>(strip.size());
    // Lowest in the system layer, so that an alert shown there covers the banner.
    stage.systemLayer().insert(*banner, 0);
    // On a stage 1136 high, a y of 1100 becomes 1036 and a negative one 0.
    banner->setPosition({position.x(), std::clamp(position.y(), 0.0, stage.size().height() - bannerHeight)});
    banner->onTouch([](const TouchEvent&) { return true; });

    // What stays uncovered of the first is the upper edge.
    banner->add<Rect>(strip, grey(64));
    banner->add<Rect>(strip.adjusted(0, 2, 0, 0), grey(18));
    banner
        ->add<Text>(TextOptions{.text = "Advertisement", .fontSize = 0.28 * bannerHeight, .color = grey(150)})
        .place(anchor::centre, strip.center());
}

std::optional<double> BannerAds::height() const
{
    return banner ? std::optional(banner->height()) : std::nullopt;
}

void BannerAds::report(const AdEvent& event)
{
    // Dispatched as an event of its own, so that an exception from the listener reaches the loop's
    // error hook.
    if (listener)
        stage.loop().dispatch([&] { listener(event); });
}

} // namespace platform
