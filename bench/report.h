#pragma once

#include "bench/figures.h"

namespace bench {

constexpr double startLongestStepTargetMs = 50;

/// One JSON object with a key for each target, which holds the figure of the worst device.
QString jsonReport(const QList<DeviceFigures>& devices);

/// A table of each device's figures: those that have a target, and then those that they come from.
QString tableReport(const QList<DeviceFigures>& devices);

/// The longest step of the costly first start on each device, as a table or as the JSON key of its target
/// with the worse figure.
QString costlyStartReport(const QList<DeviceFigures>& devices, bool asJson);

/// Each target that a device has missed, with that device's name.
QStringList missedTargets(const QList<DeviceFigures>& devices);

} // namespace bench
