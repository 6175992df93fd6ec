#pragma once

#include "bench/stopwatch.h"
#include "platform/native/device_facts.h"

namespace bench {

/// A member as the references know one, in the order of the grid.
struct Cell {
    QString name;
    QString photoPath;
    QString cropPath;
};

/// The milliseconds that a bare loop takes to decode, scale and save every crop, into a folder of its own.
double timeBareCrops(const platform::DeviceFacts& device, const QList<Cell>& cells, const QString& folder);

/// The frames of a bare QPainter loop that scrolls through the cells at a list's top speed, and decodes each
/// crop when it first shows.
Times timeBareScroll(const platform::DeviceFacts& device, const QList<Cell>& cells);

} // namespace bench
