/*
 * Runs the measurements that the command line asks for and turns a missed target into a failing
 * exit code. `main` first decides whether this process is a launch of the app to be timed or the
 * benchmark itself. The benchmark measures either one part or everything, on both devices, and
 * prints its reports before it throws the names of the missed figures. `main` catches that error,
 * so the figures can be read even when the run fails.
 */
#include "bench/app_process.h"
#include "bench/benchmark.h"
#include "bench/hostile_text.h"
#include "bench/report.h"

#include <QCommandLineParser>

#include <iostream>

namespace {

void runBenchmark()
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Measures the app with 1000 members, which takes about eight minutes.");
    parser.addHelpOption();
    parser.addOption({"json", "Prints one object, with the worse device's figure for each target."});
    parser.addOption({"hostile-text", "Measures only the costliest texts, which takes about a minute."});
    parser.addOption(
        {"costly-start", "Measures only the first start beside the costliest photo, in about ten seconds."});
    parser.addOption(
        {"warm-start", "Measures only the longest step of a start with a full cache, in about a minute."});
    parser.addOption(
        {"full-records",
         "Measures only a start among 1000 members whose fields are all at the backends' limits."});
    parser.addOption(
        {"flood", "Measures only a stranger's flood of a live chat, in about a minute and a half."});
    // Ends the process itself on `--help` or an unknown option, so nothing below runs then.
    parser.process(QCoreApplication::arguments());

    const bool asJson = parser.isSet("json");
    // Measures both devices in turn with the same `measure`, so an object that it captures, such
    // as `start` below, serves both. The report comes before the check, so a miss still shows its
    // numbers.
    const auto measureOnly = [&](const QList<bench::Figure>& figures, const auto& measure) {
        QList<bench::DeviceFigures> devices;
        for (const QString device : {"iphone", "ipad"})
            devices << measure(device);
        std::cout << bench::partialReport(devices, figures, asJson).toStdString();
        if (const QStringList missed = bench::missedFigures(devices, figures); !missed.isEmpty())
            throw std::runtime_error("missed " + missed.join(", ").toStdString());
    };
    // The options are tried in this order and the first one set wins: `--flood --costly-start`
    // measures only the costly start.
    if (parser.isSet("costly-start")) {
        bench::CostlyStart start;
        return measureOnly(bench::costlyStartFigures, [&](const QString& device) {
            return bench::DeviceFigures{.device = device, .costlyLaunch = start.measure(device)};
        });
    }
    if (parser.isSet("warm-start")) {
        bench::Benchmark benchmark;
        return measureOnly(bench::warmStartFigures, [&](const QString& device) {
            return bench::DeviceFigures{.device = device, .warmLaunch = benchmark.measureWarmStart(device)};
        });
    }
    if (parser.isSet("full-records")) {
        bench::FullRecordsStart start;
        return measureOnly(bench::fullRecordsFigures, [&](const QString& device) {
            return bench::DeviceFigures{.device = device, .fullRecordsLaunch = start.measure(device)};
        });
    }

    const auto measureFlood = [](const QString& device) {
        return bench::DeviceFigures{.device = device, .flood = bench::measureChatFlood(device)};
    };
    if (parser.isSet("flood"))
        return measureOnly(bench::floodFigures, measureFlood);

    // Reached both by `--hostile-text` and by a run without options, which goes on to the rest.
    const QList hostileText{bench::measureHostileText("iphone"), bench::measureHostileText("ipad")};
    std::cout << bench::hostileTextReport(hostileText, parser.isSet("json")).toStdString();
    // A figure equal to the target passes: 150 ms is met, 150.1 ms is missed. The result is kept,
    // not thrown, so that a full run can finish first.
    const bool missesHostileText =
        std::ranges::any_of(hostileText, [](const bench::HostileTextFigures& device) {
            return device.worstMs() > bench::hostileTextTargetMs;
        });
    if (parser.isSet("hostile-text")) {
        if (missesHostileText)
            throw std::runtime_error("missed hostile_text_ms");
        return;
    }

    const QList flood{measureFlood("iphone"), measureFlood("ipad")};
    std::cout << bench::partialReport(flood, bench::floodFigures, asJson).toStdString();

    bench::Benchmark benchmark;
    const QList devices{benchmark.measure("iphone"), benchmark.measure("ipad")};
    std::cout << (parser.isSet("json") ? jsonReport(devices) : tableReport(devices)).toStdString();
    // Gathers the misses of all three parts, so that one error names them together.
    QStringList missed = missedTargets(devices) + bench::missedFigures(flood, bench::floodFigures);
    if (missesHostileText)
        missed << "hostile_text_ms";
    if (!missed.isEmpty())
        throw std::runtime_error("missed " + missed.join(", ").toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application is constructed, which reads the variable. A platform that
    // the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::TimedApplication application(argc, argv);

    try {
        // The marker counts only as the first argument. With no arguments `value(1)` gives an
        // empty string, where an index would be out of range.
        if (QCoreApplication::arguments().value(1) == bench::Launch::marker)
            runAppProcess(application);
        else
            runBenchmark();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        // Errors go to the error stream, so the reports on standard output stay free of them.
        std::cerr << "quorvane-bench: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
