/*
 * Turns the measured figures of each device into text and into lists of missed targets. A full run
 * goes through linesOf, which derives every line from one device's figures; jsonReport,
 * tableReport and missedTargets all build on it, so a line added there reaches the table, and with
 * a target the other two as well. A narrowed run instead passes one of the Figure lists to
 * partialReport and missedFigures. In both, a figure misses its target only when it is greater,
 * not when it is equal.
 */
#include "bench/report.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <ranges>

namespace bench {

namespace {

// One frame at 60 Hz lasts 16.67 ms, so a frame that just fills its slot is not late.
constexpr double lateFrameMs = 16.7;

// What a start with a full cache would take if its work took no time. The loading screen comes after 50 ms
// and finds the photos after 500 ms; then it pauses for 500 ms, and the main screen slides in for 200 ms.
constexpr double warmWaitsMs = 50 + 500 + 500 + 200;

// The tables rely on these widths to line up. Padding does not cut, so a longer name pushes its
// row to the right.
constexpr int nameWidth = 28;
constexpr int figureWidth = 10;

/// Less is better in every line.
struct Line {
    QString name;
    double figure;
    int decimals;
    // A line without a target is there for information and never counts as missed.
    std::optional<double> target;

    bool isMissed() const { return target && figure > *target; }
};

double percentile(Times times, double percent)
{
    std::ranges::sort(times);
    return times.at(static_cast<qsizetype>(std::ceil(percent / 100 * static_cast<double>(times.size()))) - 1);
}

// With an even count this is the lower of the two middle values: the second of four.
double median(const Times& times)
{
    return percentile(times, 50);
}

// The frames must not be empty, since the share is a division by their number.
double lateShare(const Times& frames)
{
    const auto late = std::ranges::count_if(frames, [](double frame) { return frame > lateFrameMs; });
    return static_cast<double>(late) / static_cast<double>(frames.size());
}

/// Each turn is compared with the one next to it in time, when the machine was as fast.
double growth(const AppFigures& app)
{
    // Turns whose medians go from 4 to 5, 5 to 6 and 4 to 8 ms give 1.25, 1.2 and 2, so the growth
    // is 1.25 and the one odd turn does not decide it. Both lists need an entry for each turn.
    Times ratios;
    for (qsizetype turn = 0; turn < app.firstTenth.size(); ++turn)
        ratios << median(app.lastTenth[turn]) / median(app.firstTenth[turn]);
    return median(ratios);
}

// Every device gets the same lines in the same order, which tableReport depends on when it matches
// columns by index. The fourth value is the target; where it is left out, the line has none.
QList<Line> linesOf(const DeviceFigures& device)
{
    const AppFigures& app = device.firstLaunch;
    const Times& frames = app.scrollFrames;
    // Only work is compared with the bare loop: a start of 5000 ms with 1500 ms of waits counts as
    // 3500 ms, and against 12000 ms of bare crops that is a ratio of 0.29.
    const double firstStartMs = app.startMs - app.waitedMs;
    return {
        {"scroll_p99_ratio", percentile(frames, 99) / percentile(device.bareFrames, 99), 2, 0.4},
        {"scroll_late_share", lateShare(frames), 4, 0.001},
        {"scroll_growth", growth(app), 2, 1.3},
        {"peak_mb", app.peakMb, 0, 200},
        {"first_start_ratio", firstStartMs / device.bareCropsMs, 2, 0.35},
        {"start_longest_step_ms", device.costlyLaunch.longestStallMs, 0, startLongestStepTargetMs},
        {"warm_start_extra_ms", device.warmLaunch.startMs - warmWaitsMs, 0, 250},
        {"warm_start_longest_step_ms", device.warmLaunch.longestStallMs, 0, warmStartLongestStepTargetMs},
        {"idle_cpu_share", app.idleCpuShare, 4, 0.02},
        {"scroll frames", static_cast<double>(frames.size()), 0},
        {"scroll median, ms", median(frames), 2},
        {"scroll p99, ms", percentile(frames, 99), 2},
        {"bare scroll median, ms", median(device.bareFrames), 2},
        {"bare scroll p99, ms", percentile(device.bareFrames, 99), 2},
        {"fade-in p99, ms", percentile(app.fadeFrames, 99), 2},
        {"first start less waits, ms", firstStartMs, 0},
        {"first start's waits, ms", app.waitedMs, 0},
        {"bare crops, ms", device.bareCropsMs, 0},
        {"longest stall at start, ms", app.longestStallMs, 0},
        {"repaints at rest", static_cast<double>(app.idlePaints), 0},
    };
}

} // namespace

QString jsonReport(const QList<DeviceFigures>& devices)
{
    QJsonObject worst;
    for (const DeviceFigures& device : devices) {
        for (const Line& line : linesOf(device)) {
            if (line.target)
                worst[line.name] = std::max(line.figure, worst.value(line.name).toDouble(line.figure));
        }
    }
    return QJsonDocument(worst).toJson();
}

// Needs at least one device, because the names, decimals and targets of the rows are read from the
// first column.
QString tableReport(const QList<DeviceFigures>& devices)
{
    QList<QList<Line>> columns;
    QString table(nameWidth, ' ');
    for (const DeviceFigures& device : devices) {
        columns << linesOf(device);
        table += device.device.rightJustified(figureWidth);
    }
    table += QString("at most").rightJustified(figureWidth) + '\n';

    for (qsizetype index = 0; index < columns.first().size(); ++index) {
        const Line& line = columns.first()[index];
        bool isMissed = false;
        table += line.name.leftJustified(nameWidth);
        for (const QList<Line>& column : columns) {
            table += QString("%1").arg(column[index].figure, figureWidth, 'f', line.decimals);
            // One device over the target is enough to mark the whole row.
            isMissed = isMissed || column[index].isMissed();
        }
        if (line.target)
            table += QString("%1%2").arg(*line.target, figureWidth).arg(isMissed ? "  missed" : "");
        table += '\n';
    }
    return table;
}

// A const at namespace scope is local to its file unless declared extern before, as the header
// does for these lists. The target constants are the ones linesOf uses, so a narrowed run and a
// full run judge by the same limit.
const QList<Figure> costlyStartFigures{
    {"start_longest_step_ms", [](const DeviceFigures& device) { return device.costlyLaunch.longestStallMs; },
     0, startLongestStepTargetMs}};

const QList<Figure> warmStartFigures{
    {"warm_start_longest_step_ms",
     [](const DeviceFigures& device) { return device.warmLaunch.longestStallMs; }, 0,
     warmStartLongestStepTargetMs}};

// The promise for a directory of records at the backends' limits.
const QList<Figure> fullRecordsFigures{
    {"full_records_longest_step_ms",
     [](const DeviceFigures& device) { return device.fullRecordsLaunch.longestStallMs; }, 0, 150},
    {"full_records_peak_mb", [](const DeviceFigures& device) { return device.fullRecordsLaunch.peakMb; }, 0,
     400}};

// A stranger's flood of a live chat holds neither the memory nor the other notices.
const QList<Figure> floodFigures{
    {"flood_memory_growth_mb", [](const DeviceFigures& device) { return device.flood.memoryGrowthMb; }, 0,
     100},
    {"flood_notice_late_ms", [](const DeviceFigures& device) { return device.flood.noticeLateMs; }, 0, 1000},
    {"flood_own_line_late_ms", [](const DeviceFigures& device) { return device.flood.ownLineLateMs; }, 0,
     1000},
    {"flood_longest_step_ms", [](const DeviceFigures& device) { return device.flood.longestStepMs; }, 0,
     150}};

QString partialReport(const QList<DeviceFigures>& devices, const QList<Figure>& figures, bool asJson)
{
    if (asJson) {
        QJsonObject worst;
        // The maximum of an empty range is undefined, so this too needs at least one device.
        for (const Figure& figure : figures)
            worst[figure.name] = std::ranges::max(devices | std::views::transform(figure.of));
        return QJsonDocument(worst).toJson();
    }

    QString table = QString(nameWidth, ' ');
    for (const DeviceFigures& device : devices)
        table += device.device.rightJustified(figureWidth);
    table += QString("at most").rightJustified(figureWidth) + '\n';
    for (const Figure& figure : figures) {
        table += figure.name.leftJustified(nameWidth);
        bool isMissed = false;
        for (const DeviceFigures& device : devices) {
            table += QString("%1").arg(figure.of(device), figureWidth, 'f', figure.decimals);
            isMissed = isMissed || figure.of(device) > figure.target;
        }
        // Every Figure has a target, so unlike in tableReport no row leaves this column blank.
        table += QString("%1%2\n").arg(figure.target, figureWidth).arg(isMissed ? "  missed" : "");
    }
    return table;
}

// Goes device by device, and within a device in the order of the figures. An empty list means that
// every target was met.
QStringList missedFigures(const QList<DeviceFigures>& devices, const QList<Figure>& figures)
{
    QStringList missed;
    for (const DeviceFigures& device : devices) {
        for (const Figure& figure : figures) {
            if (figure.of(device) > figure.target)
                missed << figure.name + " on " + device.device;
        }
    }
    return missed;
}

// The counterpart of missedFigures for a full run; lines without a target drop out in isMissed.
QStringList missedTargets(const QList<DeviceFigures>& devices)
{
    QStringList missed;
    for (const DeviceFigures& device : devices) {
        for (const Line& line : linesOf(device)) {
            if (line.isMissed())
                missed << line.name + " on " + device.device;
        }
    }
    return missed;
}

} // namespace bench
