#include "platform/loop/background_work.h"
#include "tests/support/printers.h"
#include "tests/support/wait_until.h"

#include <gmock/gmock.h>

#include <mutex>
#include <ranges>
#include <thread>

using namespace platform;
using namespace testing;

namespace {

struct Background : Test {
    /// Work that waits until the gate opens, and says on which thread it ran.
    std::function<std::thread::id()> waitingWork()
    {
        return [opened = opened] {
            opened.wait();
            return std::this_thread::get_id();
        };
    }

    ManualClock clock;
    Console console{[](const QString&) {}};
    EventLoop loop{clock, console};
    BackgroundPool pool{loop};
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    Lifetime owner;
    std::vector<std::thread::id> threads;
    std::function<void(std::thread::id)> record = [this](std::thread::id thread) {
        threads.push_back(thread);
    };
};

TEST_F(Background, WorkRunsOnADecodingThreadAndCallsBackOnTheLoopUnlessItsOwnerHasEnded)
{
    BackgroundWork work(pool);
    Lifetime ended;
    work.run(owner, waitingWork(), record);
    work.run(ended, waitingWork(), record);
    ended.end();
    EXPECT_EQ(pool.workUnderWay(), 2);

    gate.set_value();
    waitUntil([&] { return work.underWay() == 0; });
    ASSERT_THAT(threads, SizeIs(1));
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(pool.workUnderWay(), 0);
}

TEST_F(Background, PiecesBeginOldestFirst)
{
    // A pool of the test's own, all but one of whose threads are held, so that the pieces behind them begin
    // one at a time on the one that is freed.
    BackgroundPool ownPool(loop);
    BackgroundWork work(ownPool);
    for (int thread = 1; thread < ownPool.threadCount(); ++thread)
        work.run(owner, waitingWork(), record);
    std::promise<void> freeing;
    work.run<bool>(
        owner,
        [freed = freeing.get_future().share()] {
            freed.wait();
            return true;
        },
        [](bool) {});

    constexpr int pieces = 20;
    std::mutex beginning;
    std::vector<int> begun;
    for (int piece = 0; piece < pieces; ++piece) {
        work.run<bool>(
            owner,
            [&, piece] {
                const std::scoped_lock lock(beginning);
                begun.push_back(piece);
                return true;
            },
            [](bool) {});
    }
    freeing.set_value();
    waitUntil([&] {
        const std::scoped_lock lock(beginning);
        return begun.size() == pieces;
    });
    gate.set_value();
    EXPECT_THAT(begun, ElementsAreArray(std::views::iota(0, pieces)));
    waitUntil([&] { return work.underWay() == 0; });
}

TEST_F(Background, EndingDropsWhatHasNotBegunAndWaitsForWhatHas)
{
    std::atomic<int> begun = 0;
    std::atomic<int> finished = 0;
    std::thread opener;
    {
        BackgroundWork work(pool);
        for (int piece = 0; piece < pool.threadCount() + 5; ++piece) {
            work.run<bool>(
                owner,
                [&, opened = opened] {
                    ++begun;
                    opened.wait();
                    ++finished;
                    return true;
                },
                [](bool) { ADD_FAILURE() << "A completion ran after its work had ended."; });
        }
        waitUntil([&] { return begun == pool.threadCount(); });
        // Opened while the work ends, which has to wait for the pieces under way. A thread that is freed
        // before the work has ended may yet begin another piece.
        opener = std::thread([&] { gate.set_value(); });
    }
    const int begunBeforeTheEnd = begun;
    EXPECT_EQ(finished, begunBeforeTheEnd);
    opener.join();
    EXPECT_EQ(pool.workUnderWay(), 0);

    // Nothing that was dropped begins later.
    BackgroundWork later(pool);
    later.run<bool>(
        owner, [] { return true; }, [](bool) {});
    waitUntil([&] { return later.underWay() == 0; });
    EXPECT_EQ(begun, begunBeforeTheEnd);
}

TEST_F(Background, NothingThatHadNotBegunWhenItsWorkEndedRunsLater)
{
    std::atomic<int> begun = 0;
    {
        // A pool of the test's own, so that its end shows every piece that a thread would still take.
        BackgroundPool ownPool(loop);
        BackgroundWork holders(ownPool);
        for (int thread = 0; thread < ownPool.threadCount(); ++thread)
            holders.run(owner, waitingWork(), record);

        // Behind the holders, so that none of these can begin before they end. On the heap, so that a thread
        // that takes one of them afterwards is caught touching what has been freed.
        auto work = std::make_unique<BackgroundWork>(ownPool);
        for (int piece = 0; piece < 5; ++piece) {
            work->run<bool>(
                owner, [&] { return ++begun, true; },
                [](bool) { ADD_FAILURE() << "A completion ran after its work had ended."; });
        }
        work.reset();
        EXPECT_EQ(ownPool.workUnderWay(), ownPool.threadCount());

        gate.set_value();
        waitUntil([&] { return holders.underWay() == 0; });
    }
    EXPECT_EQ(begun, 0);
    EXPECT_THAT(threads, SizeIs(pool.threadCount()));
}

} // namespace
