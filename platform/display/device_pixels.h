#pragma once

#include <QPainter>
#include <QtMath>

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

    /// The pixels that a box covers, so that neighbours meet without a seam. A line, though, is equally thick
    /// wherever it lies, and at least a pixel. It ends at its far edge, where the next row does not paint
    /// over it.
    QRect covering(const QRectF& box) const
    {
        const QRectF exact = toDevice.mapRect(box);
        const auto extent = [](double units, double from, double to) {
            return std::max(1, units <= thickestLine ? nearest(to - from) : nearest(to) - nearest(from));
        };
        const QSize size(extent(box.width(), exact.left(), exact.right()),
                         extent(box.height(), exact.top(), exact.bottom()));
        return {QPoint(nearest(exact.right()) - size.width(), nearest(exact.bottom()) - size.height()), size};
    }

private:
    static constexpr double thickestLine = 8;

    /// A half always rounds up, even where the arithmetic has left it a trace short.
    static int nearest(double pixels) { return qFloor(pixels + 0.5001); }

    QPainter& painter;
    QTransform world;
    QTransform toDevice;
};

} // namespace platform
