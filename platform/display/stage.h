#pragma once

#include "platform/display/group.h"
#include "platform/display/image_cache.h"

#include <QDir>

class QGraphicsScene;

namespace platform {

/// The content area with everything on it, and the way of a touch to the object that takes it.
class Stage {
public:
    /// A touch that strays this far from its start, along either axis, is no tap.
    static constexpr double tapSlop = 20;

    Stage(EventLoop& loop, BackgroundPool& pool, QSizeF contentSize, const QString& resourceDirectory);
    ~Stage();

    EventLoop& loop() const { return loop_; }
    QGraphicsScene& scene() const { return *scene_; }
    ImageCache& images() { return images_; }

    QSizeF size() const { return size_; }
    QRectF bounds() const { return {QPointF(), size_}; }

    /// The top level of the app's own display.
    Group& root() const { return *root_; }

    /// Above all of the app: the banner and the system alert.
    Group& systemLayer() const { return *systemLayer_; }

    /// The path of a file that is shipped with the app.
    QString resourcePath(const QString& name) const { return resources.filePath(name); }

    /// What shows where nothing is drawn.
    QColor background() const { return background_; }
    void setBackground(QColor color);

    /// Window pixels for each content unit; images are decoded to match.
    double pixelScale() const { return pixelScale_; }
    void setPixelScale(double scale) { pixelScale_ = scale; }

    /// The visible objects under a point from the top down, each group after the last of its children.
    std::vector<Handle<DisplayObject>> objectsAt(QPointF point) const;

    /// The topmost object under a point that listens for touches.
    DisplayObject* listenerAt(QPointF point) const;

    /// Delivers one step of the member's touch, and the tap that may follow it. A touch is cancelled
    /// where the finger last was, whatever the position.
    void touch(TouchPhase phase, QPointF position);

    /// Cancels the current touch, if an object or something inside it has it.
    void cancelTouchWithin(const DisplayObject& object);

    /// The object that gets the rest of the current touch, wherever the finger goes.
    DisplayObject* touchFocus() const { return focus.get(); }

private:
    void beginTouch(QPointF position);
    void continueTouch(TouchPhase phase, QPointF position);
    void deliverTap(QPointF position);

    EventLoop& loop_;
    QSizeF size_;
    QDir resources;
    QColor background_ = Qt::black;
    double pixelScale_ = 1;
    ImageCache images_;
    std::unique_ptr<QGraphicsScene> scene_;
    std::unique_ptr<Group> layers;
    Group* root_;
    Group* systemLayer_;

    QPointF touchStart;
    QPointF finger;
    Handle<DisplayObject> focus;
    std::vector<Handle<DisplayObject>> tapTargets;
};

} // namespace platform
