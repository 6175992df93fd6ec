#include "bench/notice_bursts.h"

#include "bench/logged_in_run.h"
#include "bench/stopwatch.h"
#include "core/fields.h"
#include "screens/mainscene.h"

namespace bench {

using namespace platform;
using namespace std::chrono_literals;

namespace {

/// One more than a reply holds: the held request takes the first, and the next reply the hundred after it.
constexpr int noticesAtOnce = 101;
constexpr Duration burstTime = 3s;

/// A hundred emoji, the last of which tells the notices of a burst apart.
QString emoji(int mark)
{
    const char32_t last = 0x1f400 + mark % 64;
    return QString("😀").repeated(99) + QString::fromUcs4(&last, 1);
}

/// The app among the members that the notices name.
class BurstRun : public LoggedInRun {
public:
    explicit BurstRun(const DeviceFacts& facts)
        : LoggedInRun(facts, {{"eve@example.test", emoji(0)}, {firstAddressOfEmoji(), "Fay"}})
    {}

    /// Publishes the notices at once, and gives the longest frame while the app acts on them. What they
    /// opened has to be on screen then, and is closed afterwards.
    double longestStep(const std::function<QString(int)>& notice)
    {
        for (int index = 0; index < noticesAtOnce; ++index)
            publish("my_channel", notice(index));
        double longest = 0;
        for (const Stopwatch burst; burst.milliseconds() < toMilliseconds(burstTime);)
            longest = std::max(longest, runAFrame());
        bool isShown = false;
        dispatch([this, &isShown] {
            screens::OverlayStack& overlays =
                dynamic_cast<screens::MainScreen&>(*app().device.scenes.current()).overlays;
            isShown = overlays.overlayIsOpen();
            overlays.clearAll();
        });
        if (!isShown)
            throw std::runtime_error("a burst of notices showed nothing");
        runFor(1s);
        return longest;
    }

    const QString inviter = "eve@example.test";
    const QString asker = firstAddressOfEmoji();

private:
    /// The longest username of emoji that the backends take.
    static QString firstAddressOfEmoji()
    {
        QString name = QString("😀").repeated(100);
        while (!core::fitsField("signUp", "username", name + "@example.test"))
            name.chop(2);
        return name + "@example.test";
    }
};

} // namespace

QMap<QString, double> measureNoticeBursts(const QString& device)
{
    BurstRun run(DeviceFacts::named(device).value());
    QMap<QString, double> longest;
    longest["notice burst, chats accepted by emoji"] =
        run.longestStep([&](int index) { return "CHATACCEPT:" + emoji(index) + ":" + run.me; });
    longest["notice burst, invitations from emoji"] =
        run.longestStep([&](int) { return "INVITE:" + run.me + ":" + run.inviter; });
    longest["notice burst, chat requests from emoji"] =
        run.longestStep([&](int) { return "CHAT:" + run.me + ":" + run.asker; });
    return longest;
}

} // namespace bench
