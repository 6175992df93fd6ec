#include "platform/loop/frame_budget.h"

#include <gmock/gmock.h>

using namespace platform;
using namespace std::chrono_literals;
using namespace testing;

namespace {

struct Budget : Test {
    /// Work that costs what the test says, and notes in which frame it was done.
    Callback costing(const QString& name, Duration cost)
    {
        return [this, name, cost] {
            clock.spend(cost);
            done.push_back(name + "@" + QString::number(loop.frameNumber() - firstFrame));
        };
    }

    ManualClock clock;
    Console console{[](const QString&) {}};
    EventLoop loop{clock, console};
    qint64 firstFrame = loop.frameNumber();
    QStringList done;
    Lifetime owner;
};

TEST_F(Budget, AFrameStopsByTheTimeItsPiecesTookAndAlwaysDoesOne)
{
    FrameBudget budget(loop);
    // The first three take more than a frame's share together; the fourth more than a frame by itself.
    for (const auto& [name, cost] : std::vector<std::pair<QString, Duration>>{
             {"a", 3ms}, {"b", 3ms}, {"c", 3ms}, {"d", 20ms}, {"e", 1ms}, {"f", 1ms}})
        budget.add(owner, costing(name, cost));
    EXPECT_EQ(budget.waiting(), 3);

    clock.advance(1s);
    EXPECT_THAT(done, ElementsAre("a@0", "b@0", "c@0", "d@1", "e@2", "f@2"));
    EXPECT_EQ(budget.waiting(), 0);
}

TEST_F(Budget, TheBudgetsOfALoopShareAFrameAndEachGetsFurther)
{
    FrameBudget first(loop);
    FrameBudget second(loop);
    first.add(owner, costing("a", 7ms));
    second.add(owner, costing("b", 7ms));
    second.add(owner, costing("c", 1ms));
    first.add(owner, costing("d", 1ms));

    clock.advance(1s);
    // The second budget's first piece runs though the frame is nearly spent, and leaves nothing for more.
    EXPECT_THAT(done, ElementsAre("a@0", "b@0", "c@1", "d@1"));
}

TEST_F(Budget, BudgetsThatBeganApartInAFrameGoOnTogetherAsTheNextBegins)
{
    FrameBudget first(loop);
    FrameBudget second(loop);
    std::vector<Duration> moments;
    const auto noting = [&](const QString& name, Duration cost) {
        return [this, &moments, work = costing(name, cost)] {
            moments.push_back(clock.now());
            work();
        };
    };
    clock.advance(1ms);
    first.add(owner, noting("a", 9ms));
    first.add(owner, noting("b", 1ms));
    clock.advance(14ms);
    second.add(owner, noting("c", 9ms));
    second.add(owner, noting("d", 1ms));

    clock.advance(1s);
    EXPECT_THAT(done, ElementsAre("a@0", "c@0", "b@1", "d@1"));
    // Both went on as the next frame began, not a frame's length after each had stopped.
    EXPECT_EQ(moments[2], EventLoop::frameInterval);
    EXPECT_EQ(moments[3], EventLoop::frameInterval);
}

TEST_F(Budget, OneThatAlwaysHasMoreLeavesTheOthersAnEvenPartOfEachFrameWhicheverComesFirst)
{
    FrameBudget flood(loop);
    FrameBudget notices(loop);
    Lifetime floodOwner;
    // The flood comes first in every frame and never runs out: each of its lines brings the next.
    std::function<void()> line = [&] {
        costing("line", 1ms)();
        flood.add(floodOwner, line);
    };
    flood.add(floodOwner, line);
    for (int notice = 0; notice < 60; ++notice)
        notices.add(owner, costing("notice", 100us));

    QList<Duration> spent;
    for (int frame = 0; frame < 8; ++frame) {
        const Duration before = clock.workTime();
        clock.advance(EventLoop::frameInterval);
        spent << clock.workTime() - before;
    }
    floodOwner.end();

    // The first frame was the flood's alone until the notices came; in the next each has half of it.
    EXPECT_EQ(done.filter("notice@1").size(), 40);
    EXPECT_EQ(done.filter("line@1").size(), 4);
    // What the notices kept and did not need goes to the flood in the same frame, and once they are done it
    // has the whole share again; no frame spends more than that and a piece begun within it.
    EXPECT_EQ(done.filter("notice@2").size(), 19);
    EXPECT_EQ(done.filter("line@2").size(), 7);
    EXPECT_EQ(done.filter("line@3").size(), 8);
    EXPECT_THAT(spent, Each(AllOf(Ge(FrameBudget::share), Le(FrameBudget::share + 1ms))));
}

TEST_F(Budget, WorkThatAPieceDoesThroughAnotherBudgetCountsOnce)
{
    FrameBudget outer(loop);
    FrameBudget inner(loop);
    outer.add(owner, [&] {
        clock.spend(1ms);
        inner.add(owner, costing("inner", 3ms));
    });
    // Four milliseconds are spent, so these two fit in the frame.
    outer.add(owner, costing("a", 3ms));
    outer.add(owner, costing("b", 1ms));

    clock.advance(1s);
    EXPECT_THAT(done, ElementsAre("inner@0", "a@0", "b@0"));
}

TEST_F(Budget, WorkWhoseOwnerHasEndedIsDroppedAndABudgetMayEndInItsOwnPiece)
{
    auto budget = std::make_unique<FrameBudget>(loop);
    Lifetime gone;
    budget->add(owner, costing("a", 9ms));
    budget->add(gone, costing("b", 1ms));
    budget->add(owner, [&] { budget.reset(); });
    budget->add(owner, costing("c", 1ms));
    gone.end();

    clock.advance(1s);
    EXPECT_THAT(done, ElementsAre("a@0"));
    EXPECT_EQ(budget, nullptr);
}

TEST_F(Budget, WorkInPartsIsGivenWhatIsLeftOfEachFrameAndSizedByWhatItsLastPartTook)
{
    FrameBudget budget(loop);
    // A text of 10,000 characters whose first half costs 1 us a character and whose second half 10 us.
    constexpr qsizetype length = 10'000;
    PartSizer sizer(500);
    qsizetype laidOut = 0;
    QList<qsizetype> starts;
    QList<Duration> given;
    QList<Duration> costs;
    budget.add(owner, costing("before", 2ms));
    budget.addInParts(owner, [&](Duration affordable) {
        given << affordable;
        const qsizetype part = std::min(sizer.units(affordable), length - laidOut);
        Duration cost{};
        for (qsizetype index = laidOut; index < laidOut + part; ++index)
            cost += index < length / 2 ? 1us : 10us;
        clock.spend(cost);
        sizer.took(part, cost);
        starts << laidOut;
        costs << cost;
        laidOut += part;
        return laidOut == length;
    });
    budget.add(owner, costing("after", 1ms));

    clock.advance(1s);
    EXPECT_EQ(laidOut, length);
    EXPECT_EQ(given.first(), FrameBudget::share - 2ms);
    EXPECT_EQ(starts.value(1), 500);
    // Once measured, no part costs more than what it was given, or than one character where it was given
    // less; but the part that runs from the cheap half into the costly one is sized by the cheap half, and
    // the one after it by the mix of both.
    starts << length;
    qsizetype sizedByTheOtherHalf = 0;
    for (qsizetype index = 1; index < costs.size(); ++index) {
        if (starts[index] < length / 2 && starts[index + 1] > length / 2)
            sizedByTheOtherHalf = 2;
        if (sizedByTheOtherHalf > 0) {
            --sizedByTheOtherHalf;
            continue;
        }
        EXPECT_LE(costs[index], std::max(given[index], 10us)) << index;
    }
    EXPECT_GE(costs.size(), 55'000us / FrameBudget::share);
    EXPECT_EQ(done.last().section('@', 0, 0), "after");
}

} // namespace
