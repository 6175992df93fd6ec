/*
 * Runs timers, frames, tweens and errors on a clock that the tests move by hand. Work is
 * registered under a Lifetime, then clock.advance() plays the time that passes. Callbacks print to
 * the console, whose sink appends to lines, so lines shows what ran and in which order.
 */
#include "platform/loop/event_loop.h"
#include "platform/loop/tween.h"
#include "tests/support/printers.h"

#include <gmock/gmock.h>

using namespace platform;
using namespace std::chrono_literals;
using namespace testing;

namespace {

struct Loop : Test {
    Callback note(const QString& line)
    {
        return [this, line] { console.print(line); };
    }

    QStringList lines;
    ManualClock clock;
    Console console{[this](const QString& line) { lines << line; }};
    EventLoop loop{clock, console};
    Lifetime owner;
};

TEST_F(Loop, TimersFireInTheOrderTheyFallDue)
{
    loop.after(owner, 250ms, note("late"));
    loop.every(owner, 100ms, note("tick"));
    loop.after(owner, 50ms, [&] { loop.after(owner, 10ms, note("nested")); });
    loop.after(owner, 100ms, note("same moment"));

    clock.advance(299ms);

    // Nested falls due at 50 + 10 = 60 ms and the ticks at 100 and 200 ms. At 100 ms the two
    // callbacks keep the order they were registered in, and the next tick, at 300 ms, is still 1
    // ms away.
    EXPECT_THAT(lines, ElementsAre("nested", "tick", "same moment", "tick", "late"));
}

TEST_F(Loop, FramesComeSixtyTimesASecond)
{
    loop.everyFrame(owner, note("frame"));
    // At 16.667 ms a frame the sixtieth falls at 1000.02 ms, just past a full second.
    clock.advance(1001ms);
    EXPECT_EQ(lines.size(), 60);
}

TEST_F(Loop, NothingIsCalledOnceItsOwnerHasEnded)
{
    Lifetime killer;
    // Registered first and under a lifetime of its own, so the first frame ends the owner's work
    // before its frame callback and its 20 ms timers get their turn.
    loop.everyFrame(killer, [&] { owner.restart(); });
    loop.everyFrame(owner, note("frame"));
    loop.after(owner, 20ms, note("timer"));
    loop.every(owner, 20ms, note("tick"));
    loop.onSystemEvent(owner, [&](SystemEvent) { console.print("system"); });
    startTween(loop, owner,
               {.time = 50ms, .step = [&](double) { console.print("step"); }, .onComplete = note("done")});

    clock.advance(1s);
    loop.sendSystemEvent(SystemEvent::Resume);

    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(Loop, ATweenEndsOnItsTimeWithFullProgress)
{
    double progress = 0;
    startTween(loop, owner,
               {.time = 125ms, .step = [&](double now) { progress = now; }, .onComplete = note("done")});

    clock.advance(124ms);
    // Seven frames fit in 124 ms, so progress stands at 116.669 / 125, about 0.933.
    EXPECT_NEAR(progress, 7 * 16.667 / 125, 0.001);
    EXPECT_THAT(lines, IsEmpty());

    clock.advance(1ms);
    EXPECT_EQ(progress, 1);
    EXPECT_THAT(lines, ElementsAre("done"));
}

TEST_F(Loop, AnExceptionGoesToTheHookAndTheLoopGoesOn)
{
    Lifetime hook;
    loop.setUnhandledErrorListener(hook, [&](const QString& message) {
        console.print("hook: " + message);
        return true;
    });
    loop.every(owner, 10ms, [] { throw std::runtime_error("broken"); });

    clock.advance(10ms);
    // While the hook lives, its true keeps the error off the console; without it the loop prints
    // the error itself.
    hook.end();
    clock.advance(10ms);

    EXPECT_THAT(lines, ElementsAre("hook: broken", "Runtime error: broken"));
}

} // namespace
