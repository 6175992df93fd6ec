#include "platform/display/image_cache.h"
#include "tests/support/printers.h"
#include "tests/support/wait_until.h"

#include <gmock/gmock.h>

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
    ImageCache images{loop};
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
    BackgroundWork work(images);
    Lifetime ended;
    work.run(owner, waitingWork(), record);
    work.run(ended, waitingWork(), record);
    ended.end();
    EXPECT_EQ(images.workUnderWay(), 2);

    gate.set_value();
    waitUntil([&] { return work.underWay() == 0; });
    ASSERT_THAT(threads, SizeIs(1));
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(images.workUnderWay(), 0);
}

TEST_F(Background, EndingDropsWhatHasNotBegunAndWaitsForWhatHas)
{
    std::atomic<int> begun = 0;
    std::atomic<int> finished = 0;
    std::thread opener;
    {
        BackgroundWork work(images);
        for (int piece = 0; piece < images.threadCount() + 5; ++piece) {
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
        waitUntil([&] { return begun == images.threadCount(); });
        // Opened while the work ends, which has to wait for the pieces under way. A thread that is freed
        // before the work has ended may yet begin another piece.
        opener = std::thread([&] { gate.set_value(); });
    }
    const int begunBeforeTheEnd = begun;
    EXPECT_EQ(finished, begunBeforeTheEnd);
    opener.join();
    EXPECT_EQ(images.workUnderWay(), 0);

    // Nothing that was dropped begins later.
    BackgroundWork later(images);
    later.run<bool>(
        owner, [] { return true; }, [](bool) {});
    waitUntil([&] { return later.underWay() == 0; });
    EXPECT_EQ(begun, begunBeforeTheEnd);
}

} // namespace
