/*
 * Opens overlays, records each with a handle and a kind, and removes them by that record. Every
 * opening goes through the same tracking step, and the kind then decides which overlays outlast a
 * clearing and which count as open. Handles may go empty between openings, since an overlay can
 * also be removed elsewhere. Slides lay a temporary shield over the path of the move.
 */
#include "screens/kit/overlay_stack.h"

#include "platform/display/stage.h"

namespace screens {

using namespace platform;

OverlayStack::OverlayStack(Group& sceneGroup, Keyboard& keyboard, Kit kit)
    : sceneGroup(sceneGroup), keyboard(keyboard), kit(kit)
{}

OverlayStack::~OverlayStack()
{
    // Panels above the scene hang on the stage's root, so they would outlast the scene's group
    // while still referring to this stack.
    for (const OpenOverlay& overlay : overlays)
        overlay.group.remove();
}

void OverlayStack::track(Group& group, OverlayKind kind, bool closesWithAccount)
{
    // Entries of overlays that are gone are dropped only here, so the other methods may meet empty
    // handles.
    std::erase_if(overlays, [](const OpenOverlay& overlay) { return !overlay.group; });
    overlays.push_back({group, kind, closesWithAccount});
}

Panel& OverlayStack::openPanel(const PanelOptions& options)
{
    keyboard.dropFocus();
    Group& parent = options.isAboveScene ? sceneGroup.stage().root() : sceneGroup;
    auto& panel = parent.add<Panel>(PanelKit{kit.widget, kit.sizes, kit.look, kit.adHeight, *this}, options);
    track(panel, options.kind, options.closesWithAccount);
    return panel;
}

Group& OverlayStack::addOverlay(Group& parent, OverlayKind kind)
{
    auto& group = parent.add<Group>();
    track(group, kind, false);
    return group;
}

void OverlayStack::slide(Group& overlay, const QRectF& frame, Transition transition)
{
    // An axis that the transition leaves out keeps its present value, so the overlay does not move
    // along it.
    const QPointF by =
        QPointF(transition.x.value_or(overlay.x()), transition.y.value_or(overlay.y())) - overlay.position();
    // In the overlay's coordinates, where it is now and where it will be lie this far apart.
    const QRectF swept = frame.translated(by) | frame.translated(-by) | frame;

    // Neither the overlay nor what it comes to cover keeps the finger.
    Stage& stage = overlay.stage();
    stage.cancelTouchWithin(overlay);
    // The frame at its destination, in the coordinates in which the bounds of the touch's holder
    // are given.
    const QRectF arrival = frame.translated(by - overlay.contentToLocal({}));
    if (const DisplayObject* holder = stage.touchFocus();
        holder && holder->contentBounds().intersects(arrival))
        stage.touch(TouchPhase::Cancelled, {});

    // The shield is a child of the overlay and travels with it, which is why it must reach both
    // ways. Its timer hangs on its own lifetime, as the overlay may be removed before the move
    // ends.
    auto& shield = overlay.add<Rect>(swept, Qt::transparent);
    shield.onTouch(blockTouchListener);
    overlay.loop().after(shield.lifetime(), transition.time, [&shield] { shield.removeSelf(); });
    // This comes last because it gives the transition away, and the timer above still needs its
    // time.
    overlay.transitionTo(std::move(transition));
}

void OverlayStack::clearAll()
{
    clearOverlays(nullptr);
    for (const Callback& step : allClearSteps)
        step();
}

// The steps run before any overlay is removed. Blocking overlays go as well, although they count
// as open in overlayIsOpen.
void OverlayStack::clearOverlays(const Group* spared)
{
    for (const Callback& step : clearSteps)
        step();
    keyboard.dropFocus();
    for (const OpenOverlay& overlay : overlays) {
        const bool stays = overlay.kind == OverlayKind::Lasting || overlay.kind == OverlayKind::Gate;
        if (!stays && overlay.group.get() != spared)
            overlay.group.remove();
    }
}

bool OverlayStack::overlayIsOpen()
{
    const bool isOpen = std::ranges::any_of(overlays, [](const OpenOverlay& overlay) {
        return overlay.group && (overlay.kind == OverlayKind::Blocking || overlay.kind == OverlayKind::Gate);
    });
    // Asking is not free of effects: a false answer has also dropped the keyboard focus and run
    // both sets of clearing steps.
    if (!isOpen)
        clearAll();
    return isOpen;
}

void OverlayStack::closeAccountOverlays()
{
    // The kind plays no part here, so a gate or a lasting overlay goes too if it was opened for
    // the account.
    for (const OpenOverlay& overlay : overlays) {
        if (overlay.closesWithAccount)
            overlay.group.remove();
    }
}

} // namespace screens
