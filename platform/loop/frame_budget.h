#pragma once

#include "platform/loop/event_loop.h"

#include <deque>

namespace platform {

/// One worker's place among the loop's budgets, for work that spreads itself over frames by the time it
/// takes. The budgets share each frame: while several have work waiting, each may spend at least an even part
/// of the share, whichever of them comes first in the frame, so that no budget that always has more to do,
/// such as the lines of a flood, starves the others.
class FrameClaim {
public:
    explicit FrameClaim(EventLoop& loop) : loop(loop) { loop.addClaim(claim); }
    FrameClaim(const FrameClaim&) = delete;
    FrameClaim& operator=(const FrameClaim&) = delete;

    /// Tells whether it has work that waits for the frames' time.
    void setWaiting(bool isWaiting) { claim->isWaiting = isWaiting; }

    /// What it may spend of a frame now: what the budgets have left of the share, less what each other one
    /// that waits has yet to spend of its even part. Zero or less when nothing is left for it.
    Duration affordable(qint64 frame) const;

    /// Counts what it spent in a frame, which the others then have less of.
    void charge(qint64 frame, Duration spent);

private:
    EventLoop& loop;
    /// The loop holds it only while it exists, which may be longer or shorter than the loop.
    std::shared_ptr<EventLoop::BudgetClaim> claim = std::make_shared<EventLoop::BudgetClaim>();
};

/// Spreads work whose cost cannot be told beforehand over frames, as when one reply brings a burst of notices
/// or many lines, or a stranger's text in a costly script is laid out. Each frame does the pieces in the
/// order they came while its claim affords them, out of the `share` that the loop's budgets have measured
/// in that frame, and at least one; the rest follow in the next frames. The time is measured, never
/// predicted: a piece costs what it took.
class FrameBudget {
public:
    /// What the budgets of a loop may spend of one frame together, which leaves the rest of it, and of the
    /// longest step that a member would not notice, to drawing and touches.
    static constexpr Duration share{8'000};

    explicit FrameBudget(EventLoop& loop) : loop(loop) {}
    FrameBudget(const FrameBudget&) = delete;
    FrameBudget& operator=(const FrameBudget&) = delete;

    /// Does the work now if this frame affords it, and otherwise in a later one. Work whose owner has ended
    /// by then is dropped, and costs nothing.
    void add(const Lifetime& owner, Callback work);

    /// Work that is done in parts, each of which should cost no more than what it is given of the frame. A
    /// part answers whether the work is done; if not, the next part follows ahead of the work that came
    /// after it, in this frame while it affords more, and otherwise in the next.
    void addInParts(const Lifetime& owner, std::function<bool(Duration affordable)> part);

    /// The pieces that have yet to be done or finished.
    qsizetype waiting() const { return static_cast<qsizetype>(pending.size()); }

private:
    struct Piece {
        Lifetime::Watch owner;
        std::function<bool(Duration affordable)> part;
    };

    void doWhatTheFrameAffords();

    EventLoop& loop;
    FrameClaim claim{loop};
    std::deque<Piece> pending;
    /// The frame in which this budget last did a piece; each frame does at least one.
    std::optional<qint64> frameOfLastPiece;
    /// The frame in which it last went on after the others that held it back.
    std::optional<qint64> frameOfRetry;
    bool isWorking = false;
    bool isNextFrameDue = false;
    Lifetime lifetime;
};

/// Sizes the parts of a piece of work, in units such as characters, by the time that the last part took: the
/// first part by a guess that the cheapest unit could not make costly, the later ones so that each costs
/// about what it is given.
class PartSizer {
public:
    explicit PartSizer(qsizetype firstPart) : firstPart(firstPart) {}

    /// How many units the next part takes to cost about `affordable`; at least one.
    qsizetype units(Duration affordable) const;

    /// Counts what a part did and took.
    void took(qsizetype units, Duration spent);

private:
    /// A part grows at most so many times over the last, since a fast one may have been measured coarsely.
    static constexpr qsizetype mostGrowth = 4;

    qsizetype firstPart;
    qsizetype lastUnits = 0;
    Duration lastSpent{};
};

} // namespace platform
