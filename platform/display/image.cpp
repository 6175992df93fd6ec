#include "platform/display/image.h"

#include "platform/display/device_pixels.h"
#include "platform/display/stage.h"

namespace platform {

namespace {

ImageFile openResource(const Stage& stage, const QString& name)
{
    if (const auto file = ImageFile::open(stage.resourcePath(name)))
        return *file;
    stage.loop().console().print("Missing image: " + name);
    return {};
}

} // namespace

Image::Image(Stage& stage, ImageFile file, QSizeF size, Fit fit)
    : DisplayObject(stage, size), file_(std::move(file)), fit(fit)
{
    stage.images().prepare(file_, pixelSize(), fit);
}

Image::Image(Stage& stage, const QString& resourceName, QSizeF size, Fit fit)
    : Image(stage, openResource(stage, resourceName), size, fit)
{}

QSize Image::pixelSize() const
{
    return (size() * stage().pixelScale()).toSize().expandedTo({1, 1});
}

void Image::paint(QPainter& painter)
{
    const QImage image = stage().images().pixels(file_, pixelSize(), fit);
    const DevicePixels pixels(painter);
    const QRect area = pixels.covering(size());

    // Rounding makes the covered area a pixel larger or smaller here and there, which is no reason to blur.
    const QSize misfit = area.size() - image.size();
    if (std::abs(misfit.width()) <= 1 && std::abs(misfit.height()) <= 1) {
        painter.drawImage(area.topLeft(), image);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, image);
    }
}

} // namespace platform
