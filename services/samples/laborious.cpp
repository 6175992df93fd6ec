/*
 * Encodes a flat grey image as a progressive JPEG in memory, then multiplies its last scan.
 */
#include "services/samples/laborious.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace services {

QByteArray laboriousJpeg(int repeats)
{
    QImage image(1000, 1000, QImage::Format_Grayscale8);
    image.fill(Qt::gray);
    QBuffer buffer;
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);

    QByteArray bytes = buffer.data();
    const qsizetype lastScan = bytes.lastIndexOf("\xff\xda");
    // The two bytes cut off are the end-of-image marker, which must come only once, after the
    // original scan.
    return bytes.insert(lastScan, bytes.sliced(lastScan).chopped(2).repeated(repeats));
}

} // namespace services
