#pragma once

#include <QByteArray>

namespace services {

/// A grey progressive JPEG of a million pixels and a few KB, whose last scan is repeated: its decoder goes
/// over every pixel once more for each repeat.
QByteArray laboriousJpeg(int repeats);

} // namespace services
