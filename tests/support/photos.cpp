#include "tests/support/photos.h"

#include <QBuffer>
#include <QImageWriter>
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
    QImage image(1000, 1000, QImage::Format_Grayscale8);
    image.fill(Qt::gray);
    QBuffer buffer;
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);

    QByteArray bytes = buffer.data();
    const qsizetype lastScan = bytes.lastIndexOf("\xff\xda");
    return bytes.insert(lastScan, bytes.sliced(lastScan).chopped(2).repeated(900));
}

} // namespace tests
