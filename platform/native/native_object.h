#pragma once

#include "platform/display/display_object.h"

class QGraphicsProxyWidget;
class QWidget;

namespace platform {

/// A widget of the host as a display object: it scales, slides, is covered and is removed like any other.
class NativeObject : public DisplayObject {
public:
    bool isNative() const override { return true; }

protected:
    /// The widget is laid out smaller by the magnification and drawn larger by it.
    NativeObject(Stage& stage, QSizeF size, std::unique_ptr<QWidget> widget, double magnification = 1);

    QWidget& widget() const;
    QGraphicsProxyWidget& proxy() const { return *proxy_; }

private:
    QGraphicsProxyWidget* proxy_;
};

} // namespace platform
