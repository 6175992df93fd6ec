#pragma once

#include "core/app.h"
#include "screens/kit/buttons.h"
#include "screens/kit/labels.h"
#include "screens/kit/overlay_stack.h"
#include "screens/kit/panel.h"
#include "screens/kit/sizes.h"

namespace screens {

class AlertOverlay;
struct Release;

/// What every overlay of the main screen works with: the app, the sizes and the release, the stack that it
/// opens in, the scene's group with the room left for the banner, the alert, and the screen's lifetime, with
/// which its callbacks are registered.
struct OverlayKit {
    core::App& app;
    const Sizes& sizes;
    const Release& release;
    OverlayStack& overlays;
    platform::Group& sceneGroup;
    /// The room that layouts leave for the banner.
    const double& adHeight;
    AlertOverlay& alert;
    const platform::Lifetime& lifetime;
};

/// The base of every part of the main screen. A part lives as long as the screen; what it draws is built
/// when it opens and reads as empty once it is gone, however it went. What a part uses beyond the kit, it is
/// handed when it is made.
class Overlay : protected OverlayKit {
public:
    explicit Overlay(const OverlayKit& kit);
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

protected:
    ~Overlay() = default;

    core::SharedState& state;
    const controls::Widget& widget;
    const Buttons buttons;
};

} // namespace screens
