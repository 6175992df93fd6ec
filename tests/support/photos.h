#pragma once

#include <QImage>

namespace tests {

/// The bytes of an image file, in a format such as "png".
QByteArray encoded(const QImage& image, const char* format);

/// A picture of random pixels, which no format can pack well.
QImage noise(QSize size);

/// A JPEG of one colour.
QByteArray jpeg(QSize size, QColor color = Qt::darkCyan);

/// A progressive JPEG of a few KB that has its decoder go over a million pixels 900 times.
QByteArray laboriousJpeg();

} // namespace tests
