#pragma once

#include <QImage>

namespace services {

/// A flat illustration of the person whom lookOf() gives for a seed. Any thread may draw one.
QImage drawPortrait(quint32 seed, QSize size);

/// The same as a JPEG file's bytes.
QByteArray portraitJpeg(quint32 seed, QSize size);

} // namespace services
