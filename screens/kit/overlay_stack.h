#pragma once

#include "platform/native/text_input.h"
#include "screens/kit/panel.h"

namespace screens {

/// The overlays of a screen from the bottom up: it opens them, keeps track of how each gets along with the
/// rest, and clears them. Every overlay that moves into place or away moves through it, so that a touch acts
/// only on what was in place under the finger when it came down: while an overlay slides, no touch reaches
/// it or passes through the room it sweeps to what lies beneath.
class OverlayStack {
public:
    /// What every panel is built with. The room for the banner is read at each opening.
    struct Kit {
        const controls::Widget& widget;
        const Sizes& sizes;
        const PanelLook& look;
        const double& adHeight;
    };

    OverlayStack(platform::Group& sceneGroup, platform::Keyboard& keyboard, Kit kit);
    OverlayStack(const OverlayStack&) = delete;
    OverlayStack& operator=(const OverlayStack&) = delete;
    /// Removes the overlays that lie outside the scene's group.
    ~OverlayStack();

    /// Builds a panel above all that is open, and takes the keys from any field beneath. It stands in its
    /// place until it is told to slide.
    Panel& openPanel(const PanelOptions& options);

    /// An empty group above all that is open, for an overlay that is no panel.
    platform::Group& addOverlay(platform::Group& parent, OverlayKind kind);

    /// Moves an overlay that covers a frame of its own coordinates. Until it is there, touches that come down
    /// on the frame, at either end of the move or between them, take no effect; a touch that the overlay
    /// has, or that something beneath its new place has, is cancelled.
    void slide(platform::Group& overlay, const QRectF& frame, platform::Transition transition);

    /// What a clearing does besides removing overlays: to the alert, the web page, the banner's room.
    void whenCleared(platform::Callback step) { clearSteps.push_back(std::move(step)); }

    /// What only a clearing of all does: putting back what the menu moved aside.
    void whenAllCleared(platform::Callback step) { allClearSteps.push_back(std::move(step)); }

    /// Removes every overlay but the lasting ones and the gates at once, and takes the keyboard focus.
    void clearAll();

    /// The same, but sparing one overlay and leaving the rest where it is.
    void clearOverlays(const platform::Group* spared);

    /// True while a gate or a blocking overlay is up. Otherwise it clears the light overlays.
    bool overlayIsOpen();

    /// Removes the overlays that were opened for the member who was logged in.
    void closeAccountOverlays();

private:
    struct OpenOverlay {
        platform::Handle<platform::Group> group;
        OverlayKind kind;
        bool closesWithAccount;
    };

    void track(platform::Group& group, OverlayKind kind, bool closesWithAccount);

    platform::Group& sceneGroup;
    platform::Keyboard& keyboard;
    Kit kit;
    std::vector<OpenOverlay> overlays;
    std::vector<platform::Callback> clearSteps;
    std::vector<platform::Callback> allClearSteps;
};

} // namespace screens
