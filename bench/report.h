#pragma once

#include "bench/figures.h"

namespace bench {

/// One JSON object with a key for each target, which holds the figure of the worst device.
QString jsonReport(const QList<DeviceFigures>& devices);

/// A table of each device's figures: those that have a target, and then those that they come from.
QString tableReport(const QList<DeviceFigures>& devices);

/// Each target that a device has missed, with that device's name.
QStringList missedTargets(const QList<DeviceFigures>& devices);

} // namespace bench
