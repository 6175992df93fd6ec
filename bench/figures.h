#pragma once

#include "bench/chat_flood.h"
#include "bench/stopwatch.h"

#include <QString>

#include <tuple>

namespace bench {

/// What one launch of the app measured. A launch that only starts has only the first three.
struct AppFigures {
    /// From the launch of the process to the main screen, painted in its place.
    double startMs = 0;
    /// The part of that in which the app had nothing to do but wait for its own timers.
    double waitedMs = 0;
    /// The longest that the window could not be repainted meanwhile.
    double longestStallMs = 0;
    Times fadeFrames;
    Times scrollFrames;
    /// The frames of the first and the last tenth of the grid once more, turn by turn.
    QList<Times> firstTenth;
    QList<Times> lastTenth;
    double peakMb = 0;
    double idleCpuShare = 0;
    int idlePaints = 0;

    /// For the way from the app's process to the benchmark's.
    auto fields()
    {
        return std::tie(startMs, waitedMs, longestStallMs, fadeFrames, scrollFrames, firstTenth, lastTenth,
                        peakMb, idleCpuShare, idlePaints);
    }
};

/// All that was measured for one device.
struct DeviceFigures {
    QString device;
    AppFigures firstLaunch;
    AppFigures warmLaunch;
    AppFigures costlyLaunch;
    AppFigures fullRecordsLaunch;
    FloodFigures flood;
    double bareCropsMs = 0;
    Times bareFrames;
};

} // namespace bench
