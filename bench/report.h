#pragma once

#include "bench/figures.h"

namespace bench {

constexpr double startLongestStepTargetMs = 50;
constexpr double warmStartLongestStepTargetMs = 50;

/// One JSON object with a key for each target, which holds the figure of the worst device.
QString jsonReport(const QList<DeviceFigures>& devices);

/// A table of each device's figures: those that have a target, and then those that they come from.
QString tableReport(const QList<DeviceFigures>& devices);

/// One figure that a narrowed run measures on each device.
struct Figure {
    QString name;
    double (*of)(const DeviceFigures&);
    int decimals;
    double target;
};

/// Some figures of each device, as a table or as one JSON object with the worse device's figure for each.
QString partialReport(const QList<DeviceFigures>& devices, const QList<Figure>& figures, bool asJson);

/// The figures that a device has missed, with that device's name.
QStringList missedFigures(const QList<DeviceFigures>& devices, const QList<Figure>& figures);

/// What `--costly-start`, `--warm-start`, `--full-records` and `--flood` measure.
extern const QList<Figure> costlyStartFigures;
extern const QList<Figure> warmStartFigures;
extern const QList<Figure> fullRecordsFigures;
extern const QList<Figure> floodFigures;

/// Each target that a device has missed, with that device's name.
QStringList missedTargets(const QList<DeviceFigures>& devices);

} // namespace bench
