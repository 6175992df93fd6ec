#include "screens/kit/overlay_stack.h"

#include "platform/display/stage.h"

namespace screens {

using namespace platform;

OverlayStack::OverlayStack(Group& sceneGroup, Keyboard& keyboard, Kit kit)
    : sceneGroup(sceneGroup), keyboard(keyboard), kit(kit)
{}

OverlayStack::~OverlayStack()
{
    for (const OpenOverlay& overlay : overlays)
        overlay.group.remove();
}

void OverlayStack::track(Group& group, OverlayKind kind, bool closesWithAccount)
{
    std::erase_if(overlays, [](const OpenOverlay& overlay) { return !overlay.group; });
    overlays.push_back({group, kind, closesWithAccount});
}

Panel& OverlayStack::openPanel(const PanelOptions& options)
{
    keyboard.dropFocus();
    Group& parent = options.isAboveScene ? sceneGroup.stage().root() : sceneGroup;
    auto& panel = parent.add<Panel>(PanelKit{kit.widget, kit.sizes, kit.look, kit.adHeight}, options);
    track(panel, options.kind, options.closesWithAccount);
    return panel;
}

Group& OverlayStack::addOverlay(Group& parent, OverlayKind kind)
{
    auto& group = parent.add<Group>();
    track(group, kind, false);
    return group;
}

void OverlayStack::clear(const Group* spared)
{
    keyboard.dropFocus();
    for (const OpenOverlay& overlay : overlays) {
        if (overlay.kind != OverlayKind::Lasting && overlay.group.get() != spared)
            overlay.group.remove();
    }
}

bool OverlayStack::hasBlocking() const
{
    return std::ranges::any_of(overlays, [](const OpenOverlay& overlay) {
        return overlay.group && overlay.kind == OverlayKind::Blocking;
    });
}

void OverlayStack::closeAccountOverlays()
{
    for (const OpenOverlay& overlay : overlays) {
        if (overlay.closesWithAccount)
            overlay.group.remove();
    }
}

} // namespace screens
