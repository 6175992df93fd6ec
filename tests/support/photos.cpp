/*
 * Paints images in memory and packs them into the bytes of a file, throwing when a format cannot
 * be written.
 */
#include "tests/support/photos.h"

#include "services/samples/laborious.h"

#include <QBuffer>
#include <QRandomGenerator>

namespace tests {

QByteArray encoded(const QImage& image, const char* format)
{
    QBuffer buffer;
    if (!image.save(&buffer, format))
        throw std::runtime_error(std::string("cannot write the format ") + format);
    return buffer.data();
}

QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same picture on every run. RGB32 takes four bytes a pixel, so a
    // quarter of the size is the number of values.
    QRandomGenerator(1).fillRange(reinterpret_cast<quint32*>(image.bits()), image.sizeInBytes() / 4);
    return image;
}

QByteArray jpeg(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return encoded(image, "jpeg");
}

QByteArray laboriousJpeg()
{
    return services::laboriousJpeg(900);
}

} // namespace tests
