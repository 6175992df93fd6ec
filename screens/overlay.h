#pragma once

#include "core/app.h"
#include "screens/kit/buttons.h"
#include "screens/kit/labels.h"
#include "screens/kit/overlay_stack.h"
#include "screens/kit/panel.h"
#include "screens/kit/sizes.h"

namespace screens {

class MainScreen;
struct Release;

/// What every part of the main screen works with. A part lives as long as the screen; what it draws is
/// built when it opens and reads as empty once it is gone, however it went.
class Overlay {
public:
    explicit Overlay(MainScreen& screen);
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

protected:
    ~Overlay() = default;

    MainScreen& screen;
    core::App& app;
    core::SharedState& state;
    const controls::Widget& widget;
    const Sizes& sizes;
    const Release& release;
    OverlayStack& overlays;
    const Buttons buttons;
};

} // namespace screens
