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

    /// Removes at once every overlay but the lasting ones and one that is spared.
    void clear(const platform::Group* spared);

    /// Whether a blocking overlay is up.
    bool hasBlocking() const;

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
};

} // namespace screens
