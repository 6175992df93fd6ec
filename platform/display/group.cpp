/*
 * Keeps two trees in step: the vector of children, which owns the objects and holds their stacking
 * order, and Qt's tree of items, which draws them. An object comes in through adopt and goes out
 * through release, and a move is a release followed by an adopt.
 */
#include "platform/display/group.h"

#include <QGraphicsItem>

#include <algorithm>

namespace platform {

Group::Group(Stage& stage, QSizeF size) : DisplayObject(stage, size)
{
    item().setFlag(QGraphicsItem::ItemHasNoContents);
}

void Group::insert(DisplayObject& object, std::optional<std::size_t> stackingPosition)
{
    if (isRemoved())
        object.removeSelf();
    // The position counts after the release: with children A, B, C, moving A to 1 gives B, A, C.
    if (!object.isRemoved())
        adopt(object.parent_->release(object), stackingPosition);
}

void Group::adopt(std::unique_ptr<DisplayObject> object, std::optional<std::size_t> stackingPosition)
{
    DisplayObject& child = *object;
    child.parent_ = this;
    attachItem(child);

    const std::size_t index = std::min(stackingPosition.value_or(children_.size()), children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
    // Only the new child and those above it are renumbered: inserting at 1 among the z values 0,
    // 1, 2 gives 0, 1, 2, 3. A gap left by a release does not matter, as the values still rise.
    for (std::size_t above = index; above < children_.size(); ++above)
        children_[above]->item().setZValue(above == 0 ? 0 : children_[above - 1]->item().zValue() + 1);

    // A handler may go on drawing into a group that it has just removed.
    if (isRemoved())
        child.markRemoved();
}

void Group::attachItem(DisplayObject& child)
{
    if (!child.isVisible() && !shelf) {
        shelf = new QGraphicsRectItem(&item());
        shelf->hide();
    }
    child.item().setParentItem(child.isVisible() ? &item() : shelf);
}

std::unique_ptr<DisplayObject> Group::release(DisplayObject& child)
{
    // The child has to be one of this group's. Its graphics item stays attached until attachItem
    // or removeSelf moves it.
    const auto found = std::ranges::find(children_, &child, &std::unique_ptr<DisplayObject>::get);
    auto owned = std::move(*found);
    children_.erase(found);
    child.parent_ = nullptr;
    return owned;
}

void Group::markRemoved()
{
    // The children first, so that this group's onRemoved finds its handles to them empty.
    lifetime_.end();
    for (const auto& child : children_)
        child->markRemoved();
    DisplayObject::markRemoved();
}

Container::Container(Stage& stage, const QRectF& frame) : Group(stage, frame.size())
{
    item().setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    setPosition(frame.topLeft());
}

} // namespace platform
