#pragma once

#include "platform/display/geometry.h"
#include "platform/display/handle.h"
#include "platform/display/touch.h"
#include "platform/loop/event_loop.h"

#include <QEasingCurve>

class QGraphicsItem;
class QPainter;

namespace platform {

class Group;
class Stage;

/// The values that an object goes to over time; those left out stay as they are.
struct Transition {
    static constexpr Duration defaultTime = std::chrono::milliseconds(500);

    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> alpha;
    std::optional<double> scale;
    Duration time = defaultTime;
    QEasingCurve::Type easing = QEasingCurve::Linear;
    Callback onComplete;
};

/// Something on the stage. It has a box, whose top left corner is both its position in its parent and
/// the origin of its own coordinates. It is made by Group::add, owned by that group, and kept in a Handle.
class DisplayObject {
public:
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    virtual ~DisplayObject();

    Stage& stage() const { return stage_; }
    EventLoop& loop() const;
    Group* parent() const { return parent_; }

    /// Ends when the object is removed: the owner for whatever serves this object.
    const Lifetime& lifetime() const { return lifetime_; }
    bool isRemoved() const { return !lifetime_.isAlive(); }

    /// Takes the object and all inside it off the screen at once, and frees it after the current event.
    void removeSelf();

    /// Puts the object above its siblings.
    void toFront();

    QSizeF size() const { return size_; }
    double width() const { return size_.width(); }
    double height() const { return size_.height(); }

    QPointF position() const;
    double x() const { return position().x(); }
    double y() const { return position().y(); }
    void setPosition(QPointF position);
    void setX(double x) { setPosition({x, y()}); }
    void setY(double y) { setPosition({x(), y}); }

    /// Moves the object so that the anchor of its box lies on a point of its parent.
    DisplayObject& place(Anchor anchor, QPointF point);

    /// The box in the parent's coordinates.
    QRectF frame() const { return {position(), size_}; }

    /// The box in the coordinates of the content area.
    QRectF contentBounds() const;
    QPointF contentToLocal(QPointF point) const;

    double alpha() const;
    void setAlpha(double alpha);

    /// An object is scaled about the centre of its box.
    double scale() const;
    virtual void setScale(double scale);

    /// The object's own setting; an invisible object hides all inside it and takes no touches.
    bool isVisible() const { return isVisible_; }
    void setVisible(bool visible);

    /// Starts a transition. It is dropped, without its completion, when the object is removed.
    void transitionTo(Transition transition);
    void cancelTransitions();

    /// Sets the listener for touches on this object, or on anything inside it that did not consume them.
    /// The object that consumes the beginning of a touch gets all the rest of it.
    void onTouch(TouchListener listener) { touchListener = std::move(listener); }

    /// Sets the listener for taps. A tap goes no further down than the object that consumed its touch.
    void onTap(TapListener listener) { tapListener = std::move(listener); }

    /// True for an object whose widget wants the window's own mouse events.
    virtual bool isNative() const { return false; }

protected:
    DisplayObject(Stage& stage, QSizeF size);

    QGraphicsItem& item() const;
    void setSize(QSizeF size);
    void repaint();

    /// Draws the object in its own coordinates.
    virtual void paint(QPainter& painter);

    /// Called once, when the object or a group around it is removed.
    virtual void onRemoved() {}

private:
    friend class Group;
    friend class Stage;
    class Item;

    static DisplayObject* of(QGraphicsItem* item);
    virtual void markRemoved();

    Stage& stage_;
    Group* parent_ = nullptr;
    QSizeF size_;
    bool isVisible_ = true;
    TouchListener touchListener;
    TapListener tapListener;
    std::unique_ptr<Item> item_;
    Lifetime transitions;
    Lifetime lifetime_;
};

} // namespace platform
