#pragma once

#include "controls/widget_theme_ios7.h"

namespace controls {

struct SwitchOptions {
    QPointF centre;
    bool initialSwitchState = false;
    /// Called after a tap, when the handle has arrived. A further tap before then takes that call over.
    std::function<void(bool isOn)> onPress;
};

/// An on/off switch that a tap toggles. Its box is its background, beyond which the handle reaches a little.
class Switch : public platform::Group {
public:
    Switch(platform::Stage& stage, const SwitchTheme& theme, double scale, SwitchOptions options);

    /// Changes at the tap, before the animation.
    bool isOn() const { return isOn_; }

    /// Sets the state at once, without `onPress`.
    void setState(bool isOn, const platform::Callback& onComplete = {});

private:
    void toggle();
    void animateOn();
    void animateOff();
    void showSteadyBackground();
    double handleX() const;

    platform::Group& background;
    platform::Image& onImage;
    platform::Image& interImage;
    platform::Image& offImage;
    platform::Image& handle;
    std::function<void(bool isOn)> onPress;
    bool isOn_ = false;
};

} // namespace controls
