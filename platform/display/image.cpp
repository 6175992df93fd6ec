#include "platform/display/image.h"

#include "platform/display/device_pixels.h"
#include "platform/display/stage.h"

namespace platform {

namespace {

ImageFile openResource(const Stage& stage, const QString& name)
{
    if (const auto file = ImageFile::open(stage.resourcePath(name), Origin::Own))
        return *file;
    stage.loop().console().print("Missing image: " + name);
    return {};
}

} // namespace

Image::Image(Stage& stage, ImageFile file, QSizeF size, Fit fit, double gap)
    : DisplayObject(stage, size), file_(std::move(file)), fit(fit), gap(gap)
{
    stage.images().prepare(file_, pixelSize(), fit);
}

Image::Image(Stage& stage, const QString& resourceName, QSizeF size, Fit fit, double gap)
    : Image(stage, openResource(stage, resourceName), size, fit, gap)
{}

/// The picture with its half of the gap on every side.
QRectF Image::tile() const
{
    return QRectF(QPointF(), size()) + QMarginsF(gap, gap, gap, gap) / 2;
}

QMargins Image::gapPixels() const
{
    const int whole = gap > 0 ? std::max(1, qRound(gap * stage().pixelScale())) : 0;
    const int half = whole / 2;
    return {half, half, whole - half, whole - half};
}

QSize Image::pixelSize() const
{
    // A tile has to fill its area even where rounding makes that a pixel larger.
    const QSizeF exact = tile().size() * stage().pixelScale();
    const QSize whole = gap > 0 ? QSize(qCeil(exact.width()), qCeil(exact.height())) : exact.toSize();
    return whole.shrunkBy(gapPixels()).expandedTo({1, 1});
}

void Image::paint(QPainter& painter)
{
    const QImage image = stage().images().pixels(file_, pixelSize(), fit);
    const DevicePixels pixels(painter);
    const QRect area = pixels.covering(tile()) - gapPixels();

    // Rounding makes the covered area a pixel larger or smaller here and there, which is no reason to blur.
    const QSize misfit = area.size() - image.size();
    if (std::abs(misfit.width()) <= 1 && std::abs(misfit.height()) <= 1) {
        painter.drawImage(area.topLeft(), image, QRect(QPoint(), gap > 0 ? area.size() : image.size()));
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, image);
    }
}

} // namespace platform
