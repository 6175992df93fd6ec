#pragma once

#include "platform/display/stage.h"

#include <QGraphicsView>

namespace platform {

/// Shows a stage, letterboxed, at whatever size the window has, and turns the mouse or a finger into touches.
class Window : public QGraphicsView {
public:
    explicit Window(Stage& stage);

    /// Shows the window in the shape of the content area, small enough for the monitor.
    void showOnMonitor();

    /// The window position of a point of the content area.
    QPointF fromContent(QPointF point) const { return viewportTransform().map(point); }

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& area) override;
    void drawForeground(QPainter* painter, const QRectF& area) override;

private:
    QPointF toContent(QPointF point) const { return viewportTransform().inverted().map(point); }
    void touch(TouchPhase phase, QMouseEvent& event);
    void passToNativeObject(QEvent& event);

    Stage& stage;
    bool isTouchNative = false;
    bool isSuspended = false;
};

} // namespace platform
