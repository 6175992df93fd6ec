/*
 * Holds the graphics scene with the app's layer and the system layer above it, and routes touches
 * to the objects in them. The start of a touch is offered from the top down until a listener
 * accepts it; that object then has the focus until the touch ends or is cancelled. The objects
 * passed on the way are remembered as candidates for a tap, which is delivered after the end of
 * the touch.
 */
#include "platform/display/stage.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <cmath>

namespace platform {

Stage::Stage(EventLoop& loop, BackgroundPool& pool, QSizeF contentSize, const QString& resourceDirectory)
    : loop_(loop),
      size_(contentSize),
      resources(resourceDirectory),
      images_(pool),
      scene_(std::make_unique<QGraphicsScene>(bounds())),
      layers(std::make_unique<Group>(*this)),
      root_(&layers->add<Group>()),
      systemLayer_(&layers->add<Group>())
{
    // Nearly everything moves, so an index would cost more than it saves.
    scene_->setItemIndexMethod(QGraphicsScene::NoIndex);
    scene_->addItem(&layers->item());
}

Stage::~Stage()
{
    layers->markRemoved();
}

void Stage::setBackground(QColor color)
{
    background_ = color;
    scene_->update();
}

std::vector<Handle<DisplayObject>> Stage::objectsAt(QPointF point) const
{
    std::vector<DisplayObject*> leaves;
    // Qt lists the items topmost first. Groups are skipped here because the walk up from the
    // leaves adds them.
    for (QGraphicsItem* item : scene_->items(point)) {
        DisplayObject* object = DisplayObject::of(item);
        if (object && !dynamic_cast<Group*>(object))
            leaves.push_back(object);
    }

    std::vector<Handle<DisplayObject>> objects;
    for (std::size_t index = 0; index < leaves.size(); ++index) {
        const QGraphicsItem* next = index + 1 < leaves.size() ? &leaves[index + 1]->item() : nullptr;
        // The walk stops at a group that also holds the next leaf, so each group comes once, after
        // its last child. If group G holds A above B, A adds only itself, then B adds B, G and the
        // parents of G.
        for (DisplayObject* object = leaves[index]; object && !object->item().isAncestorOf(next);
             object = object->parent())
            objects.emplace_back(*object);
    }
    return objects;
}

DisplayObject* Stage::listenerAt(QPointF point) const
{
    for (const auto& object : objectsAt(point)) {
        if (object->touchListener)
            return object.get();
    }
    return nullptr;
}

void Stage::touch(TouchPhase phase, QPointF position)
{
    // The lambda captures the arguments by reference, so it has to run before this call returns.
    loop_.dispatch([&] {
        if (phase == TouchPhase::Began)
            beginTouch(position);
        else
            continueTouch(phase, position);
    });
}

void Stage::cancelTouchWithin(const DisplayObject& object)
{
    for (const DisplayObject* holder = focus.get(); holder; holder = holder->parent()) {
        if (holder == &object)
            return touch(TouchPhase::Cancelled, {});
    }
}

void Stage::beginTouch(QPointF position)
{
    // The end of the touch before this one may never have arrived.
    continueTouch(TouchPhase::Cancelled, touchStart);
    if (!bounds().contains(position))
        return;

    touchStart = finger = position;
    for (const auto& object : objectsAt(position)) {
        // A listener called earlier in this loop may have removed the object.
        if (!object)
            continue;
        // Added before its listener is asked, so the object that takes the touch can also get the
        // tap, but nothing beneath it can.
        tapTargets.push_back(object);
        // A copy, because a listener may replace itself.
        const TouchListener listener = object->touchListener;
        if (listener && listener({TouchPhase::Began, position, position, loop_.now()})) {
            focus = object;
            return;
        }
    }
}

void Stage::continueTouch(TouchPhase phase, QPointF position)
{
    if (phase != TouchPhase::Cancelled)
        finger = position;
    const QPointF strayed = finger - touchStart;
    // A stray of (12, 19) can still be a tap, one of (20, 0) can't. Moving back doesn't help, as
    // the targets are gone.
    if (phase == TouchPhase::Cancelled || std::max(std::abs(strayed.x()), std::abs(strayed.y())) >= tapSlop)
        tapTargets.clear();

    // On an end or a cancel the focus is emptied before the listener runs, so a cancel made from
    // inside it finds no touch to deliver twice.
    const auto receiver = phase == TouchPhase::Moved ? focus : std::exchange(focus, {});
    if (const TouchListener listener = receiver ? receiver->touchListener : nullptr)
        listener({phase, finger, touchStart, loop_.now()});

    if (phase == TouchPhase::Ended)
        deliverTap(position);
}

void Stage::deliverTap(QPointF position)
{
    // The list is emptied before any listener runs, and the first one to return true ends the
    // delivery.
    for (const auto& object : std::exchange(tapTargets, {})) {
        const TapListener listener = object ? object->tapListener : nullptr;
        if (listener && listener({position}))
            return;
    }
}

} // namespace platform
