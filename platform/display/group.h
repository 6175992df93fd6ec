#pragma once

#include "platform/display/display_object.h"

#include <vector>

namespace platform {

/// Owns display objects and moves, fades and hides them as one. Its own box draws nothing, takes no
/// touches and does not confine the children; it serves for placing the group.
class Group : public DisplayObject {
public:
    using Children = std::vector<std::unique_ptr<DisplayObject>>;

    explicit Group(Stage& stage, QSizeF size = {0, 0});

    /// Makes an object on top of the other children; the arguments follow its constructor's stage.
    template <std::derived_from<DisplayObject> Object, typename... Arguments>
    Object& add(Arguments&&... arguments)
    {
        auto owned = std::make_unique<Object>(stage(), std::forward<Arguments>(arguments)...);
        Object& object = *owned;
        adopt(std::move(owned), std::nullopt);
        return object;
    }

    /// Takes an object over from its parent, on top or at a stacking position counted from 0 at the
    /// bottom. Its position keeps its numbers, which now count from this group's origin.
    void insert(DisplayObject& object, std::optional<std::size_t> stackingPosition = {});

    /// From the bottom to the top.
    const Children& children() const { return children_; }

private:
    friend class DisplayObject;
    friend class Stage;

    void adopt(std::unique_ptr<DisplayObject> object, std::optional<std::size_t> stackingPosition);
    void attachItem(DisplayObject& child);
    std::unique_ptr<DisplayObject> release(DisplayObject& child);
    void markRemoved() override;

    Children children_;
    /// Holds the items of the invisible children, and belongs to this group's own. Qt would otherwise look at
    /// each of them in every frame, and a long list has hundreds.
    QGraphicsItem* shelf = nullptr;
};

/// A group whose children are seen and touched only inside its box.
class Container : public Group {
public:
    Container(Stage& stage, const QRectF& frame);
};

} // namespace platform
