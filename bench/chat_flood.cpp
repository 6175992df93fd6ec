#include "bench/chat_flood.h"

#include "bench/logged_in_run.h"
#include "bench/stopwatch.h"
#include "screens/mainscene.h"

#include <QRegularExpression>

namespace bench {

using namespace platform;
using namespace std::chrono_literals;

namespace {

/// The local messaging service takes about so many a frame.
constexpr int linesAFrame = 19;
constexpr double firstSampleMs = 10'000;
constexpr double invitationMs = 20'000;
constexpr double floodMs = 30'000;
/// How long the flood goes on for the invitation and the own line to show.
constexpr double mostLateMs = 10'000;

/// The longest line that the service takes in its address: a number, then letters of six scripts in turn.
QString floodLine(int number)
{
    const QString letters = "a\u03B1\u0431\u0628\u05D0\u0915";
    const QString start = QString::number(number) + " ";
    return start + letters.repeated(201).left(1206 - start.size());
}

double residentMb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        throw std::runtime_error("the flood cannot read the memory of its process");
    return QRegularExpression(R"(VmRSS:\s*(\d+) kB)").match(status.readAll()).captured(1).toDouble() * 1024 /
           1e6;
}

} // namespace

FloodFigures measureChatFlood(const QString& device)
{
    const QString stranger = "stranger";
    LoggedInRun run(DeviceFacts::named(device).value(), {{"eve@example.test", "Eve"}});
    run.publish("my_channel", "CHATACCEPT:" + stranger + ":" + run.me);
    LoggedInRun::runFor(1s);
    if (!run.hasText([&](const QString& text) { return text == "Chatting with " + stranger; }))
        throw std::runtime_error("the stranger's chat did not open");

    enum class Phase { Flooding, Invited, Sent, Done };
    Phase phase = Phase::Flooding;
    FloodFigures figures;
    double firstSampleMb = 0;
    double since = 0;
    int lines = 0;
    const Stopwatch flood;
    for (double now = 0; now < floodMs || phase != Phase::Done; now = flood.milliseconds()) {
        // What has not shown by then counts as at least as late as it is, and misses its target.
        if (now > floodMs + mostLateMs) {
            (phase == Phase::Invited ? figures.noticeLateMs : figures.ownLineLateMs) = now - since;
            break;
        }
        for (int line = 0; line < linesAFrame; ++line)
            run.publish(run.me + stranger, floodLine(lines++));
        figures.longestStepMs = std::max(figures.longestStepMs, run.runAFrame());

        if (firstSampleMb == 0 && now >= firstSampleMs)
            firstSampleMb = residentMb();
        const auto shows = [&run](const QString& text) {
            return run.hasText([&](const QString& shown) { return shown == text; });
        };
        if (phase == Phase::Flooding && now >= invitationMs) {
            run.publish("my_channel", "INVITE:" + run.me + ":eve@example.test");
            phase = Phase::Invited;
            since = now;
        } else if (phase == Phase::Invited && shows("Eve invited you to workout.")) {
            figures.noticeLateMs = flood.milliseconds() - since;
            // As the member declines, and then types a line and sends it.
            run.dispatch([&run] {
                dynamic_cast<screens::MainScreen&>(*run.app().device.scenes.current()).alert.hideAlert();
            });
            run.type("Mine\n");
            phase = Phase::Sent;
            since = flood.milliseconds();
        } else if (phase == Phase::Sent && shows("Mine")) {
            figures.ownLineLateMs = flood.milliseconds() - since;
            phase = Phase::Done;
        }
    }
    figures.memoryGrowthMb = residentMb() - firstSampleMb;
    return figures;
}

} // namespace bench
