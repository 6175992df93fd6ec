#pragma once

#include "tests/support/app_test.h"
#include "tests/support/promises.h"

#include <random>

namespace tests {

/// How a random member uses one release.
struct RoughUseOptions {
    QString scene = "mainscene";
    /// Called before each start of the app, to add scenes.
    std::function<void(core::App&)> prepare;
    /// Ways into the screens that no control leads to.
    std::vector<std::function<void(screens::MainScreen&)>> backDoors;
    /// What the member has to come across, besides the screens that every release has.
    QStringList titles;
};

/// A member who taps, drags and types at random and waits for nothing, on a network that fails, stalls and
/// brings notices, on a machine whose decoding threads are now and then held up, and who holds the app to its
/// Promises. Before about half of the events, chosen by the seed alone, time waits for the decoding threads;
/// the other events go on while the work handed to them runs. The test's parameter is the seed, which decides
/// all but the order in which simultaneous replies come in and when the work that the member does not wait
/// for ends. QUORVANE_MONKEY_SEED and QUORVANE_MONKEY_EVENTS set the seed and the length of a run.
class RandomMember : public AppTest, public testing::WithParamInterface<unsigned> {
public:
    /// The seeds of an ordinary run, or the one that is asked for.
    static std::vector<unsigned> seeds();

protected:
    /// Goes through the events, and on until every screen has been seen. Then it closes what is open, and
    /// opens and closes a profile.
    void useRoughly(RoughUseOptions releaseOptions);

    /// Leaves the number of judgements, and of events begun beside background work, where QUORVANE_TALLIES
    /// names a folder.
    void TearDown() override;

private:
    void populate();
    void addNewcomer();
    void act();

    // The events.
    void startApp();
    void tapSomething();
    void tapAnywhere();
    void doubleClick();
    void drag();
    void swipe();
    void stepFinger();
    void type();
    void pressKey();
    void enterAccount();
    void runErrand();
    void writeMessage();
    void submitProfile();
    void changeAccount();
    void answerPhotoSource();
    void useBackDoor();
    void stepClock();
    void suspendAndResume();
    void look();
    void receiveNotice();
    void receiveMail();
    void spoilRequest();
    void releaseReply();
    void holdUpThreads();
    void takeStock();

    // Afterwards.
    void calmDown();
    void openAndCloseProfile();

    bool showsMainScreen() const;

    /// Taps one thing after another, and sometimes loses interest half way.
    void follow(const QStringList& steps);

    /// A tap, or now and then a double click.
    void click(QPointF point);
    void restoreNetwork();
    /// Lets the decoding threads go, if they are held, and has time wait for them again.
    void releaseWork();

    /// Taps whatever closes something, and tells whether that led back to the grid.
    bool backOut(int mostTaps);
    void note(const Sight& sight);
    std::vector<Sight> noteSights();

    /// Something in sight, more likely near the top of the stack and seldom touched so far.
    QPointF aim();
    QPointF anywhere();
    QString anyText();
    QString anyMember();

    // Not the standard distributions, which differ between libraries.
    int below(qsizetype limit) { return static_cast<int>(dice() % limit); }
    bool oneIn(int chances) { return below(chances) == 0; }
    double share() { return static_cast<double>(dice()) / (std::mt19937::max() + 1.0); }
    template <typename Choices>
    auto anyOf(const Choices& choices)
    {
        return choices[below(std::ssize(choices))];
    }

    std::mt19937 dice{GetParam()};
    /// Whether an event waits for the decoding threads, apart from the dice so that it depends on the seed
    /// and the number of the event, not on what the member happened to see.
    std::mt19937 pace{GetParam() ^ 0x5eedU};
    RoughUseOptions options;
    QStringList members;
    QStringList unseenTitles;
    QHash<QString, int> timesAimedAt;
    qsizetype errandsRun = 0;
    /// The events that began while the decoding threads had work whose completion was still to run.
    int eventsOverlapped = 0;
    bool isFingerDown = false;
    bool isWorkHeld = false;
    QTemporaryDir library;
    Promises promises{host};
    std::optional<AppDriver> member;
};

} // namespace tests
