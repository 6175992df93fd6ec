#include "platform/display/window.h"

#include <QCoreApplication>
#include <QGraphicsProxyWidget>
#include <QMouseEvent>
#include <QScreen>

namespace platform {

namespace {

constexpr double shareOfMonitor = 0.9;
constexpr double smallestScale = 0.1;

} // namespace

Window::Window(Stage& stage) : QGraphicsView(&stage.scene()), stage(stage)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportUpdateMode(BoundingRectViewportUpdate);
    setMinimumSize((stage.size() * smallestScale).toSize());
    // The stage covers every pixel, so Qt need not clear them first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void Window::showOnMonitor()
{
    const QSizeF room = QSizeF(screen()->availableSize()) * shareOfMonitor;
    resize(stage.size().scaled(room.boundedTo(stage.size()), Qt::KeepAspectRatio).toSize());
    show();
}

void Window::resizeEvent(QResizeEvent* event)
{
    const double scale = std::min(event->size().width() / stage.size().width(),
                                  event->size().height() / stage.size().height());
    setTransform(QTransform::fromScale(scale, scale));
    QGraphicsView::resizeEvent(event);
    stage.setPixelScale(scale * devicePixelRatio());
}

void Window::changeEvent(QEvent* event)
{
    QGraphicsView::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || isMinimized() == isSuspended)
        return;

    isSuspended = isMinimized();
    stage.touch(TouchPhase::Cancelled, {});
    stage.loop().sendSystemEvent(isSuspended ? SystemEvent::Suspend : SystemEvent::Resume);
}

bool Window::event(QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod)
        return QGraphicsView::event(event);

    // Keys go straight to the focused input, since Qt's scene would keep the tab key for itself. They go as
    // one event, so that an input which its listener removes outlives the key that it is handling.
    if (const auto* focused = qgraphicsitem_cast<QGraphicsProxyWidget*>(scene()->focusItem()))
        stage.loop().dispatch([&] { QCoreApplication::sendEvent(focused->widget(), event); });
    return true;
}

bool Window::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        touch(TouchPhase::Began, static_cast<QMouseEvent&>(*event));
        return true;
    case QEvent::MouseMove:
        touch(TouchPhase::Moved, static_cast<QMouseEvent&>(*event));
        return true;
    case QEvent::MouseButtonRelease:
        touch(TouchPhase::Ended, static_cast<QMouseEvent&>(*event));
        return true;
    case QEvent::Wheel:
        if (const auto* object = stage.listenerAt(toContent(static_cast<QWheelEvent*>(event)->position()));
            object && object->isNative())
            passToNativeObject(*event);
        return true;
    case QEvent::TouchBegin:
        // Qt answers a refused finger by sending it again as the mouse.
        event->ignore();
        return false;
    case QEvent::Paint:
        // The window may have moved to a monitor of another density.
        stage.setPixelScale(transform().m11() * devicePixelRatio());
        return QGraphicsView::viewportEvent(event);
    default:
        return QGraphicsView::viewportEvent(event);
    }
}

void Window::touch(TouchPhase phase, QMouseEvent& event)
{
    if (phase == TouchPhase::Moved ? !event.buttons().testFlag(Qt::LeftButton)
                                   : event.button() != Qt::LeftButton)
        return;

    stage.touch(phase, toContent(event.position()));
    if (phase == TouchPhase::Began)
        isTouchNative = stage.touchFocus() && stage.touchFocus()->isNative();
    if (isTouchNative)
        passToNativeObject(event);
    event.accept();
}

void Window::passToNativeObject(QEvent& event)
{
    stage.loop().dispatch([&] { QGraphicsView::viewportEvent(&event); });
}

void Window::drawBackground(QPainter* painter, const QRectF& area)
{
    painter->fillRect(area, stage.background());
}

void Window::drawForeground(QPainter* painter, const QRectF&)
{
    // Painting the bars over whatever slides out of the content area is cheaper than clipping to it.
    const QRegion bars = QRegion(viewport()->rect()) - viewportTransform().mapRect(stage.bounds()).toRect();
    painter->save();
    painter->resetTransform();
    for (const QRect& bar : bars)
        painter->fillRect(bar, Qt::black);
    painter->restore();
}

} // namespace platform
