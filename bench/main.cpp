#include "bench/app_process.h"
#include "bench/benchmark.h"
#include "bench/report.h"

#include <QCommandLineParser>

#include <iostream>

namespace {

void runBenchmark()
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Measures the app with 1000 members, which takes about four minutes.");
    parser.addHelpOption();
    parser.addOption({"json", "Prints one object, with the worse device's figure for each target."});
    parser.process(QCoreApplication::arguments());

    bench::Benchmark benchmark;
    const QList devices{benchmark.measure("iphone"), benchmark.measure("ipad")};
    std::cout << (parser.isSet("json") ? jsonReport(devices) : tableReport(devices)).toStdString();
    if (const QStringList missed = missedTargets(devices); !missed.isEmpty())
        throw std::runtime_error("missed " + missed.join(", ").toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::TimedApplication application(argc, argv);

    try {
        if (QCoreApplication::arguments().value(1) == bench::Launch::marker)
            runAppProcess(application);
        else
            runBenchmark();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << "quorvane-bench: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
