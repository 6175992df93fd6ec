/*
 * Embeds a widget through a proxy that is a child of the object's item; the proxy takes ownership
 * of the widget. At magnification 2, a width of 640 gives a widget 320 wide.
 */
#include "platform/native/native_object.h"

#include <QGraphicsProxyWidget>
#include <QWidget>

namespace platform {

NativeObject::NativeObject(Stage& stage, QSizeF size, std::unique_ptr<QWidget> widget, double magnification)
    : DisplayObject(stage, size), proxy_(new QGraphicsProxyWidget(&item()))
{
    widget->setFixedSize((size / magnification).toSize());
    widget->setContextMenuPolicy(Qt::NoContextMenu);
    proxy_->setWidget(widget.release());
    proxy_->setScale(magnification);
}

QWidget& NativeObject::widget() const
{
    return *proxy_->widget();
}

} // namespace platform
