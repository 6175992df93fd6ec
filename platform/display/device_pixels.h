#pragma once

#include <QPainter>

namespace platform {

/// While it exists, a painter draws in whole pixels of its device. That keeps edges crisp at any window
/// size, and lets an image that was decoded at its drawn size be copied instead of resampled.
class DevicePixels {
public:
    explicit DevicePixels(QPainter& painter)
        : painter(painter), world(painter.worldTransform()), toDevice(painter.deviceTransform())
    {
        painter.setWorldTransform(toDevice.inverted() * world);
    }
    ~DevicePixels() { painter.setWorldTransform(world); }

    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;

    /// The pixels that an object's box covers; a thin one keeps at least a pixel. That lies before its far
    /// edge, where a row's line is not painted over by the next row.
    QRect covering(QSizeF box) const
    {
        const QRectF exact = toDevice.mapRect(QRectF(QPointF(), box));
        const QPoint first = exact.topLeft().toPoint();
        const QPoint beyond = exact.bottomRight().toPoint();
        const QSize size = QSize(beyond.x() - first.x(), beyond.y() - first.y()).expandedTo({1, 1});
        return {beyond - QPoint(size.width(), size.height()), size};
    }

private:
    QPainter& painter;
    QTransform world;
    QTransform toDevice;
};

} // namespace platform
