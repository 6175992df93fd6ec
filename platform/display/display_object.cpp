/*
 * Backs each display object with one item in Qt's graphics scene. Position, opacity and scale are
 * kept in the item alone; size and parent are kept in the object, and the item reads the size from
 * it and passes painting back to it. Removal takes the object from its parent, detaches the item,
 * ends the lifetimes and then hands the object to the event loop. Transitions run as tweens bound
 * to a lifetime of their own, so they can be cancelled while the object lives on.
 */
#include "platform/display/display_object.h"

#include "platform/display/stage.h"
#include "platform/loop/tween.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <cmath>

namespace platform {

/// The object's counterpart in Qt's scene.
class DisplayObject::Item : public QGraphicsItem {
public:
    // Lets the cast in of() tell these items from Qt's own, such as the rectangle that a group
    // uses as its shelf, for which of() gives null.
    enum { Type = UserType + 1 };

    explicit Item(DisplayObject& object) : object(object) { setAcceptedMouseButtons(Qt::NoButton); }

    int type() const override { return Type; }
    QRectF boundingRect() const override { return {QPointF(), object.size_}; }
    bool contains(const QPointF& point) const override
    {
        // Without the right and bottom edges, so that no point belongs to two neighbours.
        return point.x() < object.width() && point.y() < object.height() && QGraphicsItem::contains(point);
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        object.paint(*painter);
    }

    using QGraphicsItem::prepareGeometryChange;

    DisplayObject& object;
};

DisplayObject::DisplayObject(Stage& stage, QSizeF size)
    : stage_(stage), size_(size), item_(std::make_unique<Item>(*this))
{}

DisplayObject::~DisplayObject() = default;

DisplayObject* DisplayObject::of(QGraphicsItem* item)
{
    auto* own = qgraphicsitem_cast<Item*>(item);
    return own ? &own->object : nullptr;
}

EventLoop& DisplayObject::loop() const
{
    return stage_.loop();
}

QGraphicsItem& DisplayObject::item() const
{
    return *item_;
}

void DisplayObject::removeSelf()
{
    if (isRemoved() || !parent_)
        return;

    // Keeps the object alive through the rest of this method, since the parent no longer owns it.
    // The item must leave its Qt parent too, or that parent would delete an item that item_ also
    // owns.
    auto self = parent_->release(*this);
    if (item_->scene())
        stage_.scene().removeItem(item_.get());
    else
        item_->setParentItem(nullptr);
    markRemoved();
    loop().discard(std::move(self));
}

void DisplayObject::markRemoved()
{
    // Ended first, so that isRemoved() is already true in onRemoved, and cancelTransitions does
    // nothing there.
    lifetime_.end();
    transitions.end();
    onRemoved();
}

void DisplayObject::toFront()
{
    if (parent_)
        parent_->insert(*this);
}

QPointF DisplayObject::position() const
{
    return item_->pos();
}

void DisplayObject::setPosition(QPointF position)
{
    item_->setPos(position);
}

DisplayObject& DisplayObject::place(Anchor anchor, QPointF point)
{
    setPosition(boxAt(anchor, point, size_).topLeft());
    return *this;
}

QRectF DisplayObject::contentBounds() const
{
    return item_->sceneBoundingRect();
}

QPointF DisplayObject::contentToLocal(QPointF point) const
{
    return item_->mapFromScene(point);
}

double DisplayObject::alpha() const
{
    return item_->opacity();
}

void DisplayObject::setAlpha(double alpha)
{
    item_->setOpacity(alpha);
}

double DisplayObject::scale() const
{
    return item_->scale();
}

void DisplayObject::setScale(double scale)
{
    item_->setTransformOriginPoint(item_->boundingRect().center());
    item_->setScale(scale);
}

void DisplayObject::setVisible(bool visible)
{
    if (std::exchange(isVisible_, visible) == visible)
        return;

    item_->setVisible(visible);
    if (parent_)
        parent_->attachItem(*this);
}

void DisplayObject::setSize(QSizeF size)
{
    // Has to come before the new size, while boundingRect still gives Qt the old box.
    item_->prepareGeometryChange();
    size_ = size;
}

void DisplayObject::repaint()
{
    item_->update();
}

void DisplayObject::paint(QPainter&) {}

void DisplayObject::transitionTo(Transition transition)
{
    Callback onComplete = std::exchange(transition.onComplete, {});
    // The start values are taken once, here: from x 100 to 300, a progress of 0.25 gives 150.
    // Values left out are never written, so another transition may drive them meanwhile.
    const auto step = [this, to = transition, from = position(), fromAlpha = alpha(),
                       fromScale = scale()](double progress) {
        if (to.x)
            setX(std::lerp(from.x(), *to.x, progress));
        if (to.y)
            setY(std::lerp(from.y(), *to.y, progress));
        if (to.alpha)
            setAlpha(std::lerp(fromAlpha, *to.alpha, progress));
        if (to.scale)
            setScale(std::lerp(fromScale, *to.scale, progress));
    };
    startTween(loop(), transitions,
               {.time = transition.time,
                .easing = transition.easing,
                .step = step,
                .onComplete = std::move(onComplete)});
}

void DisplayObject::cancelTransitions()
{
    if (!isRemoved())
        transitions.restart();
}

} // namespace platform
